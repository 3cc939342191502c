// Whether the rows of a results file are the plan's own: a file whose head was
// edited after the run, say, holds rows of another plan. A row agrees when each
// yield is the plan's to its rounding, for some entry that shows as its
// percentage (the entry itself had more decimals than the file keeps).
#pragma once

#include <optional>
#include <string>

#include "chart/results_reader.h"

namespace lotvista::chart {

struct RowDisagreement {
  int line;           // of the first row that disagrees
  double percentage;  // as the file shows it
  int share;          // the first share whose yield is off
  double in_file;     // its yield in the file
  double low, high;   // the yields the plan allows there
};

std::optional<RowDisagreement> first_row_off_the_plan(const ResultsData& data);

// "FILE:LINE: ..." for standard error.
std::string disagreement_message(const std::string& file, const RowDisagreement& off);

}  // namespace lotvista::chart
