// The average sample number against values computed here from the binomial
// formula directly.
#include "analysis/average_sample_number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/binomial_reference.h"
#include "tests/support/plans.h"

namespace lotvista::analysis {
namespace {

double exactly(int i, int n, double p_minor, double p_major) {
  return testing::reference_exactly(i, n, p_minor, p_major);
}

using testing::plan_of;

TEST(AverageSampleNumber, TwoStageExamplePlan) {
  // n1 = n2 = 50, a1 = 0, r1 = 3, a2 = 2 at p_minor = 0.02: the second sample is
  // taken after 1 or 2 minor units and no major one.
  AverageSampleNumber asn(plan_of({50, 0, 3}, {50, 2, 3}));
  const double p2 = exactly(1, 50, 0.02, 0.0) + exactly(2, 50, 0.02, 0.0);
  EXPECT_NEAR(*asn.at(0.0, 2.0), 50 + 50 * p2, 1e-9);
  // 50 * 0.02 * 0.98^49 + 1225 * 0.02^2 * 0.98^48 = 0.3716 + 0.1858 by hand.
  EXPECT_NEAR(50 + 50 * p2, 77.87, 0.01);
  // Majors stop the lot at once: at 1 % major and 1 % minor fewer lots go on.
  const double with_major = exactly(1, 50, 0.01, 0.01) + exactly(2, 50, 0.01, 0.01);
  EXPECT_NEAR(*asn.at(1.0, 1.0), 50 + 50 * with_major, 1e-9);
}

TEST(AverageSampleNumber, ThreeStagePlan) {
  // a1 = 0, r1 = 3, a2 = 2, r2 = 4: stage 3 follows when d1 is 1 or 2 and d1 + d2 = 3.
  AverageSampleNumber asn(plan_of({20, 0, 3}, {30, 2, 4}, {40, 3}));
  const double pm = 0.05 * 0.8, pM = 0.05 * 0.2;
  const double p2 = exactly(1, 20, pm, pM) + exactly(2, 20, pm, pM);
  const double p3 =
      exactly(1, 20, pm, pM) * exactly(2, 30, pm, pM) + exactly(2, 20, pm, pM) * exactly(1, 30, pm, pM);
  EXPECT_NEAR(*asn.at(1.0, 4.0), 20 + 30 * p2 + 40 * p3, 1e-9);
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
