/*
 * Looks up the standard's plan for each requested severity and sampling type, converts it to the
 * dialog's form and works out its acceptance and risk figures. Figures for the finite lot are
 * added only on request and when the lot can supply the plan's samples. The results follow the
 * request's order, severity first.
 */
#include "standard/standard_plan_figures.h"

#include "analysis/finite_lot.h"
#include "analysis/plan_analysis.h"
#include "engine/unit_probabilities.h"

namespace lotvista::standard {
namespace {

// The standard's numbers as the dialog's: the last accept number is at least
// Re - 1, since a reduced plan accepts a lot that ends between its Ac and Re (and
// returns to normal inspection), and the last stage rejects above it.
SamplingPlan dialog_plan(const tables::StandardPlan& s, double efficiency_percent) {
  SamplingPlan p;
  p.efficiency = efficiency_fraction(efficiency_percent);
  p.n1 = static_cast<Count>(s.n1);
  p.a1 = static_cast<Count>(s.ac1);
  if (!s.is_double) {
    p.stages = 1;
    // Replaces the Ac set above: with Ac 1 and Re 4, a1 becomes 3 and r1 stays 4, so a count of 2
    // or 3 accepts. With Ac 1 and Re 2 nothing changes.
    p.a1 = static_cast<Count>(s.re1 - 1);
    p.r1 = static_cast<Count>(s.re1);
    return p;
  }
  p.stages = 2;
  // The first stage of a double plan keeps its own Ac, because a count between Ac and Re there
  // leads to the second sample.
  p.r1 = static_cast<Count>(s.re1);
  p.n2 = static_cast<Count>(s.n2);
  p.a2 = static_cast<Count>(s.re2 - 1);
  p.r2 = static_cast<Count>(s.re2);
  return p;
}

}  // namespace

std::vector<PlanFigures> figure_plans(const StandardRequest& request, const std::string& letter) {
  std::vector<PlanFigures> figures;
  const double major = request.major / 100;
  for (const tables::Severity severity : request.severities) {
    for (const bool double_sampling : request.sampling_double) {
      const std::optional<tables::StandardPlan> found =
          double_sampling ? tables::double_plan(severity, letter, request.aql)
                          : tables::single_plan(severity, letter, request.aql);
      // A combination without a plan is skipped, so the result can be shorter than the request, or
      // empty.
      if (!found) continue;
      PlanFigures f{severity, double_sampling, *found, false, false, {}, std::nullopt, {}, true, std::nullopt, {}};
      const tables::StandardPlan& s = f.standard;
      // When the first sample would take the whole lot, the sampling analysis below is skipped and
      // its figures keep their initial values.
      f.full_inspection = s.n1 >= request.lot;
      f.accepts_in_the_gap = s.is_double ? s.re2 > s.ac2 + 1 : s.re1 > s.ac1 + 1;
      f.plan = dialog_plan(s, request.efficiency);
      if (!f.full_inspection) {
        analysis::PlanAnalysis analysis(f.plan);
        if (request.aql_percent < 100)
          f.accepted_at_aql = analysis.acceptance(request.aql_percent, major) * 100;
        f.risk = analysis::risk_points(analysis, major, request.alpha, request.beta);
        f.lot_holds_plan = analysis::largest_sample(f.plan) <= request.lot;
        if (request.finite && f.lot_holds_plan) {
          const analysis::FiniteLot lot(f.plan, request.lot);
          if (request.aql_percent < 100) f.lot_accepted_at_aql = lot.at_percentage(request.aql_percent, major).acceptance * 100;
          // The function fixes the major share and returns acceptance in percent, so the same risk
          // search runs on the finite lot.
          f.lot_risk = analysis::risk_points(
              [&](double percentage) { return lot.at_percentage(percentage, major).acceptance * 100; }, request.alpha,
              request.beta);
        }
      }
      figures.push_back(f);
    }
  }
  return figures;
}

}  // namespace lotvista::standard
