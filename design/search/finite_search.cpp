/*
 * Each call builds its own FiniteSearch and runs it for one number of stages, so no best plan
 * carries over between families.
 */
#include "design/search/finite_search.h"

#include "design/search/finite_lot_search.h"

namespace lotvista::design {

FamilyResult search_finite_family(int stages, const DesignProblem& problem, const DesignLimits& limits,
                                  const Progress& progress, FiniteRuleCounts* counts) {
  FiniteSearch search(problem, limits, progress, counts);
  return search.run(stages);
}

}  // namespace lotvista::design
