// Acceptance probability of two- and three-stage trinomial plans.
//
// A major unit in any sample rejects the lot at once; minor units are counted
// cumulatively from the start of stage 1 and compared after every stage:
//   stage 1:                accept d <= a1, reject d >= r1, otherwise stage 2
//   stage 2 (two stages):   accept d <= a2, reject d >  a2
//   stage 2 (three stages): accept d <= a2, reject d >= r2, otherwise stage 3
//   stage 3:                accept d <= a3, reject d >  a3
// Every sum is formed from prob_exactly and prob_at_most in ascending order of the
// count; counts outside a sample give zero terms, so no plan relation is checked.
#pragma once

#include "records.h"

namespace lotvista {

// P<=(first_accept; first_size)
//   + sum over first_accept < i < first_reject of P=(i; first_size) * P<=(second_accept - i; second_size),
// clamped to [0, 1]. Also the last two stages of a three-stage plan.
double accept_two_stage(Count second_accept, Count second_size, Count first_accept, Count first_reject,
                        Count first_size, const UnitProbabilities& units);

// P<=(a1; n1) + sum over a1 < i < r1 of P=(i; n1) * accept_two_stage(a3 - i, n3, a2 - i, r2 - i, n2),
// clamped to [0, 1].
double accept_three_stage(const SamplingPlan& plan, const UnitProbabilities& units);

}  // namespace lotvista
