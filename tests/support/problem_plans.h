// Every plan of a family that a search of a stream of lots may give for a
// requirement (design/search/plan_search.h) within small limits: the family's
// plans of for_each_family_plan that fit the lot, with n2 = n1 for equal
// stages, at the requirement's efficiency.
#pragma once

#include "analysis/plan_analysis.h"
#include "design/search/plan_search.h"
#include "tests/support/family_plans.h"

namespace lotvista::testing {

template <class Visit>
void for_each_problem_plan(int stages, const design::DesignProblem& p, const design::DesignLimits& limits,
                           const Visit& visit) {
  for_each_family_plan(stages, limits.max_sample, limits.max_accept, [&](SamplingPlan plan) {
    if (p.lot && analysis::largest_sample(plan) > *p.lot) return;
    if (p.equal_stages && stages == 2 && plan.n2 != plan.n1) return;
    plan.efficiency = p.efficiency / 100;
    visit(plan);
  });
}

}  // namespace lotvista::testing
