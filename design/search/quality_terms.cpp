#include "design/search/quality_terms.h"

#include <cmath>
#include <stdexcept>

namespace lotvista::design {

QualityTerms::QualityTerms(const ShareUnits& share, int largest, const std::vector<double>& ln_integers)
    : share_(share), largest_(largest), ln_integers_(ln_integers) {}

// The sizes grow as they are asked for: a search may keep the terms of
// thousands of qualities, each for a few sizes.
SampleTerms& QualityTerms::of(int n) {
  if (n < 0 || n > largest_) throw std::out_of_range("a sample size past the largest");
  if (static_cast<std::size_t>(n) >= terms_.size()) {
    room_ += static_cast<std::size_t>(n) + 1 - terms_.size();
    terms_.resize(static_cast<std::size_t>(n) + 1);
  }
  std::unique_ptr<SampleTerms>& terms = terms_[static_cast<std::size_t>(n)];
  if (!terms) {
    terms = std::make_unique<SampleTerms>(n, ln_integers_);
    terms->start_evaluation(share_.units);
    room_ += static_cast<std::size_t>(n) + 1;
  }
  return *terms;
}

void QualityTerms::forget() {
  terms_.clear();
  terms_.shrink_to_fit();
  room_ = 0;
}

double QualityTerms::with_majors(int n) const { return std::exp(n * std::log1p(-share_.units.p_major)); }

}  // namespace lotvista::design
