#include "design/search/likelihood_ratio.h"

#include <cmath>

namespace lotvista::design {
namespace {

// Walks the counts d = 0, 1, ... of n units up, accepting at `fill` until what
// it accepts there reaches `level`, with the share of the last count that just
// reaches it; returns what that test accepts at `other`.
double threshold_test(int n, double fill, double other, double level) {
  const double ln_fill = std::log(fill), ln_fill_q = std::log1p(-fill);
  const double ln_other = std::log(other), ln_other_q = std::log1p(-other);
  double accepted_fill = 0.0, accepted_other = 0.0;
  for (int d = 0; d <= n; ++d) {
    const double ln_c = std::lgamma(n + 1.0) - std::lgamma(d + 1.0) - std::lgamma(n - d + 1.0);
    const double tf = std::exp(ln_c + d * ln_fill + (n - d) * ln_fill_q);
    const double to = std::exp(ln_c + d * ln_other + (n - d) * ln_other_q);
    if (accepted_fill + tf >= level) return accepted_other + (tf > 0 ? (level - accepted_fill) / tf : 0.0) * to;
    accepted_fill += tf;
    accepted_other += to;
  }
  return accepted_other;
}

}  // namespace

double most_accepted_by_any_test(int n, double good, double bad, double level) {
  if (bad >= 1.0) return 1.0;
  return threshold_test(n, bad, good, level);
}

double least_accepted_by_any_test(int n, double good, double bad, double level) {
  if (bad >= 1.0) return 0.0;
  return threshold_test(n, good, bad, level);
}

}  // namespace lotvista::design
