/*
 * Entry points that reject a bad problem, family or limit by throwing before any search state is
 * built, then run one search for the requested number of stages. The uncounted form forwards to
 * the counted one with null counts, so both take the same checks.
 */
#include "design/search/least_inspection.h"

#include <stdexcept>

#include "design/search/inspection_rules.h"
#include "design/search/inspection_search.h"

namespace lotvista::design {

void check_inspection_problem(const InspectionProblem& p) {
  // False for NaN, so a NaN major or efficiency is rejected too.
  const auto within = [](double value, double low, double high) { return value >= low && value <= high; };
  // The inequality of the two flags refuses both limits as well as neither. Beta is tested only
  // beside an LTPD: with an AOQL, beta = 0 passes.
  const bool limit_ok = p.ltpd.has_value() != p.aoql.has_value() &&
                        (!p.ltpd || (*p.ltpd > p.average && *p.ltpd < 100 && p.beta > 0 && p.beta < 100)) &&
                        (!p.aoql || (*p.aoql > 0 && *p.aoql < 100 && p.efficiency == 100));
  if (!(p.average > 0 && p.average < 100) || p.lot < 2 || !limit_ok || !within(p.major, 0, 100) ||
      !within(p.efficiency, 10, 100))
    throw std::invalid_argument("a least-inspection requirement outside its range");
}

InspectionResult least_inspection(int stages, const InspectionProblem& problem, const DesignLimits& limits,
                                  const Progress& progress) {
  return least_inspection_counted(stages, problem, limits, nullptr, progress);
}

InspectionResult least_inspection_counted(int stages, const InspectionProblem& problem, const DesignLimits& limits,
                                          InspectionRuleCounts* counts, const Progress& progress) {
  check_inspection_problem(problem);
  if (stages < 1 || stages > 3 || limits.max_sample < 2 || limits.max_sample > MAX_SAMPLE_SIZE ||
      limits.max_accept < 0 || limits.max_accept > MAX_ACCEPT_NUMBER)
    throw std::invalid_argument("least_inspection: a family or limit the dialog does not have");
  // Built afresh per call, since the best plan and remembered n2 values belong to one problem and
  // family; it keeps only a reference to progress.
  InspectionSearch search(problem, limits, counts, progress);
  return search.run(stages);
}

}  // namespace lotvista::design
