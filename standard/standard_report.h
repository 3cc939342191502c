// The table of lotvista-standard: for people (aligned, with notes under it) and
// for programs (tab-separated, one header line).
#pragma once

#include <string>
#include <vector>

#include "standard/standard_plan_figures.h"

namespace lotvista::standard {

// The table for people shows the columns every reader needs, within 100
// characters; `wide` (and --tsv always) shows them all.
std::string report_for_people(const StandardRequest& request, const std::string& letter,
                              const std::vector<PlanFigures>& plans, bool wide);
std::string report_tab_separated(const StandardRequest& request, const std::string& letter,
                                 const std::vector<PlanFigures>& plans);

// The table's first line: the lot, the level and the code letter; and the
// start of the next: the AQL, the majors and the efficiency.
std::string lot_heading(const StandardRequest& request, const std::string& letter);
std::string units_heading(const StandardRequest& request);

// The standard's way of writing a plan: "n 80, Ac 2 Re 3" or
// "n1 50 Ac 0 Re 3, n2 50 Ac 3 Re 4" (second-stage numbers cumulative).
std::string standard_plan_text(const tables::StandardPlan& plan);

}  // namespace lotvista::standard
