/*
 * Formats table rows and passes them through one write function, which turns line ends into CR LF
 * on the way to the owned output file.
 */
#include "report/results_file.h"

#include <string>

#include "platform/format.h"
#include "report/results_format.h"

namespace lotvista {

void ResultsFile::write(std::string_view text) {
  if (!file_) return;
  std::string bytes;
  bytes.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  file_->write(bytes);
}

void ResultsFile::write_data_row(double percentage, const ResultTable& table, int step) {
  const auto& a = table.acceptance;
  // Acceptance is a fraction, so 0.9512 prints as 95.12; percentage is already in percent and is
  // not scaled.
  write(format("\n %6.2lf,%6.2lf,%6.2lf,%6.2lf,%6.2lf,%6.2lf", percentage, a[0][step] * 100, a[1][step] * 100,
               a[2][step] * 100, a[3][step] * 100, a[4][step] * 100));
}

void ResultsFile::write_end_line() { write(std::string("\n") + results_format::END_LINE); }

std::string ResultsFile::fault() const { return fault_; }

void ResultsFile::close() {
  if (!file_) return;
  file_->close();
  // The fault is read after closing, to include a failure there, and before reset destroys the
  // file.
  fault_ = file_->fault();
  file_.reset();
}

}  // namespace lotvista
