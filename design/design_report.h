// The designed plans as a table for people (aligned, labelled) or for programs
// (tab-separated with one header line).
#pragma once

#include <string>
#include <vector>

#include "design/plan_search.h"
#include "platform/format.h"
#include "report/plan_text.h"

namespace lotvista::design {

std::string report_for_people(const DesignProblem& problem, const std::vector<FamilyResult>& results);
std::string report_tab_separated(const std::vector<FamilyResult>& results);

}  // namespace lotvista::design
