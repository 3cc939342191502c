// A sum the plan search forms often, in a faster order than the engine's: four
// running sums at once. Each product is the same double as the engine's; only
// the order of the additions differs, so the search judges it only beyond the
// error that allows (PlanScorer::FAST_SUM_ERROR).
#pragma once

#include <algorithm>

namespace lotvista::design {

// The sum over first <= i <= last of x[i] * at_most[min(total - i, cap)], where
// at_most holds the clamped running sums of one sample's terms up to cap (the
// sample's size, or a count past which its terms are negligible) and
// total - last >= 0.
inline double capped_convolution(const double* x, const double* at_most, int first, int last, int total,
                                 int cap) {
  // Counts up to total - cap leave the whole sample as allowance.
  const int whole = std::min(last, total - cap);
  double sums[4] = {0.0, 0.0, 0.0, 0.0};
  int i = first;
  for (; i <= whole; ++i) sums[0] += x[i] * at_most[cap];
  const double* reversed = at_most + total;  // at_most[total - i]
  for (; i + 3 <= last; i += 4) {
    sums[0] += x[i] * reversed[-i];
    sums[1] += x[i + 1] * reversed[-i - 1];
    sums[2] += x[i + 2] * reversed[-i - 2];
    sums[3] += x[i + 3] * reversed[-i - 3];
  }
  for (; i <= last; ++i) sums[0] += x[i] * reversed[-i];
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

}  // namespace lotvista::design
