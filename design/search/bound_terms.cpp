/*
 * Extends a table of running binomial sums kept for each sample size, so a call for more counts
 * resumes after the last one made.
 */
#include "design/search/bound_terms.h"

#include <algorithm>
#include <cmath>

namespace lotvista::design {

// The logarithms are held by reference and must outlive this object; a sample size at or past
// their length throws in at_most_through.
BoundTerms::BoundTerms(const UnitProbabilities& units, const std::vector<double>& ln_integers)
    : ln_p_(units.ln_minor), ln_q_(units.ln_q), ln_integers_(ln_integers), sizes_(ln_integers.size()) {}

const double* BoundTerms::at_most_through(int n, int last) {
  Size& size = sizes_.at(static_cast<std::size_t>(n));
  std::vector<double>& at_most = size.at_most;
  for (int k = static_cast<int>(at_most.size()); k <= last; ++k) {
    // C(n, k) = C(n, k - 1) (n - k + 1) / k
    if (k > 0) size.ln_coefficient += ln_integers_[n - k + 1] - ln_integers_[k];
    const double term = std::exp(size.ln_coefficient + k * ln_p_ + (n - k) * ln_q_);
    // Rounding can carry the sum just above 1, so it is clamped.
    at_most.push_back(std::min(1.0, (k > 0 ? at_most.back() : 0.0) + term));
  }
  return at_most.data();
}

}  // namespace lotvista::design
