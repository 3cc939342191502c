#include "chart/results_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/unit_probabilities.h"
#include "report/results_format.h"

namespace lotvista::chart {
namespace {

namespace text = results_format;

// The label part of a plan line: " = LABEL".
std::string plan_label(const char* name) { return std::string(" = ") + name; }

std::vector<std::string> split_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The whole field as a finite number, blanks around it allowed.
bool to_number(const std::string& field, double& value) {
  const char* begin = field.c_str();
  char* end = nullptr;
  errno = 0;
  value = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE || !std::isfinite(value)) return false;
  while (*end == ' ') ++end;
  return *end == '\0' && field.find_first_not_of(" 0123456789.+-") == std::string::npos;
}

// A whole number, still as a double: it becomes an int only once its range is checked.
bool to_whole(const std::string& field, double& value) {
  return to_number(field, value) && value == std::floor(value) && field.find('.') == std::string::npos;
}

class Reader {
 public:
  explicit Reader(const std::string& bytes) : lines_(split_lines(bytes)) {
    // A line end after the last line leaves no line of its own; blank lines at
    // the very end (added by an editor) are not rows either.
    while (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
  }

  ResultsData read() {
    if (lines_.empty()) throw ReadError(0, "empty file, not a LotVista results file");
    ResultsData data;
    SamplingPlan& plan = data.plan;
    if (!has_label(plan_label(text::FIRST_SAMPLE_SIZE)))
      throw ReadError(1, "not a LotVista results file (no first stage sample size line)");
    plan.stages = 1;
    plan.n1 = count_line(plan_label(text::FIRST_SAMPLE_SIZE), 2, MAX_SAMPLE_SIZE);
    fixed_line(text::MAJOR_LINE, "MAJOR nonconformance line");
    plan.a1 = count_line(plan_label(text::FIRST_ACCEPT), -1, MAX_ACCEPT_NUMBER);
    plan.r1 = count_line(plan_label(text::FIRST_REJECT), plan.a1 + 1, 32767);
    if (has_label(plan_label(text::SECOND_SAMPLE_SIZE))) {
      plan.stages = 2;
      plan.n2 = count_line(plan_label(text::SECOND_SAMPLE_SIZE), 1, MAX_SAMPLE_SIZE);
      plan.a2 = count_line(plan_label(text::SECOND_ACCEPT), -1, MAX_ACCEPT_NUMBER);
      plan.r2 = count_line(plan_label(text::SECOND_REJECT), plan.a2 + 1, 32767);
      if (has_label(plan_label(text::THIRD_SAMPLE_SIZE))) {
        plan.stages = 3;
        plan.n3 = count_line(plan_label(text::THIRD_SAMPLE_SIZE), 1, MAX_SAMPLE_SIZE);
        plan.a3 = count_line(plan_label(text::FINAL_ACCEPT), 0, MAX_ACCEPT_NUMBER);
      }
    }
    plan.efficiency = efficiency_fraction(efficiency_line());
    fixed_line(text::YIELD_HEAD_LINE, "first table head line");
    fixed_line(text::SHARE_HEAD_LINE, "second table head line");
    while (next_ < lines_.size() && lines_[next_] != text::END_LINE) data.rows.push_back(data_row());
    if (data.rows.empty()) throw ReadError(static_cast<int>(next_) + 1, "no data rows");
    if (next_ + 1 < lines_.size()) throw ReadError(static_cast<int>(next_) + 2, "text after the end line");
    return data;
  }

 private:
  int line_number() const { return static_cast<int>(next_) + 1; }

  const std::string& current(const std::string& what) {
    if (next_ >= lines_.size()) throw ReadError(line_number(), "file ends before the " + what);
    return lines_[next_];
  }

  bool has_label(const std::string& label) const {
    if (next_ >= lines_.size()) return false;
    const std::string& line = lines_[next_];
    const std::size_t comma = line.find(',');
    return comma != std::string::npos && line.compare(comma + 1, std::string::npos, label + ",,,,") == 0;
  }

  void fixed_line(const char* text, const std::string& what) {
    if (current(what) != text) throw ReadError(line_number(), "damaged " + what);
    ++next_;
  }

  // "%4d, = label,,,," with the value in [low, high].
  int count_line(const std::string& label, int low, int high) {
    const std::string what = "line \"" + label.substr(3) + "\"";
    const std::string& line = current(what);
    if (!has_label(label)) throw ReadError(line_number(), "expected the " + what);
    const std::string field = line.substr(0, line.find(','));
    double value = 0.0;
    if (!to_whole(field, value))
      throw ReadError(line_number(), "damaged " + what + ": no whole number before the comma");
    if (value < low || value > high)
      throw ReadError(line_number(), what + ": " + field.substr(field.find_first_not_of(' ')) + " is out of range " +
                                         std::to_string(low) + " to " + std::to_string(high));
    ++next_;
    return static_cast<int>(value);
  }

  double efficiency_line() {
    const std::string efficiency_label = plan_label(text::EFFICIENCY);
    const std::string& line = current("testing efficiency line");
    double value = 0.0;
    if (!has_label(efficiency_label) || !to_number(line.substr(0, line.find(',')), value))
      throw ReadError(line_number(), "damaged testing efficiency line");
    if (value < 10.0 || value > 100.0)
      throw ReadError(line_number(), "testing efficiency out of range 10.0 to 100.0");
    ++next_;
    return value;
  }

  ResultRow data_row() {
    const std::string& line = lines_[next_];
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
      fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    if (fields.size() != 1 + SHARE_COUNT)
      throw ReadError(line_number(),
                      "data row with " + std::to_string(fields.size()) + " fields instead of 6");
    ResultRow row;
    row.line = line_number();
    if (!to_number(fields[0], row.percentage))
      throw ReadError(line_number(), "data row: the percentage is not a number");
    // Entries of 100 and more are capped at 99, but one just below 100 shows as 100.00.
    if (row.percentage < 0.0 || row.percentage > 100.0)
      throw ReadError(line_number(), "data row: percentage out of range 0 to 100");
    row.percentage = std::fabs(row.percentage);  // an entry of -0 is written "-0.00"
    for (int share = 0; share < SHARE_COUNT; ++share) {
      double& yield = row.yields[share];
      if (!to_number(fields[1 + share], yield))
        throw ReadError(line_number(), "data row: yield " + std::to_string(share + 1) + " is not a number");
      if (yield < 0.0 || yield > 100.0)
        throw ReadError(line_number(), "data row: yield out of range 0 to 100");
    }
    ++next_;
    return row;
  }

  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

}  // namespace

ResultsData read_results(const std::string& bytes) { return Reader(bytes).read(); }

std::vector<ResultRow> distinct_rows(const std::vector<ResultRow>& rows) {
  std::vector<ResultRow> sorted = rows;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ResultRow& a, const ResultRow& b) { return a.percentage < b.percentage; });
  sorted.erase(std::unique(sorted.begin(), sorted.end(),
                           [](const ResultRow& a, const ResultRow& b) { return a.percentage == b.percentage; }),
               sorted.end());
  return sorted;
}

}  // namespace lotvista::chart
