// Risk points found by bisection on the engine: each is bracketed by the engine's
// own yields, agrees with closed forms, and the assessment reproduces a known
// two-point design.
#include "analysis/risk_points.h"
#include "tests/support/plans.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lotvista::analysis {
namespace {

using testing::plan_of;

// The reported quality, a whole hundredth, has the crossing within 0.005 of it.
void expect_bracketed(PlanAnalysis& plan, double fraction, double level, std::optional<double> quality) {
  ASSERT_TRUE(quality.has_value()) << level;
  EXPECT_DOUBLE_EQ(std::round(*quality * 100) / 100, *quality);
  EXPECT_GE(plan.yield(*quality - 0.005, fraction), level) << "at " << *quality << " - 0.005";
  EXPECT_LE(plan.yield(*quality + 0.005, fraction), level) << "at " << *quality << " + 0.005";
}

TEST(RiskPoints, BracketedByTheEngineForEveryShareAndStageCount) {
  const SamplingPlan plans[] = {plan_of({132, 3, 4}), plan_of({80, 1, 4}, {80, 4, 5}, 0.95),
                                plan_of({30, -1, 3}, {30, 1, 4}, {30, 4}, 0.9),
                                plan_of({5000, -1, 32767}, {5000, 999, 32767}, {5000, 999})};
  for (const SamplingPlan& p : plans) {
    PlanAnalysis plan(p);
    for (double fraction : MAJOR_SHARES) {
      const RiskPoints risk = risk_points(plan, fraction, 5.0, 10.0);
      expect_bracketed(plan, fraction, 95.0, risk.producer);
      expect_bracketed(plan, fraction, 50.0, risk.indifference);
      expect_bracketed(plan, fraction, 10.0, risk.consumer);
      EXPECT_LE(*risk.producer, *risk.indifference);
      EXPECT_LE(*risk.indifference, *risk.consumer);
    }
  }
}

TEST(RiskPoints, AllMajorOneStageIsTheClosedForm) {
  // (1 - e p)^n = level  =>  p = (1 - level^(1/n)) / e, in percent.
  PlanAnalysis plan(plan_of({40, 2, 3}, 0.5));
  for (double level : {95.0, 50.0, 10.0, 0.5}) {
    const double exact = 100 * (1 - std::pow(level / 100, 1.0 / 40)) / 0.5;
    const std::optional<double> q = quality_at_yield(plan, 1.0, level);
    ASSERT_TRUE(q.has_value());
    EXPECT_NEAR(*q, exact, 0.005 + 1e-9) << level;
  }
}

TEST(RiskPoints, LevelsNotReachedByNinetyNinePercentHaveNoQuality) {
  // At 10 % efficiency 99 % incoming is 9.9 % seen: an accept number of 20 in 50
  // units still passes nearly every lot.
  PlanAnalysis plan(plan_of({50, 20, 21}, 0.10));
  EXPECT_FALSE(quality_at_yield(plan, 0.0, 10.0).has_value());
  EXPECT_FALSE(risk_points(plan, 0.0, 5.0, 10.0).consumer.has_value());
}

TEST(Assessment, KnownTwoPointDesignMeetsBothPointsAndASmallerSampleDoesNot) {
  const Requirements both{1.0, 5.0, 5.0, 10.0};
  PlanAnalysis designed(plan_of({132, 3, 4}));
  const Assessment good = assess(designed, 0.0, both);
  EXPECT_TRUE(good.meets);
  EXPECT_GE(*good.accepted_at_aql, 95.0);
  EXPECT_LE(*good.accepted_at_ltpd, 10.0);
  PlanAnalysis smaller(plan_of({100, 3, 4}));
  const Assessment bad = assess(smaller, 0.0, both);
  EXPECT_FALSE(bad.meets);
  EXPECT_GT(*bad.accepted_at_ltpd, 10.0);  // the consumer is not protected
  // Only what is asked counts: the producer's point alone is met by both.
  EXPECT_TRUE(assess(smaller, 0.0, Requirements{1.0, std::nullopt, 5.0, 10.0}).meets);
  EXPECT_FALSE(assess(smaller, 0.0, Requirements{1.0, std::nullopt, 5.0, 10.0}).accepted_at_ltpd.has_value());
}

}  // namespace
}  // namespace lotvista::analysis
