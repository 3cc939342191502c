#include "chart/results_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "engine/unit_probabilities.h"
#include "platform/utf8_text.h"
#include "report/results_format.h"

namespace lotvista::chart {
namespace {

namespace text = results_format;

using Fields = std::vector<std::string>;

std::string trimmed(const std::string& field) {
  const std::size_t first = field.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return field.substr(first, field.find_last_not_of(" \t") - first + 1);
}

// The fields of a line: split at the separator outside quotes, each without its
// quotes and blanks around it; empty fields at the end are dropped.
Fields fields_of(const std::string& line, char separator) {
  Fields fields;
  std::string field;
  bool quoted = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (c == '"') {
      if (quoted && k + 1 < line.size() && line[k + 1] == '"') {
        field += '"';
        ++k;
      } else {
        quoted = !quoted;
      }
    } else if (c == separator && !quoted) {
      fields.push_back(trimmed(field));
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(trimmed(field));
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  return fields;
}

// A fixed line of the format as fields.
Fields fixed_fields(const char* line) { return fields_of(line, ','); }

// A finite number in the file's notation: digits, sign and decimal sign only
// (decimal ANY_DECIMAL: "." or ",", as a tab-delimited save has either).
constexpr char ANY_DECIMAL = '\0';
bool to_number(std::string field, char decimal, double& value) {
  if (decimal == ANY_DECIMAL && field.find('.') == std::string::npos) decimal = ',';
  if (decimal != '.') std::replace(field.begin(), field.end(), decimal, '.');
  if (field.empty() || field.find_first_not_of("0123456789.+-") != std::string::npos) return false;
  const char* begin = field.c_str();
  char* end = nullptr;
  errno = 0;
  value = std::strtod(begin, &end);
  return end != begin && *end == '\0' && errno != ERANGE && std::isfinite(value);
}

// A whole number, still as a double: it becomes an int only once its range is checked.
bool to_whole(const std::string& field, double& value) {
  return field.find_first_of(".,") == std::string::npos && to_number(field, '.', value) &&
         value == std::floor(value);
}

std::string quoted(const std::string& line) {
  const std::string shown = printable(first_characters(line, 60));
  return "\"" + shown + (character_count(line) > 60 ? "..." : "") + "\"";
}

// What a file that is not text seems to be, from its first bytes, for the
// refusal to say; empty when it looks like text.
std::string form_of(const std::string& start) {
  const auto begins = [&](const char* bytes, std::size_t size) { return start.compare(0, size, bytes, size) == 0; };
  if (begins("PK\x03\x04", 4)) return "a workbook (.xlsx or .ods), not text";
  if (begins("\xD0\xCF\x11\xE0", 4)) return "an .xls workbook, not text";
  if (begins("{\\rtf", 5)) return "a document (RTF), not plain text";
  if (start.find('\0') != std::string::npos) return "UTF-16 text without a byte-order mark, or another binary form";
  if (begins("<", 1)) return "a web page or spreadsheet XML, not CSV";
  return "";
}

class Reader {
 public:
  explicit Reader(std::istream& in, std::string start = "") : in_(in), start_(std::move(start)) {}

  ResultsData read() {
    if (!next_line()) throw ReadError(0, "empty file, not a LotVista results file");
    // A spreadsheet that writes ";" between fields writes "," as the decimal sign;
    // one that writes tabs writes either.
    if (line_.find(';') != std::string::npos) separator_ = ';', decimal_ = ',';
    if (line_.find('\t') != std::string::npos && line_.find(',') == std::string::npos)
      separator_ = '\t', decimal_ = ANY_DECIMAL;
    ResultsData data;
    SamplingPlan& plan = data.plan;
    if (!has_label(text::FIRST_SAMPLE_SIZE)) {
      const std::string form = form_of(line_);
      throw ReadError(number_, "not a LotVista results file: expected \"N, = " + std::string(text::FIRST_SAMPLE_SIZE) +
                                   "\" on the first line, found " + quoted(line_) +
                                   (form.empty() ? "" : "; it seems to be " + form +
                                                            ": save it from the spreadsheet as CSV"));
    }
    plan.stages = 1;
    plan.n1 = count_line(text::FIRST_SAMPLE_SIZE, 2, MAX_SAMPLE_SIZE);
    fixed_line(text::MAJOR_LINE, "the MAJOR nonconformance line");
    plan.a1 = count_line(text::FIRST_ACCEPT, -1, MAX_ACCEPT_NUMBER);
    plan.r1 = count_line(text::FIRST_REJECT, plan.a1 + 1, 32767);
    if (has_label(text::SECOND_SAMPLE_SIZE)) {
      plan.stages = 2;
      plan.n2 = count_line(text::SECOND_SAMPLE_SIZE, 1, MAX_SAMPLE_SIZE);
      plan.a2 = count_line(text::SECOND_ACCEPT, -1, MAX_ACCEPT_NUMBER);
      plan.r2 = count_line(text::SECOND_REJECT, plan.a2 + 1, 32767);
      if (has_label(text::THIRD_SAMPLE_SIZE)) {
        plan.stages = 3;
        plan.n3 = count_line(text::THIRD_SAMPLE_SIZE, 1, MAX_SAMPLE_SIZE);
        plan.a3 = count_line(text::FINAL_ACCEPT, 0, MAX_ACCEPT_NUMBER);
      }
    }
    plan.efficiency = efficiency_fraction(efficiency_line());
    fixed_line(text::YIELD_HEAD_LINE, "the first table head line");
    fixed_line(text::SHARE_HEAD_LINE, "the second table head line");
    while (have_ && !is_end_line()) {
      if (fields().empty()) {  // blank lines: the end of a file cut before its end line, or a fault
        const int blank = number_;
        while (next_line() && fields().empty()) {
        }
        if (have_) throw ReadError(blank, "a blank line among the data rows");
        break;
      }
      data.rows.push_back(data_row());
    }
    if (data.rows.empty())
      throw ReadError(have_ ? number_ : number_ + 1, std::string("expected the first data row (0.00 and five yields), found ") +
                                                         (have_ ? "the end line" : "the end of the file"));
    // After the end line only blank lines, as an editor may add.
    while (have_ && next_line()) {
      if (!fields_of(line_, separator_).empty()) throw ReadError(number_, "text after the end line: " + quoted(line_));
    }
    return data;
  }

 private:
  // Reads the next line; false at the end of the input. Blank lines at the very
  // end are not lines of the file.
  bool next_line() {
    line_.clear();
    have_ = false;
    if (number_ >= MAX_RESULTS_LINES)
      throw ReadError(number_, "more lines than a results file holds (at most " +
                                   std::to_string(MAX_RESULTS_LINES) + "): not a LotVista results file");
    char c = 0;
    bool any = false;
    while (get(c)) {
      any = true;
      if (c == '\n') break;
      if (line_.size() >= MAX_LINE_BYTES)
        throw ReadError(number_ + 1, "a line longer than " + std::to_string(MAX_LINE_BYTES) +
                                         " bytes: not a LotVista results file");
      line_ += c;
    }
    if (in_.bad()) throw ReadError(number_ + 1, "cannot read the file");
    if (!any) return false;
    ++number_;
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    if (number_ == 1 && line_.rfind("\xEF\xBB\xBF", 0) == 0) line_.erase(0, 3);  // a byte-order mark
    have_ = true;
    return true;
  }

  // The next byte: those already taken from the stream first.
  bool get(char& c) {
    if (taken_ < start_.size()) {
      c = start_[taken_++];
      return true;
    }
    return static_cast<bool>(in_.get(c));
  }

  void advance() { next_line(); }
  const std::string& current(const std::string& what) {
    if (!have_) throw ReadError(number_ + 1, "the file ends where " + what + " should stand");
    return line_;
  }

  Fields fields() const { return fields_of(line_, separator_); }

  bool has_label(const char* label) const {
    if (!have_) return false;
    const Fields f = fields();
    return f.size() == 2 && f[1] == std::string("= ") + label;
  }

  void fixed_line(const char* line, const std::string& what) {
    current(what);
    if (fields() != fixed_fields(line))
      throw ReadError(number_, "expected " + what + " \"" + trimmed(line) + "\", found " + quoted(line_));
    advance();
  }

  // "N, = LABEL" with N a whole number in [low, high].
  int count_line(const char* label, int low, int high) {
    const std::string what = "\"N, = " + std::string(label) + "\"";
    current(what);
    if (!has_label(label)) throw ReadError(number_, "expected " + what + ", found " + quoted(line_));
    const std::string field = fields()[0];
    double value = 0.0;
    if (!to_whole(field, value))
      throw ReadError(number_, "expected a whole number before \"= " + std::string(label) + "\", found " + quoted(field));
    if (value < low || value > high)
      throw ReadError(number_, std::string(label) + ": " + field + " is out of range " + std::to_string(low) +
                                   " to " + std::to_string(high));
    advance();
    return static_cast<int>(value);
  }

  double efficiency_line() {
    const std::string what = "\"PCT, = " + std::string(text::EFFICIENCY) + "\"";
    current(what);
    double value = 0.0;
    if (!has_label(text::EFFICIENCY) || !to_number(fields()[0], decimal_, value))
      throw ReadError(number_, "expected the testing efficiency " + what + ", found " + quoted(line_));
    if (value < 10.0 || value > 100.0)
      throw ReadError(number_, "testing efficiency " + fields()[0] + " is out of range 10.0 to 100.0");
    advance();
    return value;
  }

  // " -1, ...End of Input Signal...", or "-1" alone.
  bool is_end_line() const {
    const Fields f = fields();
    static const Fields end = fixed_fields(text::END_LINE);
    return !f.empty() && f[0] == end[0] && (f.size() == 1 || f == end);
  }

  ResultRow data_row() {
    const Fields f = fields();
    const std::string what = "a data row: the percentage and five yields";
    if (f.size() != 1 + SHARE_COUNT)
      throw ReadError(number_, "expected " + what + ", found " + std::to_string(f.size()) + " fields in " +
                                   quoted(line_));
    ResultRow row;
    row.line = number_;
    if (!to_number(f[0], decimal_, row.percentage))
      throw ReadError(number_, "data row: the percentage " + quoted(f[0]) + " is not a number");
    // Entries of 100 and more are capped at 99, but one just below 100 shows as 100.00.
    if (row.percentage < 0.0 || row.percentage > 100.0)
      throw ReadError(number_, "data row: the percentage " + f[0] + " is out of range 0 to 100");
    row.percentage = std::fabs(row.percentage);  // an entry of -0 is written "-0.00"
    for (int share = 0; share < SHARE_COUNT; ++share) {
      double& yield = row.yields[share];
      const std::string& field = f[1 + share];
      if (!to_number(field, decimal_, yield))
        throw ReadError(number_, "data row: yield " + std::to_string(share + 1) + " " + quoted(field) + " is not a number");
      if (yield < 0.0 || yield > 100.0)
        throw ReadError(number_, "data row: yield " + std::to_string(share + 1) + " " + field +
                                     " is out of range 0 to 100");
    }
    advance();
    return row;
  }

  std::istream& in_;
  std::string start_;  // bytes taken from in_ before the reader started
  std::size_t taken_ = 0;
  std::string line_;
  bool have_ = false;
  int number_ = 0;  // of the line in line_
  char separator_ = ',';
  char decimal_ = '.';
};

}  // namespace

namespace {

// UTF-16 text (a spreadsheet's "Unicode text"), little- or big-endian after its
// byte-order mark, as UTF-8; a lone surrogate becomes U+FFFD. No more is read
// than a results file can fill: past that the text has more or longer lines than
// one, which the reader refuses.
std::string utf8_of_utf16(std::istream& in, bool little_endian) {
  constexpr std::size_t room = static_cast<std::size_t>(MAX_RESULTS_LINES) * (MAX_LINE_BYTES + 2);
  std::string out;
  const auto unit = [&](unsigned& u) {
    char pair[2];
    if (!in.read(pair, 2)) return false;
    const unsigned a = static_cast<unsigned char>(pair[0]), b = static_cast<unsigned char>(pair[1]);
    u = little_endian ? a | b << 8 : a << 8 | b;
    return true;
  };
  const auto put = [&](unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | cp >> 12);
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | cp >> 18);
      out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  };
  unsigned u = 0;
  bool have = unit(u);
  while (have && out.size() <= room) {
    if (u >= 0xD800 && u < 0xDC00) {
      unsigned low = 0;
      have = unit(low);
      if (have && low >= 0xDC00 && low < 0xE000) {
        put(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        have = unit(u);
      } else {
        put(0xFFFD);
        u = low;  // read again as a unit of its own
      }
      continue;
    }
    put(u >= 0xDC00 && u < 0xE000 ? 0xFFFD : u);
    have = unit(u);
  }
  if (in.bad()) throw ReadError(0, "cannot read the file");
  return out;
}

}  // namespace

ResultsData read_results(std::istream& in) {
  std::string start;
  char c = 0;
  for (int k = 0; k < 2 && in.get(c); ++k) start += c;
  if (start == "\xFF\xFE" || start == "\xFE\xFF") {
    std::istringstream text(utf8_of_utf16(in, start[0] == '\xFF'));
    return Reader(text).read();
  }
  return Reader(in, start).read();
}

ResultsData read_results(const std::string& bytes) {
  std::istringstream in(bytes);
  return read_results(in);
}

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
