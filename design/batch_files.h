// Batch input files that lotvista runs as they are, one per designed plan: the
// results file's name, the plan's answers in the dialog's order, the testing
// efficiency, then the AQL, the LTPD and twenty percentages evenly spaced from a
// tenth of the LTPD to twice it (at most 99), sorted, each once, and -1. Each line
// carries a remark after its value saying what it is, and the AQL's, the LTPD's
// and the last line the requirement the plan was designed for.
#pragma once

#include <string>
#include <vector>

#include "design/search/least_inspection.h"
#include "design/search/plan_search.h"

namespace lotvista::design {

// For one isolated lot (--finite) the figures the plan was designed for are the
// lot's, and lotvista runs the process's curve: the remarks of the AQL and the
// LTPD give both, and the first and last lines say so.
std::string batch_file_text(const std::string& results_name, const DesignProblem& problem,
                            const DesignedPlan& plan);

// The same for a plan of least total inspection: the process average (with the
// plan's ATI), the LTPD or where the AOQ reaches the AOQL, and twenty percentages
// evenly spaced up to twice the higher of them (at most 99).
std::string inspection_batch_file_text(const std::string& results_name, const InspectionProblem& problem,
                                       const InspectedPlan& plan);

// The percentages of the file, in the order written.
std::vector<double> batch_percentages(const DesignProblem& problem);

}  // namespace lotvista::design
