// lotvista-standard --chart: the standard's plans drawn by the program itself
// (a multiple plan cannot go through the console program and lotvista-chart),
// with the drawing of drawing/.
//
// The plans' chart: the OC and the ASN of every plan of the table, one curve
// each. The scheme's chart: for each sampling, the scheme's OC (the share of
// lots accepted in the long run) beside the normal, tightened and reduced
// plans' own, and the shares of lots inspected at each severity, against the
// incoming quality.
#pragma once

#include <string>
#include <vector>

#include "standard/standard_plan_figures.h"
#include "standard/standard_scheme.h"

namespace lotvista::standard {

std::string plans_chart(const StandardRequest& request, const std::string& letter,
                        const std::vector<PlanFigures>& plans);
std::string scheme_chart(const StandardRequest& request, const std::string& letter,
                         const std::vector<SchemeTable>& schemes);

}  // namespace lotvista::standard
