// The check that a plan's AOQ p h(p) (at full efficiency) stays at most an
// AOQL at every quality, for the least-inspection search, which makes it for
// many plans in turn: h comes from the caller, at the points of a fixed grid
// and at the qualities between them.
//
// First on the grid, starting where the last plan failed, then between the
// grid's points by the bound b h(a) on [a, b] (h never rises,
// analysis/rectifying_inspection.h), halving wherever that bound exceeds the
// limit by more than TOLERANCE, down to NARROWEST. The plan fails at the first
// point whose AOQ is above the limit.
//
// A grid point k need not be evaluated where the h of an earlier point j
// bounds it clear of both its uses (h_k <= h_j): grid_k h_j at most the limit
// (the point passes) and grid_{k+1} h_j at most the limit and the tolerance
// (the interval after it, if any, is not halved), each by SKIP_MARGIN, far
// beyond the rounding of any h the engine gives (a few units in the 13th digit
// at most). The answer is the same as with every point evaluated: the same
// first point that fails, the same intervals halved and points met there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace lotvista::design {

class AoqCheck {
 public:
  static constexpr double TOLERANCE = 1e-6, NARROWEST = 1e-9, SKIP_MARGIN = 1e-8;

  // grid: rising qualities (percent), from where the check starts to the
  // highest quality taken; limit: the AOQL (percent).
  AoqCheck(std::vector<double> grid, double limit);
  const std::vector<double>& grid() const { return grid_; }

  // h_at_grid(k) is h at grid()[k], h_between(q) at a quality between two of
  // them; settled() is called for each grid point left unevaluated.
  bool within(const std::function<double(std::size_t)>& h_at_grid, const std::function<double(double)>& h_between,
              const std::function<void()>& settled = {});

 private:
  std::vector<double> grid_;
  double limit_;
  std::size_t witness_ = SIZE_MAX;  // where the last plan's AOQ passed the limit
};

}  // namespace lotvista::design
