/*
 * Judges one plan per call: a pass over the grid, then halving of the intervals it leaves open,
 * with only the last failing grid index carried over between calls.
 */
#include "design/search/aoq_check.h"

#include <utility>

namespace lotvista::design {

AoqCheck::AoqCheck(std::vector<double> grid, double limit) : grid_(std::move(grid)), limit_(limit) {}

bool AoqCheck::within(const std::function<double(std::size_t)>& h_at_grid,
                      const std::function<double(double)>& h_between, const std::function<void()>& settled) {
  constexpr double UNKNOWN = -1.0, SETTLED = -2.0;
  const std::size_t size = grid_.size();
  std::vector<double> h(size, UNKNOWN);
  const auto passes = [&](std::size_t k) {
    h[k] = h_at_grid(k);
    return grid_[k] * h[k] <= limit_;
  };
  // A failure here costs one evaluation; a pass leaves h stored, so the loop below does not ask
  // for it again.
  if (witness_ < size && !passes(witness_)) return false;
  double bound = 1.0;  // h of the last point evaluated before k (h is at most 1)
  for (std::size_t k = 0; k < size; ++k) {
    if (h[k] == UNKNOWN && grid_[k] * bound <= limit_ - SKIP_MARGIN &&
        (k + 1 == size || grid_[k + 1] * bound <= limit_ + TOLERANCE - SKIP_MARGIN)) {
      h[k] = SETTLED;
      if (settled) settled();
      continue;
    }
    if (h[k] == UNKNOWN && !passes(k)) {
      witness_ = k;
      return false;
    }
    bound = h[k];
  }
  struct Interval {
    double a, b, ha;
  };
  std::vector<Interval> open;
  // A settled point holds no usable h, and the test that settled it already cleared the interval
  // after it.
  for (std::size_t k = 0; k + 1 < size; ++k)
    if (h[k] != SETTLED && grid_[k + 1] * h[k] > limit_ + TOLERANCE) open.push_back({grid_[k], grid_[k + 1], h[k]});
  while (!open.empty()) {
    const Interval top = open.back();
    open.pop_back();
    if (top.b * top.ha <= limit_ + TOLERANCE || top.b - top.a < NARROWEST) continue;
    const double middle = (top.a + top.b) / 2, hm = h_between(middle);
    if (middle * hm > limit_) return false;
    // With limit 1 and h 0.255 at both 2 and 3, [2, 4] gives 1.02 and splits; [3, 4] splits again,
    // while [2, 3], at 0.765, is dropped.
    open.push_back({middle, top.b, hm});
    open.push_back({top.a, middle, top.ha});
  }
  return true;
}

}  // namespace lotvista::design
