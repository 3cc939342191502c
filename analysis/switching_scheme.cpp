#include "analysis/switching_scheme.h"

#include <stdexcept>

#include "analysis/rectifying_inspection.h"

namespace lotvista::analysis {
namespace {

StagedPlan within_accept_number(StagedPlan plan, int accept) {
  plan.stages.back().accept = accept;
  plan.stages.back().reject = accept + 1;
  return plan;
}

// A plan whose first accept number is at least its first sample accepts every
// lot in which no major unit can be found. Its acceptance is then 1 exactly: the
// sum of the binomial terms may come out an ulp below, and the switching chain
// would take that rounding for a chance of rejection (a few lots in 10^100
// until inspection stops, where it never stops).
double acceptance(StagedAnalysis& analysis, double percentage, double major_fraction) {
  const PlanStage& first = analysis.plan().stages.front();
  if ((major_fraction == 0.0 || percentage == 0.0) && first.accept >= first.size) return 1.0;
  return analysis.acceptance(percentage, major_fraction);
}

}  // namespace

SwitchingScheme::Severity::Severity(const StagedPlan& plan) : analysis(plan) {
  int units = 0;
  for (const PlanStage& s : plan.stages) inspected.push_back(units += s.size);
}

SwitchingScheme::SwitchingScheme(const SchemePlans& plans, int lot, bool reduced_allowed)
    : lot_(lot),
      reduced_allowed_(reduced_allowed),
      normal_(plans.normal),
      tightened_(plans.tightened),
      reduced_(plans.reduced),
      reduced_within_(within_accept_number(plans.reduced, plans.reduced_accept)) {
  for (const StagedPlan* plan : {&plans.normal, &plans.tightened, &plans.reduced})
    if (largest_sample(*plan) > lot) throw std::invalid_argument("the lot must hold every plan's units");
}

SwitchingScheme::Lot SwitchingScheme::lot_at(Severity& severity, double percentage, double major_fraction) {
  const LotStream stream = severity.analysis.stream(percentage, major_fraction, lot_);
  const double e = severity.analysis.plan().efficiency;
  const std::optional<double> asn = severity.analysis.average_sample_number(percentage, major_fraction);
  return {acceptance(severity.analysis, percentage, major_fraction), asn.value_or(severity.inspected.front()),
          percentage * ((1.0 - e) + e * stream.h), stream.ati};
}

SchemePoint SwitchingScheme::at(double percentage, double major_fraction) {
  const Lot normal = lot_at(normal_, percentage, major_fraction);
  const Lot tightened = lot_at(tightened_, percentage, major_fraction);
  const Lot reduced = lot_at(reduced_, percentage, major_fraction);
  SeverityChances chances;
  chances.normal = normal.accepted;
  chances.tightened = tightened.accepted;
  chances.reduced = acceptance(reduced_within_, percentage, major_fraction);
  chances.reduced_gap = std::max(0.0, reduced.accepted - chances.reduced);
  SchemePoint point;
  point.percentage = percentage;
  point.normal_accepted = normal.accepted;
  point.switching = solve_switching(chances, reduced_allowed_);
  const SwitchingFigures& s = point.switching;
  const auto weighted = [&](double Lot::*figure) {
    return s.normal * normal.*figure + s.tightened * tightened.*figure + s.reduced * reduced.*figure;
  };
  point.accepted = weighted(&Lot::accepted);
  point.asn = weighted(&Lot::asn);
  point.aoq = weighted(&Lot::aoq);
  point.ati = weighted(&Lot::ati);
  return point;
}

}  // namespace lotvista::analysis
