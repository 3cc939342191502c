// An independent reference for the tests: the probability of no major and exactly
// i minor units among n, C(n, i) p_minor^i q^(n - i), from lgamma rather than from
// the engine's tables.
#pragma once

#include <cmath>

namespace lotvista::testing {

inline double reference_exactly(int i, int n, double p_minor, double p_major) {
  if (i < 0 || i > n) return 0.0;
  const double q = 1.0 - p_minor - p_major;
  const double ln_c = std::lgamma(n + 1.0) - std::lgamma(i + 1.0) - std::lgamma(n - i + 1.0);
  return std::exp(ln_c + i * std::log(p_minor) + (n - i) * std::log(q));
}

}  // namespace lotvista::testing
