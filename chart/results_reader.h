// Reading a results file back: the plan from its head lines, the percentages and
// yields from its data rows. Takes the file as the console program writes it and
// as a spreadsheet saves it again when only the form changed: a byte-order mark,
// padding trimmed or added, LF or CR LF, fields in quotes, empty trailing fields
// dropped or added, ";" between fields with "," as the decimal sign, tabs between
// fields (tab-delimited text) with either decimal sign, UTF-16 with its
// byte-order mark ("Unicode text"), and the end line in any of these forms. A
// workbook or other form that is not such text is refused with what it seems to
// be and a word to save it as CSV.
#pragma once

#include <array>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "records.h"

namespace lotvista::chart {

struct ResultRow {
  double percentage = 0.0;                    // incoming total nonconformance, %
  std::array<double, SHARE_COUNT> yields{};  // expected first-pass yield, %, by share
  int line = 0;                               // where the row stands in the file
};

struct ResultsData {
  SamplingPlan plan;  // efficiency as the file shows it, to one decimal of a percent
  std::vector<ResultRow> rows;  // in file order, the 0.00 starting row first
};

// Why a file was refused; line is 0 when the fault is not on one line.
class ReadError : public std::runtime_error {
 public:
  ReadError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// No results file comes near these: a plan of 12 lines, 2 table heads, at most
// 100 rows and the end line, each well under 100 bytes.
constexpr int MAX_RESULTS_LINES = 1000;
constexpr std::size_t MAX_LINE_BYTES = 4096;

// Throws ReadError for anything that is not a results file: a missing or damaged
// head line, a data row with a wrong number of fields or a value out of range,
// text after the end line, no data rows, or more or longer lines than a results
// file has (read no further, so an endless input ends too). The message says what
// was expected on the line.
ResultsData read_results(std::istream& in);
ResultsData read_results(const std::string& bytes);

// The rows sorted by percentage; a percentage that occurs in several rows is
// taken once, from its first row.
std::vector<ResultRow> distinct_rows(const std::vector<ResultRow>& rows);

}  // namespace lotvista::chart
