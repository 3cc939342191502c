// Binomial building blocks of the trinomial acceptance probability, in the
// logarithmic domain.
//
// A sample of n units with no major unit and exactly i minor units has the
// probability C(n, i) * p_minor^i * q^(n-i). The coefficient and both powers are
// added as logarithms and only their sum goes through exp(), so neither C(n, i)
// (about 10^1503 for n = 5000, i = 2500) nor a power is ever formed on its own.
//
// These are the reference definitions of every result: the fast evaluator in
// plan_evaluator.h must reproduce them bit for bit.
#pragma once

#include "records.h"

namespace lotvista {

// ln C(n, k); 0.0 when k <= 0 or k >= n.
double ln_binomial(Count n, Count k);

// The zero-major term T(n, i) from an already known ln C(n, i), for 0 <= i <= n.
double zero_major_term(double ln_coefficient, int n, int i, const UnitProbabilities& units);

// Probability of no major and exactly k minor units among n; 0.0 when k < 0 or k > n.
double prob_exactly(Count k, Count n, const UnitProbabilities& units);

// Probability of no major and at most c minor units among n; 0.0 when c < 0 or
// n < 0; a c above n counts as n.
double prob_at_most(Count c, Count n, const UnitProbabilities& units);

}  // namespace lotvista
