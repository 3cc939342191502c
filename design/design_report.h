// The designed plans as a table for people (aligned, labelled) or for programs
// (tab-separated with one header line).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/rectifying_inspection.h"
#include "design/plan_search.h"
#include "platform/format.h"
#include "report/plan_text.h"

namespace lotvista::design {

// With a lot size, each plan's AOQL, where it is reached and its ATI at the AQL too.
std::string report_for_people(const DesignProblem& problem, const std::vector<FamilyResult>& results);
std::string report_tab_separated(const DesignProblem& problem, const std::vector<FamilyResult>& results);

// What the tables of both designs share.
const char* family_name(int stages);
std::string fixed(double value, int decimals);
std::string padded(const std::string& text, std::size_t width, bool right);
// The plan's counts as tab-separated cells, "-" for those its family lacks.
std::string plan_counts(const SamplingPlan& plan);

// A plan in lots of N units.
struct LotFigures {
  std::optional<analysis::RectifyingInspection::Peak> aoql;
  double ati = 0;  // at the given quality
};
LotFigures lot_figures(const SamplingPlan& plan, int lot, double percentage, double major);
// The AOQL and where it is reached as two cells, "-" where the AOQ only rises.
std::vector<std::string> aoql_cells(const std::optional<analysis::RectifyingInspection::Peak>& aoql, int decimals,
                                    const std::string& unit);

}  // namespace lotvista::design
