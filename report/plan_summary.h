// The plan as the console shows it before the calculations, and the head of the
// results file: the plan lines, the two table head lines and the 0 % row.
#pragma once

#include "platform/platform.h"
#include "records.h"
#include "report/results_file.h"

namespace lotvista {

void write_plan_summary(const SamplingPlan& plan, TextSink& console, ResultsFile& results);

}  // namespace lotvista
