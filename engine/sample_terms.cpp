#include "engine/sample_terms.h"

#include <algorithm>
#include <cmath>

#include "engine/binomial.h"
#include "engine/probability_clamp.h"

namespace lotvista {

std::vector<double> ln_of_integers_up_to(int largest) {
  std::vector<double> ln(static_cast<std::size_t>(std::max(largest, 0)) + 1, 0.0);
  for (int j = 1; j <= largest; ++j) ln[j] = std::log(static_cast<double>(j));
  return ln;
}

// The arrays grow as counts are reached, not to the whole sample at once: a
// search keeps the terms of thousands of sizes and reaches few counts of most.
SampleTerms::SampleTerms(int n, const std::vector<double>& ln_integers) : n_(n), ln_integers_(ln_integers) {}

void SampleTerms::start_evaluation(const UnitProbabilities& units) {
  units_ = &units;
  settled_ = false;
  term_.clear();
  running_sum_.clear();
  at_most_.clear();
}

double SampleTerms::exactly(int k) {
  if (k < 0 || k > n_) return 0.0;
  extend_to(k);
  return term_[k];
}

// Past the mode each term is at most half the one before once one is, so once a
// term is below half a unit in the last place of the running sum, no later term
// changes it: every larger count has that sum, and the terms need not be made.
double SampleTerms::at_most(int c) {
  if (c < 0 || n_ < 0) return 0.0;
  const int last = std::min(c, n_);
  for (int k = static_cast<int>(term_.size()); k <= last && !settled_; ++k) {
    extend_to(k);
    const double t = term_[k], before = k > 0 ? running_sum_[k - 1] : 0.0;
    settled_ = k > 0 && term_[k - 1] > 0 && t <= term_[k - 1] / 2 && t < before * 0x1p-54;
  }
  return at_most_[std::min(last, static_cast<int>(at_most_.size()) - 1)];
}

const double* SampleTerms::terms_through(int last) {
  extend_to(last);
  return term_.data();
}

const double* SampleTerms::at_most_through(int last) {
  extend_to(last);
  return at_most_.data();
}

void SampleTerms::extend_to(int k) {
  for (int i = static_cast<int>(term_.size()); i <= k; ++i) {
    const double t = zero_major_term(coefficient(i), n_, i, *units_);
    const double before = i == 0 ? 0.0 : running_sum_.back();
    term_.push_back(t);
    running_sum_.push_back(t + before);
    at_most_.push_back(clamp_probability(running_sum_.back()));
  }
}

// ln_binomial(n, k) from the table of logarithms, in ln_binomial's order of
// operations. For k above n / 2 the literal operation sums exactly the terms of
// n - k, which is already known.
double SampleTerms::coefficient(int k) {
  while (static_cast<int>(ln_coefficient_.size()) <= k) {
    const int next = static_cast<int>(ln_coefficient_.size());
    double value = 0.0;
    if (next > 0 && next < n_) {
      if (n_ - next < next) {
        value = ln_coefficient_[n_ - next];
      } else {
        for (int i = 0; i < next; ++i) value = (ln_integers_[n_ - i] - ln_integers_[next - i]) + value;
      }
    }
    ln_coefficient_.push_back(value);
  }
  return ln_coefficient_[k];
}

}  // namespace lotvista
