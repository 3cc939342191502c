#include "design/design_report.h"

#include "platform/format.h"
#include "report/plan_text.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace lotvista::design {
namespace {

}  // namespace

const char* family_name(int stages) {
  if (stages == 1) return "one stage";
  if (stages == 2) return "two stages";
  return "three stages";
}

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string padded(const std::string& text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

LotFigures lot_figures(const SamplingPlan& plan, int lot, double aql, double major) {
  analysis::RectifyingInspection lots(plan, lot);
  return {lots.aoql(major / 100), lots.ati(aql, major / 100)};
}

std::vector<std::string> aoql_cells(const std::optional<analysis::RectifyingInspection::Peak>& aoql, int decimals,
                                    const std::string& unit) {
  if (!aoql) return {"-", "-"};
  return {fixed(aoql->aoql, decimals) + unit, fixed(aoql->percentage, 2) + unit};
}

std::string report_for_people(const DesignProblem& problem, const std::vector<FamilyResult>& results) {
  std::string out = "Smallest plans with lots at the AQL of " + shortest_text(problem.aql) +
                    "% accepted with at least " + shortest_text(100 - problem.alpha) + "% and at the LTPD of " +
                    shortest_text(problem.ltpd) + "% with at most " + shortest_text(problem.beta) + "%;\n" +
                    shortest_text(problem.major) + "% of the nonconforming units major, testing efficiency " +
                    shortest_text(problem.efficiency) + "%" +
                    (problem.equal_stages ? ", equal stages for two" : "") +
                    (problem.lot ? ", lots of " + std::to_string(*problem.lot) + " units" : "") + ".\n\n";
  std::size_t plan_width = 4;
  for (const FamilyResult& r : results)
    if (r.plan) plan_width = std::max(plan_width, plan_text(r.plan->plan).size());
  std::vector<std::pair<std::string, std::size_t>> heads = {
      {"accepted at AQL", 15}, {"at LTPD", 8}, {"ASN at AQL", 10}, {"at LTPD", 8}, {"most units", 10}};
  if (problem.lot) heads.insert(heads.end(), {{"AOQL", 7}, {"at", 6}, {"ATI at AQL", 10}});
  out += padded("family", 13, false) + "  " + padded("plan", plan_width, false);
  for (const auto& [head, width] : heads) out += "  " + padded(head, width, true);
  out += "\n";
  for (const FamilyResult& r : results) {
    out += padded(family_name(r.stages), 13, false) + "  ";
    if (!r.plan) {
      out += "no plan: " + r.why + "\n";
      if (!r.change.empty()) out += std::string(15, ' ') + r.change + "\n";
      continue;
    }
    const DesignedPlan& d = *r.plan;
    std::vector<std::string> cells = {fixed(d.acceptance_at_aql * 100, 2) + "%",
                                      fixed(d.acceptance_at_ltpd * 100, 2) + "%", fixed(d.asn_at_aql, 2),
                                      fixed(d.asn_at_ltpd, 2), std::to_string(d.largest_sample)};
    if (problem.lot) {
      const LotFigures lots = lot_figures(d.plan, *problem.lot, problem.aql, problem.major);
      for (const std::string& cell : aoql_cells(lots.aoql, 2, "%")) cells.push_back(cell);
      cells.push_back(fixed(lots.ati, 2));
    }
    out += padded(plan_text(d.plan), plan_width, false);
    for (std::size_t k = 0; k < heads.size(); ++k) out += "  " + padded(cells[k], heads[k].second, true);
    out += "\n";
  }
  return out;
}

std::string plan_counts(const SamplingPlan& p) {
  const auto count = [&](bool present, int value) { return "\t" + (present ? std::to_string(value) : "-"); };
  return count(true, p.n1) + count(true, p.a1) + count(true, p.r1) + count(p.stages >= 2, p.n2) +
         count(p.stages >= 2, p.a2) + count(p.stages >= 2, p.r2) + count(p.stages == 3, p.n3) +
         count(p.stages == 3, p.a3);
}

std::string report_tab_separated(const DesignProblem& problem, const std::vector<FamilyResult>& results) {
  std::string out =
      "stages\tn1\ta1\tr1\tn2\ta2\tr2\tn3\ta3\taccepted_at_aql\taccepted_at_ltpd\tasn_at_aql\tasn_at_ltpd\t"
      "largest_sample\t";
  out += problem.lot ? "aoql\taoql_quality\tati_at_aql\tnote\n" : "note\n";
  for (const FamilyResult& r : results) {
    out += std::to_string(r.stages);
    if (!r.plan) {
      for (int k = 0; k < (problem.lot ? 16 : 13); ++k) out += "\t-";
      out += "\tno plan: " + r.why + (r.change.empty() ? "" : "; " + r.change) + "\n";
      continue;
    }
    const DesignedPlan& d = *r.plan;
    out += plan_counts(d.plan);
    out += "\t" + fixed(d.acceptance_at_aql * 100, 2) + "\t" + fixed(d.acceptance_at_ltpd * 100, 2) + "\t" +
           fixed(d.asn_at_aql, 2) + "\t" + fixed(d.asn_at_ltpd, 2) + "\t" + std::to_string(d.largest_sample);
    if (problem.lot) {
      const LotFigures lots = lot_figures(d.plan, *problem.lot, problem.aql, problem.major);
      for (const std::string& cell : aoql_cells(lots.aoql, 4, "")) out += "\t" + cell;
      out += "\t" + fixed(lots.ati, 2);
    }
    out += "\t\n";
  }
  return out;
}

}  // namespace lotvista::design
