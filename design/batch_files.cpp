/*
 * Builds the text of a batch input file in memory; saving it is left to the caller. Both builders
 * start from plan_lines, add percentages in ascending order without repeats, and close with a line
 * that starts with -1. They tie remarks to percentages differently: batch_file_text finds its two
 * points again by exact comparison, while inspection_batch_file_text carries each remark beside
 * its percentage through the sort.
 */
#include "design/batch_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis/plan_analysis.h"
#include "design/design_report.h"
#include "platform/format.h"

namespace lotvista::design {
namespace {

// Must stay above 1, because batch_percentages divides by SPREAD - 1.
constexpr int SPREAD = 20;
// Caps the evenly spaced percentages only; an AQL or LTPD above it is still listed as given.
constexpr double HIGHEST = 99.0;

}  // namespace

std::vector<double> batch_percentages(const DesignProblem& problem) {
  // The two points go in unrounded, because batch_file_text looks for them with ==; a rounded copy
  // could lose its remark.
  std::vector<double> values = {problem.aql, problem.ltpd};
  const double from = problem.ltpd / 10, to = 2 * problem.ltpd;
  // Both ends are included. An LTPD of 10 gives 1, 2, ... 20; an LTPD of 60 steps by 6 up to 96,
  // and its last four values (102 to 120) all become 99.
  for (int k = 0; k < SPREAD; ++k)
    values.push_back(rounded_to_4_decimals(std::min(from + (to - from) * k / (SPREAD - 1), HIGHEST)));
  std::sort(values.begin(), values.end());
  // std::unique drops only neighbouring equals, so the sort has to come first. With an AQL of 1
  // and an LTPD of 10, the 22 values shrink to 20.
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

namespace {

// The name line and the plan's answers in the dialog's order. Each value comes
// first on its line; lotvista takes it and passes over the remark after the
// blank. Every line stays well within the dialog's line limits (79 characters for
// the name, 99 for a value).
std::string plan_lines(const std::string& results_name, const SamplingPlan& p, double efficiency,
                       const char* purpose = "") {
  std::string text = results_name + " results file; plan designed by lotvista-design" + purpose + "\n";
  const auto line = [&](int value, const char* remark) {
    text += std::to_string(value) + " " + remark + "\n";
  };
  line(p.n1, "n1, first sample size");
  line(p.a1, "a1, first accept number");
  line(p.r1, "r1, first reject number");
  if (p.stages >= 2) {
    line(p.n2, "n2, second sample size");
    line(p.a2, "a2, second accept number (cumulative)");
    line(p.r2, "r2, second reject number (cumulative)");
  }
  // The third stage has no reject number line: its accept number is the last count before the
  // efficiency.
  if (p.stages == 3) {
    line(p.n3, "n3, third sample size");
    line(p.a3, "a3, final accept number (cumulative)");
  }
  return text + shortest_text(efficiency) + " testing efficiency, %\n";
}

}  // namespace

std::string batch_file_text(const std::string& results_name, const DesignProblem& problem,
                            const DesignedPlan& designed) {
  const SamplingPlan& p = designed.plan;
  if (!problem.finite) {
    std::string text = plan_lines(results_name, p, problem.efficiency);
    for (double percentage : batch_percentages(problem)) {
      text += shortest_text(percentage);
      // Alpha is a risk of rejection, so the remark turns it round: an alpha of 5 reads "at least
      // 95%".
      if (percentage == problem.aql)
        text += " the AQL: lots accepted with at least " + shortest_text(100 - problem.alpha) + "%";
      else if (percentage == problem.ltpd)
        text += " the LTPD: lots accepted with at most " + shortest_text(problem.beta) + "%";
      text += "\n";
    }
    return text + "-1 end; designed for " + shortest_text(problem.major) + "% of the nonconforming units major\n";
  }
  // The plan's figures are the isolated lot's; lotvista computes the process's
  // curve, whose figures at the two points the remarks give beside them.
  std::string text = plan_lines(results_name, p, problem.efficiency, " for one isolated lot");
  analysis::PlanAnalysis process(p);
  // The units differ: `lot` is a fraction (0.9512 prints as 95.12%), yield's result is printed as
  // a percentage without scaling, and the major share goes into yield as a fraction.
  const auto both = [&](double lot, double percentage) {
    return " the lot accepted with " + fixed(lot * 100, 2) + "%" + " (" +
           (percentage == problem.aql ? "at least " + shortest_text(100 - problem.alpha)
                                      : "at most " + shortest_text(problem.beta)) +
           "%), the process's curve " + fixed(process.yield(percentage, problem.major / 100), 2) + "%";
  };
  for (double percentage : batch_percentages(problem)) {
    text += shortest_text(percentage);
    if (percentage == problem.aql)
      text += " the AQL:" + both(designed.acceptance_at_aql, percentage);
    else if (percentage == problem.ltpd)
      text += " the LTPD:" + both(designed.acceptance_at_ltpd, percentage);
    text += "\n";
  }
  // The lot is dereferenced unchecked, so a finite problem must carry one; parse_design_arguments
  // refuses --finite without --lot.
  return text + "-1 end; one isolated lot of " + std::to_string(*problem.lot) + " units, " +
         shortest_text(problem.major) + "% major; lotvista shows the process's curve\n";
}

std::string inspection_batch_file_text(const std::string& results_name, const InspectionProblem& problem,
                                       const InspectedPlan& plan) {
  std::string text = plan_lines(results_name, plan.scored.plan, problem.efficiency);
  // The average, the LTPD or where the AOQ reaches the AOQL, and twenty
  // percentages evenly spaced up to twice the higher of those (at most 99).
  std::vector<std::pair<double, std::string>> rows = {
      {problem.average, " the process average: ATI " + fixed(plan.ati, 2) + " units a lot of " +
                            std::to_string(problem.lot)}};
  if (problem.ltpd)
    rows.push_back({*problem.ltpd, " the LTPD: lots accepted with at most " + shortest_text(problem.beta) + "%"});
  if (plan.aoql)
    rows.push_back({rounded_to_4_decimals(plan.aoql->percentage),
                    " where the AOQ reaches its limit, the AOQL of " + fixed(plan.aoql->aoql, 4) + "%"});
  // With an average of 1 and an LTPD of 5, top becomes 10 and the spaced rows run 0.5, 1, ... 10.
  // Counting k from 1 keeps a row for 0 out.
  double top = 0;
  for (const auto& row : rows) top = std::max(top, row.first);
  top = std::min(HIGHEST, 2 * top);
  for (int k = 1; k <= SPREAD; ++k) rows.push_back({rounded_to_4_decimals(top * k / SPREAD), ""});
  // The remarked rows were pushed first, and a stable sort keeps them ahead of spaced rows with
  // the same percentage. The erase below keeps the first of each run, so the remark survives; an
  // unstable sort could lose it.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  rows.erase(std::unique(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
             rows.end());
  for (const auto& [percentage, remark] : rows) text += shortest_text(percentage) + remark + "\n";
  return text + "-1 end; least total inspection, " + shortest_text(problem.major) +
         "% of the nonconforming units major\n";
}

}  // namespace lotvista::design
