// One plan of the standard as this program's trinomial plan, and what it does:
// acceptance at the AQL and the three risk points, from the analysis library.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/risk_points.h"
#include "records.h"
#include "standard/standard_request.h"
#include "tables/standard_plans.h"

namespace lotvista::standard {

struct PlanFigures {
  tables::Severity severity;
  bool double_sampling;  // asked for; the plan may still be single (an asterisk cell)
  tables::StandardPlan standard;
  bool full_inspection = false;           // the sample is not smaller than the lot: inspect every unit
  bool accepts_in_the_gap = false;        // reduced with Re > Ac + 1: the lot in between counts as accepted
  SamplingPlan plan;                      // the plan as lotvista's dialog takes it
  std::optional<double> accepted_at_aql;  // percent; nothing for an AQL of 100 or more
  analysis::RiskPoints risk;
  // With --finite, the same for one isolated lot of the request's lot size;
  // nothing where the lot cannot hold both samples of a double plan.
  bool lot_holds_plan = true;
  std::optional<double> lot_accepted_at_aql;
  analysis::RiskPoints lot_risk;
};

// Every severity and sampling asked for, in order.
std::vector<PlanFigures> figure_plans(const StandardRequest& request, const std::string& letter);

}  // namespace lotvista::standard
