// The average sample number against figures worked out outside the program: each
// expected value below is the formula in its comment evaluated in exact rational
// arithmetic (Python's fractions) and rounded to 16 digits.
#include "analysis/average_sample_number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/plans.h"

namespace lotvista::analysis {
namespace {

using testing::plan_of;

TEST(AverageSampleNumber, TwoStagePlan) {
  // n1 = n2 = 50, a1 = 0, r1 = 3: the second sample is taken after 1 or 2 minor
  // units and no major one. At 2 % minor:
  //   50 + 50 (50 * 0.02 * 0.98^49 + 1225 * 0.02^2 * 0.98^48)
  AverageSampleNumber asn(plan_of({50, 0, 3}, {50, 2, 3}));
  EXPECT_NEAR(*asn.at(0.0, 2.0), 77.87012857809569, 1e-9);
  // Majors stop the lot at once; at 1 % major and 1 % minor:
  //   50 + 50 (50 * 0.01 * 0.98^49 + 1225 * 0.01^2 * 0.98^48)
  EXPECT_NEAR(*asn.at(1.0, 1.0), 61.61255357420654, 1e-9);
}

TEST(AverageSampleNumber, ThreeStagePlan) {
  // a1 = 0, r1 = 3, a2 = 2, r2 = 4: stage 2 follows when d1 is 1 or 2, stage 3 when
  // besides d1 + d2 = 3. At 1 % major and 4 % minor, with f(i, n) = C(n, i) 0.04^i 0.95^(n - i):
  //   20 + 30 (f(1, 20) + f(2, 20)) + 40 (f(1, 20) f(2, 30) + f(2, 20) f(1, 30))
  AverageSampleNumber asn(plan_of({20, 0, 3}, {30, 2, 4}, {40, 3}));
  EXPECT_NEAR(*asn.at(1.0, 4.0), 35.98743452948523, 1e-9);
}

TEST(AverageSampleNumber, EdgesOfTheUnitProbabilities) {
  // Nothing nonconforming: p_minor at its floor, so with a1 = -1 the second sample
  // is always taken, with a1 = 0 never.
  AverageSampleNumber always(plan_of({40, -1, 2}, {60, 1, 2}));
  EXPECT_NEAR(*always.at(0.0, 0.0), 100.0, 1e-6);
  AverageSampleNumber never(plan_of({40, 0, 2}, {60, 1, 2}));
  EXPECT_NEAR(*never.at(0.0, 0.0), 40.0, 1e-6);
  // No conforming unit left: no point.
  EXPECT_FALSE(never.at(60.0, 40.0).has_value());
}

TEST(AverageSampleNumber, LargestPlanStaysWithinItsSamples) {
  AverageSampleNumber asn(plan_of({5000, -1, 32767}, {5000, 999, 32767}, {5000, 999}));
  for (double percentage : {0.0, 0.01, 1.0, 20.0, 99.0}) {
    const auto value = asn.at(0.0, percentage);
    ASSERT_TRUE(value.has_value()) << percentage;
    EXPECT_GE(*value, 5000.0 - 1e-6) << percentage;
    EXPECT_LE(*value, 15000.0 + 1e-6) << percentage;
  }
  // a1 = -1 always takes the second sample; with few minor units d1 + d2 stays far
  // below a2 = 999, so the third is never taken; with most units minor it always is.
  EXPECT_NEAR(*asn.at(0.0, 0.01), 10000.0, 1e-6);
  EXPECT_NEAR(*asn.at(0.0, 60.0), 15000.0, 1e-6);
}

}  // namespace
}  // namespace lotvista::analysis
