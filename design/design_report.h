// The designed plans as a table for people (aligned, labelled) or for programs
// (tab-separated with one header line).
#pragma once

#include <string>
#include <vector>

#include "design/plan_search.h"

namespace lotvista::design {

// "n1=80 a1=1 r1=4 n2=80 a2=4 r2=5": the plan's answers as the dialog asks them.
std::string plan_text(const SamplingPlan& plan);

std::string report_for_people(const DesignProblem& problem, const std::vector<FamilyResult>& results);
std::string report_tab_separated(const std::vector<FamilyResult>& results);

// The shortest decimal text that reads back as the same double.
std::string shortest_text(double value);

}  // namespace lotvista::design
