#include "tests/support/results_file_check.h"

#include <cstdlib>
#include <regex>
#include <vector>

namespace lotvista::testing {
namespace {

const std::string kStepPrompt = "\n\nStep Number = ";
const std::string kQuit = "\n\nTo QUIT, enter a NEGATIVE Total Nonconformance Percentage...";
const std::string kEndLine = " -1, ...End of Input Signal...,,,,";

std::vector<std::string> lines_of(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(file.substr(start, end - start));
  lines.push_back(file.substr(start));
  return lines;
}

bool is_plan_line(const std::string& line, const std::string& label) {
  static const std::regex value(R"( *-?\d+,)");
  const std::string suffix = label + ",,,,";
  return line.size() >= suffix.size() + 4 && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0 &&
         std::regex_match(line.substr(0, line.size() - suffix.size()), value);
}

// " %6.2lf" then five ",%6.2lf": the percentage in 0 .. 99, the yields in 0 .. 100.
std::string data_row_fault(const std::string& row) {
  static const std::regex pattern(R"( ( *\d+\.\d\d),( *\d+\.\d\d),( *\d+\.\d\d),( *\d+\.\d\d),( *\d+\.\d\d),( *\d+\.\d\d))");
  std::smatch m;
  if (!std::regex_match(row, m, pattern)) return "malformed data row \"" + row + "\"";
  for (std::size_t i = 1; i <= 6; ++i) {
    if (m[i].length() < 6) return "narrow field in \"" + row + "\"";
    const double value = std::strtod(m[i].str().c_str(), nullptr);
    if (value > (i == 1 ? 99.0 : 100.0)) return "value out of range in \"" + row + "\"";
  }
  return "";
}

}  // namespace

std::size_t new_steps_shown(const std::string& console) {
  const std::size_t at = console.rfind(kStepPrompt);
  if (at == std::string::npos) return 0;
  std::size_t steps = std::strtoul(console.c_str() + at + kStepPrompt.size(), nullptr, 10);
  const bool ended_at_limit = console.size() >= kQuit.size() &&
                              console.compare(console.size() - kQuit.size(), kQuit.size(), kQuit) == 0;
  return steps + (ended_at_limit ? 1 : 0);
}

std::string results_file_fault(const std::string& file, std::size_t new_steps) {
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] == '\r' && (i + 1 == file.size() || file[i + 1] != '\n')) return "CR without LF";
    if (file[i] == '\n' && (i == 0 || file[i - 1] != '\r')) return "LF without CR";
  }
  const std::vector<std::string> lines = lines_of(file);
  std::size_t head = 0;
  const auto expect_plan_line = [&](const std::string& label) {
    return head < lines.size() && is_plan_line(lines[head], label) && ++head;
  };
  const auto expect_line = [&](const std::string& text) { return head < lines.size() && lines[head] == text && ++head; };
  if (!expect_plan_line(" = First Stage Sample Size")) return "no first stage sample size line first";
  if (!expect_line("MAJOR, Nonconformance Reject Number = 1, at ALL Stages.,,,")) return "no MAJOR line";
  if (!expect_plan_line(" = First Stage MINOR Nonconformance Accept Number")) return "no a1 line";
  if (!expect_plan_line(" = First Stage MINOR Nonconformance Reject Number")) return "no r1 line";
  if (expect_plan_line(" = Second Stage Sample Size")) {
    if (!expect_plan_line(" = Second Stage MINOR Nonconformance Accept Number")) return "no a2 line";
    if (!expect_plan_line(" = Second Stage MINOR Nonconformance Reject Number")) return "no r2 line";
    if (expect_plan_line(" = Third Stage Sample Size") &&
        !expect_plan_line(" = Final MINOR Nonconformance Accept Number"))
      return "no a3 line";
  }
  static const std::regex efficiency(R"( *\d+\.\d, = Testing Efficiency %,,,,)");
  if (head >= lines.size() || !std::regex_match(lines[head++], efficiency)) return "no efficiency line";
  if (!expect_line("         ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@")) return "no first table head line";
  if (!expect_line("In%TOTAL,00%Major,10%Major,25%Major,50%Major,100%Major")) return "no second table head line";
  if (!expect_line("   0.00,100.00,100.00,100.00,100.00,100.00")) return "no 0.00 row";
  if (lines.back() != kEndLine) return "does not end with the end line";
  const std::size_t rows = lines.size() - 1 - head;
  for (std::size_t i = head; i + 1 < lines.size(); ++i) {
    const std::string fault = data_row_fault(lines[i]);
    if (!fault.empty()) return fault;
  }
  if (rows != new_steps)
    return std::to_string(rows) + " data rows for " + std::to_string(new_steps) + " new steps";
  return "";
}

}  // namespace lotvista::testing
