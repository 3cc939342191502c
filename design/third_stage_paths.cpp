/*
 * Computes three-stage acceptance from two tables built once. The constructor convolves the terms
 * of the first two samples into w(s) and its running sums, and the queries combine these for each
 * a2, r2 and a3. The caller passes the stage 2 acceptance to acceptance() as by_two.
 */
#include "design/third_stage_paths.h"

#include <algorithm>

#include "engine/stage_sums.h"

namespace lotvista::design {

ThirdStagePaths::ThirdStagePaths(SampleTerms& terms, int a1, int r1, int highest)
    : terms_(terms), a1_(a1), r1_(r1), reach_(static_cast<std::size_t>(highest) + 1, 0.0),
      reached_(reach_.size(), 0.0) {
  const int n = terms.size();
  const int low = std::max(a1 + 1, 0);
  const int high = std::min(r1 - 1, n);
  const double* t = terms.terms_through(n);
  double running = 0.0;
  for (int s = 0; s <= highest; ++s) {
    double w = 0.0;
    // Both d1 and s - d1 must stay within 0 to n: with n = 50, a1 = 0, r1 = 3 and s = 52, only d1
    // = 2 is left.
    for (int d1 = std::max(low, s - n); d1 <= std::min(high, s); ++d1) w += t[d1] * t[s - d1];
    reach_[s] = w;
    running += w;
    reached_[s] = running;
  }
}

double ThirdStagePaths::accepted_by_stage_two(int a2) const { return two_stage_sum(a2, a1_, r1_, terms_, terms_); }

double ThirdStagePaths::third_sample_chance(int a2, int r2) const {
  const int last = std::min<int>(r2 - 1, static_cast<int>(reach_.size()) - 1);
  if (last <= a2) return 0.0;
  return reached_[last] - (a2 >= 0 ? reached_[a2] : 0.0);
}

double ThirdStagePaths::acceptance(double by_two, int a2, int r2, int a3) const {
  const int n = terms_.size();
  const int last = std::min<int>(r2 - 1, static_cast<int>(reach_.size()) - 1);
  double sum = by_two;
  const int first = std::max(a2 + 1, 0);
  if (last < first) return sum;
  const double* at_most = terms_.at_most_through(std::min(a3 - first, n));
  // The index is largest at s = first, so the table fetched above covers every step; a3 must be at
  // least last to keep it from going negative.
  for (int s = first; s <= last; ++s) sum += reach_[s] * at_most[std::min(a3 - s, n)];
  return sum;
}

}  // namespace lotvista::design
