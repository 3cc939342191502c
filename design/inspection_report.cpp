#include "design/inspection_report.h"

#include "design/design_report.h"
#include "engine/plan_rules.h"
#include "platform/format.h"

namespace lotvista::design {
namespace {

// The figures of a plan in the order of the columns: ATI and acceptance at the
// average, acceptance at the LTPD (under the consumer's point only), the AOQL and
// where, the ASN at the average and the most units.
std::vector<std::string> cells(const InspectionProblem& problem, const InspectedPlan& plan, bool people) {
  const DesignedPlan& d = plan.scored;
  const std::string percent = people ? "%" : "";
  // Acceptance is held as a fraction and shown in percent: 0.95 gives 95.00% for people and 95.00
  // for programs.
  std::vector<std::string> out = {fixed(plan.ati, 2), fixed(d.acceptance_at_aql * 100, 2) + percent};
  if (problem.ltpd) out.push_back(fixed(d.acceptance_at_ltpd * 100, 2) + percent);
  for (const std::string& cell : aoql_cells(plan.aoql, people ? 2 : 4, percent)) out.push_back(cell);
  out.push_back(fixed(d.asn_at_aql, 2));
  out.push_back(std::to_string(d.largest_sample));
  return out;
}

std::vector<ReportLine> lines(const InspectionProblem& problem, const std::vector<InspectionResult>& results,
                              bool people) {
  std::vector<ReportLine> out;
  for (const InspectionResult& r : results) {
    ReportLine line{r.stages, nullptr, {}, r.why, r.change, ""};
    if (r.plan) {
      line.plan = &r.plan->scored.plan;
      line.cells = cells(problem, *r.plan, people);
      line.note = console_change(r.plan->scored.plan, problem.efficiency);
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace

namespace {

// The columns in the order of their cells: the table shows the ATI and the
// acceptance at the average and the AOQL.
std::vector<Column> columns(const InspectionProblem& problem) {
  // Where a large plan makes the table too wide, the acceptance gives way first,
  // then the AOQL; the ATI stays.
  std::vector<Column> out = {{"ati_at_average", false}, {"accepted_at_average", false, 2}};
  if (problem.ltpd) out.push_back({"accepted_at_ltpd", true});
  out.insert(out.end(),
             {{"aoql", false, 1}, {"aoql_quality", true}, {"asn_at_average", true}, {"largest_sample", true}});
  return out;
}

}  // namespace

std::string inspection_report_for_people(const InspectionProblem& problem,
                                         const std::vector<InspectionResult>& results, bool wide) {
  std::string out = "Plans of least total inspection for lots of " + std::to_string(problem.lot) +
                    " units at a process average of " + shortest_text(problem.average) + "%, with ";
  if (problem.ltpd)
    out += "lots at the LTPD of " + shortest_text(*problem.ltpd) + "% accepted with at most " +
           shortest_text(problem.beta) + "%";
  else
    out += "the AOQ nowhere above an AOQL of " + shortest_text(*problem.aoql) + "%";
  out += "; " + shortest_text(problem.major) + "% of the nonconforming units major, testing efficiency " +
         shortest_text(problem.efficiency) + "%.";
  return wrapped_text(out, 0) + "\n" + aligned_table(columns(problem), lines(problem, results, true), wide);
}

std::string inspection_report_tab_separated(const InspectionProblem& problem,
                                            const std::vector<InspectionResult>& results) {
  return tab_separated_table(columns(problem), lines(problem, results, false));
}

}  // namespace lotvista::design
