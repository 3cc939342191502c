/*
 * Sums acceptance over the minor counts that leave the first sample undecided. Each count i
 * contributes its probability times the chance that the remaining stages accept with their limits
 * lowered by i, and the three-stage sum leaves those remaining stages to accept_two_stage. Neither
 * function reads plan.stages, so the choice between them lies with the caller.
 */
#include "engine/multi_stage.h"

#include "engine/binomial.h"
#include "engine/probability_clamp.h"

namespace lotvista {

double accept_two_stage(Count second_accept, Count second_size, Count first_accept, Count first_reject,
                        Count first_size, const UnitProbabilities& units) {
  double sum = prob_at_most(first_accept, first_size, units);
  for (int i = first_accept + 1; i < first_reject; ++i) {
    const double b = prob_at_most(wrap_count(second_accept - i), second_size, units);
    const double e = prob_exactly(wrap_count(i), first_size, units);
    sum = e * b + sum;
  }
  return clamp_probability(sum);
}

double accept_three_stage(const SamplingPlan& plan, const UnitProbabilities& units) {
  double sum = prob_at_most(plan.a1, plan.n1, units);
  for (int i = plan.a1 + 1; i < plan.r1; ++i) {
    // With a2 = 1, r2 = 4 and a3 = 4, a count of i = 2 leaves the limits -1, 2 and 2, so stage two
    // cannot accept at once.
    const double w = accept_two_stage(wrap_count(plan.a3 - i), plan.n3, wrap_count(plan.a2 - i),
                                      wrap_count(plan.r2 - i), plan.n2, units);
    const double e = prob_exactly(wrap_count(i), plan.n1, units);
    sum = e * w + sum;
  }
  return clamp_probability(sum);
}

}  // namespace lotvista
