/*
 * Makes the terms of a sample size on first request and starts them at this quality's unit
 * probabilities. Later requests get the same object until forget() drops them all.
 */
#include "design/search/quality_terms.h"

#include <cmath>

namespace lotvista::design {

QualityTerms::QualityTerms(const ShareUnits& share, int largest, const std::vector<double>& ln_integers)
    : share_(share), ln_integers_(ln_integers), terms_(static_cast<std::size_t>(largest) + 1) {}

SampleTerms& QualityTerms::of(int n) {
  std::unique_ptr<SampleTerms>& terms = terms_.at(static_cast<std::size_t>(n));
  if (!terms) {
    terms = std::make_unique<SampleTerms>(n, ln_integers_);
    terms->start_evaluation(share_.units);
    room_ += static_cast<std::size_t>(n) + 1;
  }
  return *terms;
}

void QualityTerms::forget() {
  for (std::unique_ptr<SampleTerms>& terms : terms_) terms.reset();
  room_ = 0;
}

// Computes (1 - p_major)^n; log1p keeps the digits of a tiny p_major that 1 - p_major would round
// away.
double QualityTerms::no_major(int n) const { return std::exp(n * std::log1p(-share_.units.p_major)); }

}  // namespace lotvista::design
