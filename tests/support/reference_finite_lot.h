// An independent reference for the isolated lot: binomial coefficients in long
// double from lgammal, and the textbook one-stage OC of a lot sampled without
// replacement (every nonconforming unit found, none major).
#pragma once

#include <cmath>

namespace lotvista::testing {

inline long double choose(long long n, long long k) {
  if (k < 0 || k > n) return 0.0L;
  return std::exp(std::lgamma(n + 1.0L) - std::lgamma(k + 1.0L) - std::lgamma(n - k + 1.0L));
}

// P(at most `accept` of the `sample` units drawn from `lot` are among its `defectives`).
inline long double one_stage_lot_acceptance(long long lot, long long defectives, long long sample, long long accept) {
  long double accepted = 0.0L;
  for (long long x = 0; x <= accept; ++x)
    accepted += choose(defectives, x) * choose(lot - defectives, sample - x) / choose(lot, sample);
  return accepted;
}

// That acceptance as a yield in percent at a percentage of the lot's units, on
// the straight line between the whole counts below and above it.
inline double one_stage_lot_yield(long long lot, long long sample, long long accept, double percentage) {
  const double count = percentage / 100 * static_cast<double>(lot);
  const long long below = static_cast<long long>(std::floor(count));
  const double low = static_cast<double>(one_stage_lot_acceptance(lot, below, sample, accept));
  if (below == lot) return low * 100;
  const double high = static_cast<double>(one_stage_lot_acceptance(lot, below + 1, sample, accept));
  return (low + (count - static_cast<double>(below)) * (high - low)) * 100;
}

}  // namespace lotvista::testing
