/*
 * Judges the text a run left behind: its results file, its console output and its standard error.
 * The results file is split at CR LF and matched from the top down against the fixed head, with a
 * cursor that moves on only when a line matches, and what lies between the head and the end line
 * is checked as data rows. Checks return an empty string for success and a description of the
 * first mismatch otherwise. The step count read from the console is meant to be handed to the file
 * check, which ties the two outputs together.
 */
#include "tests/support/results_file_check.h"

#include <cstdlib>
#include <vector>

namespace lotvista::testing {
namespace {

const std::string kStepPrompt = "\n\nStep Number = ";
const std::string kQuit = "\n\nTo QUIT, enter a NEGATIVE Total Nonconformance Percentage...";
// Without the CR LF before it, since it is compared with a line that has already been split off.
const std::string kEndLine = " -1, ...End of Input Signal...,,,,";

// The piece after the last CR LF is kept even when it is empty, so the result has at least one
// line and a file that ends in CR LF ends in an empty one.
std::vector<std::string> lines_of(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(file.substr(start, end - start));
  lines.push_back(file.substr(start));
  return lines;
}

bool ends_with(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Blanks, then the digits of a whole number (with a minus sign where allowed) or of
// a number with the given count of decimals, and nothing after.
bool is_padded_number(const std::string& s, int decimals, bool minus_allowed) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (minus_allowed && i < s.size() && s[i] == '-') ++i;
  // Shares i with the checks around it, so each call resumes where the last stopped: in "  95.0"
  // the first call counts 2 digits, the second, past the point, 1.
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - start;
  };
  if (digits() == 0) return false;
  if (decimals > 0) {
    if (i == s.size() || s[i++] != '.') return false;
    if (digits() != static_cast<std::size_t>(decimals)) return false;
  }
  return i == s.size();
}

bool is_plan_line(const std::string& line, const std::string& label) {
  const std::string suffix = "," + label + ",,,,";
  // The number's field is at least 4 wide, as in "  80"; longer numbers may widen it.
  return ends_with(line, suffix) && line.size() >= suffix.size() + 4 &&
         is_padded_number(line.substr(0, line.size() - suffix.size()), 0, true);
}

// " %6.2lf" then five ",%6.2lf": the percentage and the yields in 0 .. 100 (the
// loop caps entries of 100 and more at 99, but 99.999 still shows as "100.00"; an
// entry of -0 is written as it was entered, "-0.00").
std::string data_row_fault(const std::string& row) {
  std::vector<std::string> fields;
  // Starts past the row's leading blank, so that "   0.50" gives the six-wide field "  0.50".
  std::size_t start = 1;
  for (std::size_t comma; (comma = row.find(',', start)) != std::string::npos; start = comma + 1)
    fields.push_back(row.substr(start, comma - start));
  fields.push_back(row.substr(start));
  if (row.empty() || row[0] != ' ' || fields.size() != 6) return "malformed data row \"" + row + "\"";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const bool negative_zero = i == 0 && ends_with(fields[i], "-0.00");
    if (fields[i].size() < 6 || !is_padded_number(fields[i], 2, negative_zero))
      return "malformed field in \"" + row + "\"";
    // No lower bound is needed: the check above lets a minus sign through only in a first field
    // ending in "-0.00".
    if (std::strtod(fields[i].c_str(), nullptr) > 100.0)
      return "value out of range in \"" + row + "\"";
  }
  return "";
}

}  // namespace

std::size_t new_steps_shown(const std::string& console) {
  const std::size_t at = console.rfind(kStepPrompt);
  if (at == std::string::npos) return 0;
  std::size_t steps = std::strtoul(console.c_str() + at + kStepPrompt.size(), nullptr, 10);
  // Only a quit prompt at the very end counts. With 12 as the last step number, the result is 13
  // if the console stops there and 12 if anything follows.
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
    // The increment stands last so that a mismatch leaves head in place, which lets optional lines
    // be tried; its result is at least 1 and so counts as true.
    return head < lines.size() && is_plan_line(lines[head], label) && ++head;
  };
  const auto expect_line = [&](const std::string& text) { return head < lines.size() && lines[head] == text && ++head; };
  if (!expect_plan_line(" = First Stage Sample Size")) return "no first stage sample size line first";
  if (!expect_line("MAJOR, Nonconformance Reject Number = 1, at ALL Stages.,,,")) return "no MAJOR line";
  if (!expect_plan_line(" = First Stage MINOR Nonconformance Accept Number")) return "no a1 line";
  if (!expect_plan_line(" = First Stage MINOR Nonconformance Reject Number")) return "no r1 line";
  // A one-stage plan goes straight on to the efficiency line. A third stage is looked for only
  // after a complete second.
  if (expect_plan_line(" = Second Stage Sample Size")) {
    if (!expect_plan_line(" = Second Stage MINOR Nonconformance Accept Number")) return "no a2 line";
    if (!expect_plan_line(" = Second Stage MINOR Nonconformance Reject Number")) return "no r2 line";
    if (expect_plan_line(" = Third Stage Sample Size") &&
        !expect_plan_line(" = Final MINOR Nonconformance Accept Number"))
      return "no a3 line";
  }
  const std::string efficiency = ", = Testing Efficiency %,,,,";
  if (head >= lines.size() || !ends_with(lines[head], efficiency) ||
      !is_padded_number(lines[head].substr(0, lines[head].size() - efficiency.size()), 1, false))
    return "no efficiency line";
  ++head;
  if (!expect_line("         ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@")) return "no first table head line";
  if (!expect_line("In%TOTAL,00%Major,10%Major,25%Major,50%Major,100%Major")) return "no second table head line";
  if (!expect_line("   0.00,100.00,100.00,100.00,100.00,100.00")) return "no 0.00 row";
  if (lines.back() != kEndLine) return "does not end with the end line";
  // Cannot wrap below zero: the last line is the end line, which no head line matches, so head is
  // at most its index. Eleven head lines, three rows and the end line give 15 - 1 - 11 = 3.
  const std::size_t rows = lines.size() - 1 - head;
  for (std::size_t i = head; i + 1 < lines.size(); ++i) {
    const std::string fault = data_row_fault(lines[i]);
    if (!fault.empty()) return fault;
  }
  if (rows != new_steps)
    return std::to_string(rows) + " data rows for " + std::to_string(new_steps) + " new steps";
  return "";
}

std::string run_end_fault(int exit_status, const std::string& console, const std::string& errors) {
  const std::string said = "exit status " + std::to_string(exit_status) + ", standard error '" + errors + "'";
  if (console.find("\tCannot read Batch Input file: ") == std::string::npos)
    return exit_status == 0 && errors.empty() ? "" : said + " after a run that read its answers as asked";
  // Also true for empty errors, where both sides are npos; the prefix test below then fails.
  const bool one_line = errors.find('\n') == errors.size() - 1;
  if (exit_status == 1 && one_line && starts_with(errors, "lotvista: the batch input file ") &&
      ends_with(errors, " came from standard input, not from it\n"))
    return "";
  return said + " after a batch input file that could not be read";
}

}  // namespace lotvista::testing
