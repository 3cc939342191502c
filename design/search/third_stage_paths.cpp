#include "design/search/third_stage_paths.h"

#include <algorithm>

#include "design/search/fast_sums.h"
#include "engine/stage_sums.h"

namespace lotvista::design {

ThirdStagePaths::ThirdStagePaths(SampleTerms& terms, int a1, int r1, int highest)
    : terms_(terms), a1_(a1), r1_(r1), highest_(highest) {}

void ThirdStagePaths::extend_to(int last) const {
  last = std::min(last, highest_);
  if (last < static_cast<int>(reach_.size())) return;
  const int n = terms_.size();
  const int low = std::max(a1_ + 1, 0);
  const int high = std::min(r1_ - 1, n);
  const double* t = terms_.terms_through(std::min(n, last));
  double running = reached_.empty() ? 0.0 : reached_.back();
  for (int s = static_cast<int>(reach_.size()); s <= last; ++s) {
    double w = 0.0;
    for (int d1 = std::max(low, s - n); d1 <= std::min(high, s); ++d1) w += t[d1] * t[s - d1];
    reach_.push_back(w);
    running += w;
    reached_.push_back(running);
  }
}

void ThirdStagePaths::widen() {
  const int n = terms_.size();
  const int d1 = r1_++;
  const int last = static_cast<int>(reach_.size()) - 1;
  if (d1 > n || d1 > last) return;  // no sum made so far has the new count
  const double* t = terms_.terms_through(std::min(n, last));
  // The new count is the largest of every sum over d1, so it comes last, as it
  // would in a fresh sum.
  for (int s = d1; s <= std::min(last, d1 + n); ++s) reach_[s] += t[d1] * t[s - d1];
  // The running sums change from d1 on.
  double running = d1 > 0 ? reached_[d1 - 1] : 0.0;
  for (int s = d1; s <= last; ++s) reached_[s] = running += reach_[s];
}

double ThirdStagePaths::accepted_by_stage_two(int a2) const {
  return two_stage_sum(a2, a1_, r1_, terms_, terms_);
}

double ThirdStagePaths::fast_accepted_by_stage_two(int a2) const {
  const double first = first_accepted();
  if (a2 <= a1_) return first;
  extend_to(a2);
  return first + reached_[std::min<int>(a2, static_cast<int>(reached_.size()) - 1)];
}

double ThirdStagePaths::third_sample_chance(int a2, int r2) const {
  extend_to(r2 - 1);
  const int last = std::min<int>(r2 - 1, static_cast<int>(reach_.size()) - 1);
  if (last <= a2) return 0.0;
  return reached_[last] - (a2 >= 0 ? reached_[a2] : 0.0);
}

// The ratio of neighbouring terms, (n - k) p_minor / ((k + 1) p_conforming),
// falls as k grows: once a term is at most half the one before, every later one
// is too, and all of them add up to at most that term.
int ThirdStagePaths::settled() const {
  if (settled_ >= 0) return settled_;
  const int n = terms_.size();
  settled_ = n;
  for (int k = 1; k <= n; ++k) {
    const double* t = terms_.terms_through(k);
    if (t[k - 1] > 0 && t[k] <= t[k - 1] / 2 && t[k] <= 0x1p-60) {
      settled_ = k;
      break;
    }
  }
  return settled_;
}

double ThirdStagePaths::acceptance(double by_two, int a2, int r2, int a3) const {
  extend_to(r2 - 1);
  const int last = std::min<int>(r2 - 1, static_cast<int>(reach_.size()) - 1);
  double sum = by_two;
  const int first = std::max(a2 + 1, 0);
  if (last < first) return sum;
  const int cap = settled();
  const double* at_most = terms_.at_most_through(std::min(a3 - first, cap));
  return sum + capped_convolution(reach_.data(), at_most, first, last, a3, cap);
}

}  // namespace lotvista::design
