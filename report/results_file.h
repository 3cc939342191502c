// The comma-separated results file. Every line end is CR LF; every line after the
// first is written as a line end followed by its text, so the file ends with the
// end line and no line end after it. While no file is open (both names failed),
// writes and closing do nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "records.h"

namespace lotvista {

class ResultsFile {
 public:
  ResultsFile() = default;
  explicit ResultsFile(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}

  // Text in the dialog's notation: each "\n" is written as CR LF.
  void write(std::string_view text);

  // One row per new step: the total percentage and the five yields.
  void write_data_row(double percentage, const ResultTable& table, int step);
  void write_end_line();
  void close();
  // After close(): why the file could not be written whole; empty when it was,
  // or when no file was open.
  std::string fault() const;

 private:
  std::unique_ptr<OutputFile> file_;
  std::string fault_;
};

}  // namespace lotvista
