#include "engine/plan_evaluator.h"

#include <algorithm>
#include <cmath>

#include "engine/binomial.h"
#include "engine/multi_stage.h"
#include "engine/probability_clamp.h"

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
  if (plan_.stages == 2) return two_stage(plan_.a2, plan_.a1, plan_.r1, first_, second_);
  return three_stage();
}

double PlanEvaluator::accept(const ShareUnits& share) {
  switch (share.outcome) {
    case ShareOutcome::always_accepted:
      return 1.0;
    case ShareOutcome::never_accepted:
      return 0.0;
    case ShareOutcome::evaluate:
      break;
  }
  return accept(share.units);
}

// accept_two_stage. Counts below 0 or above the first sample, counts that leave
// the second stage a negative allowance, and a second sample of negative size give
// terms of +0.0 and are skipped.
double PlanEvaluator::two_stage(int second_accept, int first_accept, int first_reject, SampleTerms& first,
                                SampleTerms& second) const {
  double sum = first.at_most(first_accept);
  const int lowest = std::max(first_accept + 1, 0);
  const int highest = std::min({first_reject - 1, first.size(), second_accept});
  const int n2 = second.size();
  if (lowest > highest || n2 < 0) return clamp_probability(sum);  // only zero terms remain
  const double* e = first.terms_through(highest);
  const double* b = second.at_most_through(std::min(second_accept - lowest, n2));
  for (int i = lowest; i <= highest; ++i) {
    const int allowance = second_accept - i;  // 0 <= allowance; above n2 counts as n2
    sum = e[i] * b[allowance < n2 ? allowance : n2] + sum;
  }
  return clamp_probability(sum);
}

// accept_three_stage. Beyond the larger of a2 and a3 the last two stages can
// accept nothing, so their probability is exactly 0.0 and the term is skipped too.
double PlanEvaluator::three_stage() {
  const SamplingPlan& p = plan_;
  double sum = first_.at_most(p.a1);
  const int lowest = std::max(p.a1 + 1, 0);
  const int highest = std::min({p.r1 - 1, first_.size(), std::max<int>(p.a2, p.a3)});
  for (int i = lowest; i <= highest; ++i) {
    const double w = two_stage(p.a3 - i, p.a2 - i, p.r2 - i, second_, third_);
    const double e = first_.exactly(i);
    sum = e * w + sum;
  }
  return clamp_probability(sum);
}

}  // namespace lotvista
