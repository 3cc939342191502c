// The plans of least total inspection as a table for people (aligned, labelled)
// or for programs (tab-separated with one header line).
#pragma once

#include <string>
#include <vector>

#include "design/search/least_inspection.h"

namespace lotvista::design {

// The table for people shows the columns every reader needs; `wide` all of them.
std::string inspection_report_for_people(const InspectionProblem& problem,
                                         const std::vector<InspectionResult>& results, bool wide);
std::string inspection_report_tab_separated(const InspectionProblem& problem,
                                            const std::vector<InspectionResult>& results);

}  // namespace lotvista::design
