/*
 * Checks a design requirement and hands it to the search that answers it: a finite problem goes to
 * search_finite_family, any other to AsnSearch by way of search_process_family. least_alpha_step
 * runs a single AsnSearch, set up with the largest risk of its range. The entry points that take a
 * family check their arguments before they build a search, so a bad requirement ends in an
 * exception, not in a search.
 */
#include "design/search/plan_search.h"

#include <stdexcept>

#include "design/search/asn_rules.h"
#include "design/search/asn_search.h"
#include "design/search/finite_search.h"

namespace lotvista::design {

void check_design_problem(const DesignProblem& p) {
  // Outside these the bounds would take the logarithm of zero or less, or turn a
  // NaN into a count. Each test is false for a NaN.
  const auto within = [](double value, double low, double high) { return value >= low && value <= high; };
  // The negations turn a NaN's false into a throw; the lot is an integer and needs none.
  if (!(p.aql > 0 && p.aql < p.ltpd && p.ltpd < 100) || !(p.alpha > 0 && p.alpha < 100) ||
      (p.lot && *p.lot < 2) || (p.finite && !p.lot) || !(p.beta > 0 && p.beta < 100) || !within(p.major, 0, 100) ||
      !within(p.efficiency, 10, 100))
    throw std::invalid_argument("a design requirement outside its range");
}

namespace {

void check_family(int stages, const DesignProblem& problem, const DesignLimits& limits) {
  check_design_problem(problem);
  if (stages < 1 || stages > 3 || limits.max_sample < 2 || limits.max_sample > MAX_SAMPLE_SIZE ||
      limits.max_accept < 0 || limits.max_accept > MAX_ACCEPT_NUMBER)
    throw std::invalid_argument("search_family: a family or limit the dialog does not have");
}

}  // namespace

FamilyResult search_family(int stages, const DesignProblem& problem, const DesignLimits& limits,
                           const Progress& progress) {
  check_family(stages, problem, limits);
  if (problem.finite) return search_finite_family(stages, problem, limits, progress);
  return search_process_family(stages, problem, limits, progress);
}

std::optional<long> least_alpha_step(int stages, const DesignProblem& problem, long from, long to,
                                     double per_percent, const DesignLimits& limits, const Progress& progress) {
  // The checks and the search see this copy, with the risk of the last step: to = 500 at 100 steps
  // per percent is 5 percent. The caller's alpha is not judged.
  DesignProblem loosest = problem;
  loosest.alpha = static_cast<double>(to) / per_percent;
  check_family(stages, loosest, limits);
  if (problem.finite || from < 1 || from > to)
    throw std::invalid_argument("least_alpha_step: a lot of its own, or no steps");
  AsnSearch search(loosest, limits, progress, nullptr);
  return search.least_alpha_step(stages, from, to, per_percent);
}

FamilyResult search_process_family(int stages, const DesignProblem& problem, const DesignLimits& limits,
                                   const Progress& progress, AsnRuleCounts* counts) {
  // Checked here as well, because a caller that wants rule counts enters without passing through
  // search_family.
  check_family(stages, problem, limits);
  AsnSearch search(problem, limits, progress, counts);
  return search.run(stages);
}

}  // namespace lotvista::design
