// One plan of the standard as a plan of this program, and what it does:
// acceptance and ASN at the AQL and the three risk points, from the analysis
// library. A single or double plan is also the dialog's plan; a multiple plan
// (seven stages) is not: the console program takes three stages at most.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/risk_points.h"
#include "analysis/staged_plan.h"
#include "records.h"
#include "standard/standard_request.h"
#include "tables/standard_plans.h"

namespace lotvista::standard {

struct PlanFigures {
  tables::Severity severity;
  Sampling sampling;  // asked for; the plan may be another (an asterisk or "++" cell)
  tables::StandardPlan standard;
  bool full_inspection = false;           // the sample is not smaller than the lot: inspect every unit
  bool accepts_in_the_gap = false;        // reduced with Re > Ac + 1: the lot in between counts as accepted
  analysis::StagedPlan staged;            // the plan as analysed (last accept number Re - 1)
  std::optional<SamplingPlan> plan;       // the same as lotvista's dialog takes it; nothing for 7 stages
  std::string console_change;             // why the console would not keep `plan` (no batch file); empty if it does
  std::optional<double> accepted_at_aql;  // percent; nothing for an AQL of 100 or more
  std::optional<double> asn_at_aql;       // units per lot at the AQL
  std::optional<double> curtailed_asn_at_aql;  // with --curtail: the same under its rule
  analysis::RiskPoints risk;
  // With --finite, the same for one isolated lot of the request's lot size;
  // nothing where the lot cannot hold every sample of the plan.
  bool lot_holds_plan = true;
  std::optional<double> lot_accepted_at_aql;
  analysis::RiskPoints lot_risk;
};

// The standard's numbers as this program's plan: the last accept number is at
// least Re - 1, since a reduced plan accepts a lot that ends between its Ac and
// Re (and returns to normal inspection), and the last stage rejects above it.
analysis::StagedPlan staged_plan_of(const tables::StandardPlan& plan, double efficiency_percent);

// Every severity and sampling asked for, in order.
std::vector<PlanFigures> figure_plans(const StandardRequest& request, const std::string& letter);

}  // namespace lotvista::standard
