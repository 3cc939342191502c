#include "engine/plan_evaluator.h"

#include <algorithm>
#include <cmath>

#include "engine/binomial.h"
#include "engine/multi_stage.h"
#include "engine/stage_sums.h"

namespace lotvista {
namespace {

// The literal operations compute counts such as a2 - i in 16 bits. With accept
// numbers of at least -1 and r2 of at least -1 none of those differences leaves the
// 16-bit range, so a count below zero really is below zero and its term is zero.
// Every plan the dialog produces satisfies this; any other plan is evaluated by the
// literal operations themselves.
bool counts_stay_in_range(const SamplingPlan& plan) {
  switch (plan.stages) {
    case 1:
      return true;
    case 2:
      return plan.a1 >= -1 && plan.a2 >= -1;
    default:
      return plan.a1 >= -1 && plan.a2 >= -1 && plan.a3 >= -1 && plan.r2 >= -1;
  }
}

}  // namespace

PlanEvaluator::PlanEvaluator(const SamplingPlan& plan)
    : plan_(plan),
      counts_stay_in_range_(counts_stay_in_range(plan)),
      ln_integers_(ln_of_integers_up_to(std::max({plan.n1, plan.n2, plan.n3}))),
      first_(plan.n1, ln_integers_),
      second_(plan.n2, ln_integers_),
      third_(plan.n3, ln_integers_) {}

double PlanEvaluator::accept(const UnitProbabilities& units) {
  if (!counts_stay_in_range_) {
    if (plan_.stages == 1) return prob_at_most(plan_.a1, plan_.n1, units);
    if (plan_.stages == 2) return accept_two_stage(plan_.a2, plan_.n2, plan_.a1, plan_.r1, plan_.n1, units);
    return accept_three_stage(plan_, units);
  }
  first_.start_evaluation(units);
  second_.start_evaluation(units);
  third_.start_evaluation(units);
  if (plan_.stages == 1) return first_.at_most(plan_.a1);
  if (plan_.stages == 2) return two_stage_sum(plan_.a2, plan_.a1, plan_.r1, first_, second_);
  return three_stage_sum(plan_, first_, second_, third_);
}

double PlanEvaluator::accept(const ShareUnits& share) {
  if (const std::optional<double> settled = settled_acceptance(share)) return *settled;
  return accept(share.units);
}

}  // namespace lotvista
