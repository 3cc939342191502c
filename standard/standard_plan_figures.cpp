/*
 * Looks up a plan for each severity and sampling requested and works out what it does. Each plan
 * found is first recast as stages, and every later figure is computed from that recast form, not
 * from the printed numbers. A plan whose first sample takes the whole lot keeps only its
 * description, because no sampling is left to analyse.
 */
#include "standard/standard_plan_figures.h"

#include "analysis/curtailed_inspection.h"
#include "analysis/finite_lot.h"
#include "analysis/staged_analysis.h"
#include "engine/plan_rules.h"
#include "engine/unit_probabilities.h"

namespace lotvista::standard {

analysis::StagedPlan staged_plan_of(const tables::StandardPlan& s, double efficiency_percent) {
  analysis::StagedPlan p;
  p.efficiency = efficiency_fraction(efficiency_percent);
  if (s.is_multiple()) {
    // Every stage of a multiple plan draws the same sample size, n1; only the accept and reject
    // numbers change from stage to stage.
    for (std::size_t k = 0; k < s.ac.size(); ++k) p.stages.push_back({s.n1, s.ac[k], s.re[k]});
  } else {
    p.stages.push_back({s.n1, s.ac1, s.re1});
    if (s.is_double) p.stages.push_back({s.n2, s.ac2, s.re2});
  }
  // Closes the gap so that the last stage always decides: Ac 1 with Re 4 becomes accept 3, reject
  // 4. Where Re is already Ac + 1 nothing changes.
  p.stages.back().accept = p.stages.back().reject - 1;
  return p;
}

namespace {

std::optional<tables::StandardPlan> look_up(tables::Severity severity, Sampling sampling,
                                            const std::string& letter, const std::string& aql) {
  switch (sampling) {
    case Sampling::single:
      return tables::single_plan(severity, letter, aql);
    case Sampling::double_sampling:
      return tables::double_plan(severity, letter, aql);
    case Sampling::multiple:
      return tables::multiple_plan(severity, letter, aql);
  }
  return std::nullopt;
}

}  // namespace

std::vector<PlanFigures> figure_plans(const StandardRequest& request, const std::string& letter) {
  std::vector<PlanFigures> figures;
  const double major = request.major / 100;
  for (const tables::Severity severity : request.severities) {
    for (const Sampling sampling : request.samplings) {
      const std::optional<tables::StandardPlan> found = look_up(severity, sampling, letter, request.aql);
      // A combination without a plan is dropped, so the result can be shorter than severities
      // times samplings.
      if (!found) continue;
      PlanFigures f{severity,     sampling,     *found, false, false,        {}, std::nullopt, "",
                    std::nullopt, std::nullopt, std::nullopt, {}, true,  std::nullopt, {}};
      const tables::StandardPlan& s = f.standard;
      // Only the first sample is compared here. A lot of 100 with two samples of 60 is not full
      // inspection; whether it can hold both is settled further down.
      f.full_inspection = s.n1 >= request.lot;
      // Tested on the printed numbers of the last stage, since the staged form no longer shows the
      // gap. Ac 1 and Re 4 give 4 > 2, true; Ac 1 and Re 2 give false.
      f.accepts_in_the_gap = s.is_multiple() ? s.re.back() > s.ac.back() + 1
                             : s.is_double   ? s.re2 > s.ac2 + 1
                                             : s.re1 > s.ac1 + 1;
      f.staged = staged_plan_of(s, request.efficiency);
      f.plan = analysis::sampling_plan(f.staged);
      if (f.plan && !f.full_inspection) f.console_change = console_change(*f.plan, request.efficiency);
      if (!f.full_inspection) {
        analysis::StagedAnalysis analysis(f.staged);
        if (request.aql_percent < 100) {
          f.accepted_at_aql = analysis.acceptance(request.aql_percent, major) * 100;
          f.asn_at_aql = analysis.average_sample_number(request.aql_percent, major);
          if (request.curtail)
            f.curtailed_asn_at_aql =
                analysis::CurtailedInspection(f.staged, *request.curtail).asn(request.aql_percent, major);
        }
        // The risk points do not depend on the AQL, so they are found even when it is 100 or more
        // and the figures above stay empty.
        f.risk = analysis::risk_points([&](double percentage) { return analysis.yield(percentage, major); },
                                       request.alpha, request.beta);
        f.lot_holds_plan = analysis::largest_sample(f.staged) <= request.lot;
        if (request.finite && f.lot_holds_plan) {
          const analysis::FiniteLot lot(f.staged, request.lot);
          if (request.aql_percent < 100)
            f.lot_accepted_at_aql = lot.at_percentage(request.aql_percent, major).acceptance * 100;
          // The lot's acceptance is a fraction, so it is multiplied by 100 to be on the same
          // percent scale as alpha and beta.
          f.lot_risk = analysis::risk_points(
              [&](double percentage) { return lot.at_percentage(percentage, major).acceptance * 100; },
              request.alpha, request.beta);
        }
      }
      figures.push_back(f);
    }
  }
  return figures;
}

}  // namespace lotvista::standard
