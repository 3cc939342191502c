#include "design/inspection_report.h"

#include <algorithm>

#include "design/design_report.h"
#include "platform/format.h"
#include "report/plan_text.h"

namespace lotvista::design {
namespace {

// The figures of a plan in the order of the columns: ATI and acceptance at the
// average, acceptance at the LTPD (under the consumer's point only), the AOQL and
// where, the ASN at the average and the most units.
std::vector<std::string> cells(const InspectionProblem& problem, const InspectedPlan& plan, bool people) {
  const DesignedPlan& d = plan.scored;
  const std::string percent = people ? "%" : "";
  std::vector<std::string> out = {fixed(plan.ati, 2), fixed(d.acceptance_at_aql * 100, 2) + percent};
  if (problem.ltpd) out.push_back(fixed(d.acceptance_at_ltpd * 100, 2) + percent);
  for (const std::string& cell : aoql_cells(plan.aoql, people ? 2 : 4, percent)) out.push_back(cell);
  out.push_back(fixed(d.asn_at_aql, 2));
  out.push_back(std::to_string(d.largest_sample));
  return out;
}

}  // namespace

std::string inspection_report_for_people(const InspectionProblem& problem,
                                         const std::vector<InspectionResult>& results) {
  std::string out = "Plans of least total inspection for lots of " + std::to_string(problem.lot) +
                    " units at a process average of " + shortest_text(problem.average) + "%, with ";
  if (problem.ltpd)
    out += "lots at the LTPD of " + shortest_text(*problem.ltpd) + "% accepted with at most " +
           shortest_text(problem.beta) + "%";
  else
    out += "the AOQ nowhere above an AOQL of " + shortest_text(*problem.aoql) + "%";
  out += ";\n" + shortest_text(problem.major) + "% of the nonconforming units major, testing efficiency " +
         shortest_text(problem.efficiency) + "%.\n\n";
  std::size_t plan_width = 4;
  for (const InspectionResult& r : results)
    if (r.plan) plan_width = std::max(plan_width, plan_text(r.plan->scored.plan).size());
  std::vector<std::pair<std::string, std::size_t>> heads = {{"ATI at average", 14}, {"accepted there", 14}};
  if (problem.ltpd) heads.push_back({"at LTPD", 8});
  heads.insert(heads.end(), {{"AOQL", 6}, {"at", 6}, {"ASN at average", 14}, {"most units", 10}});
  out += padded("family", 13, false) + "  " + padded("plan", plan_width, false);
  for (const auto& [head, width] : heads) out += "  " + padded(head, width, true);
  out += "\n";
  for (const InspectionResult& r : results) {
    out += padded(family_name(r.stages), 13, false) + "  ";
    if (!r.plan) {
      out += "no plan: " + r.why + "\n";
      continue;
    }
    const std::vector<std::string> row = cells(problem, *r.plan, true);
    out += padded(plan_text(r.plan->scored.plan), plan_width, false);
    for (std::size_t k = 0; k < heads.size(); ++k) out += "  " + padded(row[k], heads[k].second, true);
    out += "\n";
  }
  return out;
}

std::string inspection_report_tab_separated(const InspectionProblem& problem,
                                            const std::vector<InspectionResult>& results) {
  std::string out = "stages\tn1\ta1\tr1\tn2\ta2\tr2\tn3\ta3\tati_at_average\taccepted_at_average\t";
  if (problem.ltpd) out += "accepted_at_ltpd\t";
  out += "aoql\taoql_quality\tasn_at_average\tlargest_sample\tnote\n";
  const int figures = problem.ltpd ? 7 : 6;
  for (const InspectionResult& r : results) {
    out += std::to_string(r.stages);
    if (!r.plan) {
      for (int k = 0; k < 8 + figures; ++k) out += "\t-";
      out += "\tno plan: " + r.why + "\n";
      continue;
    }
    out += plan_counts(r.plan->scored.plan);
    for (const std::string& cell : cells(problem, *r.plan, false)) out += "\t" + cell;
    out += "\t\n";
  }
  return out;
}

}  // namespace lotvista::design
