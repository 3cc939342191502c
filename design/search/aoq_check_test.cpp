// The AOQ check of the least-inspection search: the grid points it leaves
// unevaluated change no answer.
#include "design/search/aoq_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/rectifying_inspection.h"
#include "tests/support/plans.h"

namespace lotvista::design {
namespace {

// h falling linearly from `high` at `from` to `low` at `to`, flat outside.
double falling(double p, double high, double from, double to, double low) {
  if (p <= from) return high;
  if (p >= to) return low;
  return high + (low - high) * (p - from) / (to - from);
}

// The points of the grid the check evaluated, and its answer.
struct Seen {
  bool within;
  std::vector<std::size_t> evaluated;
  int settled;
};
Seen check(const std::vector<double>& grid, double limit, double high, double from, double to, double low) {
  AoqCheck aoq(grid, limit);
  Seen seen{false, {}, 0};
  const auto h = [&](double p) { return falling(p, high, from, to, low); };
  seen.within = aoq.within(
      [&](std::size_t k) {
        seen.evaluated.push_back(k);
        return h(grid[k]);
      },
      h, [&] { ++seen.settled; });
  return seen;
}

// On the grid 1, 2, 4 against the limit 1, h = 0.255 up to 3.96 passes every
// grid point (AOQ 0.255, 0.51 and 0) but reaches 3.96 x 0.255 = 1.0098 just
// below 4. Only the halving of [2, 4] finds it, as h(1) = 0.255 bounds the
// AOQ on [2, 4] by 1.02: above the limit, so 2 may not be left unevaluated.
TEST(AoqCheck, APeakOnlyTheIntervalAfterAPointFindsKeepsThatPoint) {
  const Seen seen = check({1, 2, 4}, 1.0, 0.255, 3.96, 3.97, 0.0);
  EXPECT_FALSE(seen.within);
  EXPECT_EQ(seen.settled, 0);
  EXPECT_EQ(seen.evaluated, (std::vector<std::size_t>{0, 1, 2}));
  // Just below 0.25 the same h is settled after 1: the AOQ stays below 4 x 0.2499.
  const Seen lower = check({1, 2, 4}, 1.0, 0.2499, 3.96, 3.97, 0.0);
  EXPECT_TRUE(lower.within);
  EXPECT_EQ(lower.settled, 2);
  EXPECT_EQ(lower.evaluated, (std::vector<std::size_t>{0}));
}

// h = 0.2 up to 2.5, falling to 0.01 at 3: 2 is settled by h(1) (AOQ at most
// 0.4 there and 0.8 up to 4), 4 is not (0.2 x 8 is past the limit), and 8 is
// settled by h(4) = 0.01. The largest AOQ, 0.5 at 2.5, passes.
TEST(AoqCheck, PointsSettledByAnEarlierPointAreLeftOut) {
  const Seen seen = check({1, 2, 4, 8}, 1.0, 0.2, 2.5, 3.0, 0.01);
  EXPECT_TRUE(seen.within);
  EXPECT_EQ(seen.settled, 2);
  EXPECT_EQ(seen.evaluated, (std::vector<std::size_t>{0, 2}));
  // At a limit of 0.45 the same curve fails between 2 and 4, which is halved.
  EXPECT_FALSE(check({1, 2, 4, 8}, 0.45, 0.2, 2.5, 3.0, 0.01).within);
}

// The check as it is without leaving a point out: every grid point, then the
// halving of every interval the bound does not settle.
bool every_point_within(const std::vector<double>& grid, double limit, analysis::RectifyingInspection& lots) {
  std::vector<double> h;
  for (double p : grid) {
    h.push_back(lots.uninspected_share(p, 0.0));
    if (p * h.back() > limit) return false;
  }
  struct Interval {
    double a, b, ha;
  };
  std::vector<Interval> open;
  for (std::size_t k = 0; k + 1 < grid.size(); ++k) open.push_back({grid[k], grid[k + 1], h[k]});
  while (!open.empty()) {
    const Interval top = open.back();
    open.pop_back();
    if (top.b * top.ha <= limit + AoqCheck::TOLERANCE || top.b - top.a < AoqCheck::NARROWEST) continue;
    const double middle = (top.a + top.b) / 2, hm = lots.uninspected_share(middle, 0.0);
    if (middle * hm > limit) return false;
    open.push_back({middle, top.b, hm});
    open.push_back({top.a, middle, top.ha});
  }
  return true;
}

// Plans of one, two and three stages in a lot of 2,000, each against limits
// at its own AOQL and a little either side, where the answer turns on the
// points met: one check kept for them all, as the search keeps it.
TEST(AoqCheck, AnswersAsEveryPointEvaluatedWouldOverPlansAtTheirAoql) {
  using testing::plan_of;
  std::vector<SamplingPlan> plans;
  for (int n : {20, 80, 315})
    for (int c : {0, 2, 5}) plans.push_back(plan_of({n, c, c + 1}));
  for (int n : {32, 125}) {
    plans.push_back(plan_of({n, 0, 3}, {n, 3, 4}));
    plans.push_back(plan_of({n, 1, 5}, {2 * n, 6, 7}));
    plans.push_back(plan_of({n, 0, 3}, {n, 2, 4}, {n, 5}));
  }
  int checked = 0, settled = 0;
  for (const SamplingPlan& plan : plans) {
    analysis::RectifyingInspection lots(plan, 2000);
    const double aoql = lots.aoql(0.0, 1e-8)->aoql;
    for (double shift : {-1e-3, -1e-7, 0.0, 1e-7, 1e-3}) {
      const double limit = aoql * (1 + shift);
      std::vector<double> grid;
      const double middle = std::min(4 * limit, 99.0);
      for (int k = 0; k < 24; ++k) grid.push_back(limit * std::pow(middle / limit, k / 24.0));
      for (int k = 0; k < 12; ++k) grid.push_back(middle * std::pow(99.0 / middle, k / 12.0));
      grid.push_back(99.0);
      AoqCheck aoq(grid, limit);
      const auto h = [&](double p) { return lots.uninspected_share(p, 0.0); };
      for (int twice = 0; twice < 2; ++twice) {  // the second time from the first one's witness
        const bool within =
            aoq.within([&](std::size_t k) { return h(grid[k]); }, h, [&] { ++settled; });
        EXPECT_EQ(within, every_point_within(grid, limit, lots))
            << "n1 " << plan.n1 << ", a1 " << plan.a1 << ", stages " << plan.stages << ", limit " << limit;
        ++checked;
      }
    }
  }
  EXPECT_GT(settled, checked) << "the grid's points are seldom left out";
}

}  // namespace
}  // namespace lotvista::design
