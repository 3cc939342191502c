// Binomial sums for the likelihood-ratio bounds of the plan search, at one
// incoming quality without majors: P(at most k of n) for many sample sizes and
// counts. They are not the engine's doubles. Each term is exp(ln C(n, k) +
// k ln p + (n - k) ln q) as the engine's, but the coefficient is carried from
// the last count (one addition a count, where the engine sums k of them
// afresh). Both err from the exact logarithm by the rounding of at most 10,000
// additions of numbers below 7,000, under 1e-8 for samples of up to 10,000
// units: every term and so every sum is within a relative 2e-8 of the
// engine's, far inside the margin the bounds are compared with (1e-5).
#pragma once

#include <vector>

#include "engine/unit_probabilities.h"

namespace lotvista::design {

// The most by which, as a share of it, a sum of BoundTerms may differ from the
// engine's for the same sample and count (samples of up to 10,000 units).
constexpr double BOUND_SUM_ERROR = 2e-8;
// And where terms fall below the smallest normal double, where their relative
// error is not bounded, by at most this more (10,000 terms each rounded to a
// multiple of 2^-1074).
constexpr double BOUND_SUM_FLOOR = 1e-300;

class BoundTerms {
 public:
  // ln_integers must hold ln j up to the largest sample size asked for.
  BoundTerms(const UnitProbabilities& units, const std::vector<double>& ln_integers);

  // P(at most k of n) for 0 <= k <= last <= n, computed up to last; valid until
  // the next call for the same n.
  const double* at_most_through(int n, int last);

 private:
  struct Size {
    std::vector<double> at_most;
    double ln_coefficient = 0.0;  // ln C(n, k) of the last count made
  };
  double ln_p_, ln_q_;
  const std::vector<double>& ln_integers_;
  std::vector<Size> sizes_;
};

}  // namespace lotvista::design
