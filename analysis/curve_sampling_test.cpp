// The sampled OC curve, drawn as straight lines between its points, stays within
// a quarter of a yield point of the engine everywhere between them.
#include "analysis/curve_sampling.h"
#include "tests/support/binomial_reference.h"
#include "tests/support/plans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace lotvista::analysis {
namespace {

using testing::plan_of;

TEST(CurveSampling, ChordsStayNearTheEngineBetweenEveryPair) {
  const struct {
    SamplingPlan plan;
    double top;
  } cases[] = {
      {plan_of({80, 1, 4}, {80, 4, 5}, 0.95), 6.0},
      {plan_of({2, 0, 1}), 99.0},                                           // the flattest curve
      {plan_of({5000, 999, 1000}), 30.0},                                   // a step near 20 %
      {plan_of({5000, -1, 32767}, {5000, 999, 32767}, {5000, 999}), 12.0},      // the heaviest plan
      {plan_of({30, -1, 3}, {30, 1, 4}, {30, 4}, 0.9), 20.0},
  };
  for (const auto& c : cases) {
    PlanAnalysis plan(c.plan);
    for (double fraction : MAJOR_SHARES) {
      const std::vector<CurvePoint> curve = sample_curve(plan, fraction, c.top, {0.5, 1.0, 2.5});
      ASSERT_GE(curve.size(), 100u);
      EXPECT_EQ(curve.front().percentage, 0.0);
      EXPECT_EQ(curve.back().percentage, c.top);
      for (double required : {0.5, 1.0, 2.5}) {
        EXPECT_TRUE(std::any_of(curve.begin(), curve.end(), [&](const CurvePoint& p) { return p.percentage == required; }))
            << required;
      }
      double worst = 0.0;
      for (std::size_t k = 1; k < curve.size(); ++k) {
        const CurvePoint& a = curve[k - 1];
        const CurvePoint& b = curve[k];
        ASSERT_LT(a.percentage, b.percentage);
        EXPECT_EQ(a.yield, plan.yield(a.percentage, fraction));
        for (double t : {0.25, 0.5, 0.75}) {
          const double x = a.percentage + t * (b.percentage - a.percentage);
          const double chord = a.yield + t * (b.yield - a.yield);
          worst = std::max(worst, std::fabs(chord - plan.yield(x, fraction)));
        }
      }
      EXPECT_LE(worst, 0.25) << c.plan.n1 << " share " << fraction;
    }
  }
}

// At 0 % major the example plan takes its second sample after 2 or 3 minor units
// in the first: ASN = 80 + 80 (C(80, 2) p^2 q^78 + C(80, 3) p^3 q^77), with p the
// percentage times the efficiency, by the reference's lgamma.
TEST(CurveSampling, AverageSampleNumberAtEveryPoint) {
  PlanAnalysis plan(plan_of({80, 1, 4}, {80, 4, 5}, 0.95));
  const std::vector<CurvePoint> curve = sample_curve(plan, 0.0, 6.0, {});
  ASSERT_GE(curve.size(), 100u);
  for (const CurvePoint& p : curve) {
    ASSERT_TRUE(p.asn.has_value());
    const double seen = p.percentage * 0.01 * 0.95;
    const double expected =
        80 + 80 * (testing::reference_exactly(2, 80, seen, 0.0) + testing::reference_exactly(3, 80, seen, 0.0));
    EXPECT_NEAR(*p.asn, expected, 1e-9) << p.percentage;
  }
}

}  // namespace
}  // namespace lotvista::analysis
