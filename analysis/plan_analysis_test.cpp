// The analysis of a plan evaluates a share exactly as the console program's step
// loop does, and agrees with closed forms where there are some.
#include "analysis/plan_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "dialog/evaluate_share.h"
#include "engine/unit_probabilities.h"
#include "tests/support/bits.h"
#include "tests/support/plans.h"

namespace lotvista::analysis {
namespace {

using testing::plan_of;

using testing::bits;

TEST(PlanAnalysis, SharesAreTheStepLoopsValuesBitForBit) {
  const SamplingPlan plans[] = {plan_of({132, 3, 4}), plan_of({80, 1, 4}, {80, 4, 5}, 0.95),
                                plan_of({30, -1, 3}, {30, 1, 4}, {30, 4}, 0.9)};
  for (const SamplingPlan& plan : plans) {
    PlanAnalysis analysis(plan);
    PlanEvaluator evaluator(plan);
    UnitProbabilities units;
    for (double percentage : {0.0, 0.1, 0.5, 1.0, 2.5, 7.25, 33.0, 99.0}) {
      for (int share = 0; share < SHARE_COUNT; ++share) {
        const ShareSplit split = split_by_share(percentage, share);
        const double step_loop = evaluate_share(split.major, split.minor, plan.efficiency, evaluator, units);
        EXPECT_EQ(bits(analysis.acceptance(percentage, MAJOR_SHARES[share])), bits(step_loop))
            << plan.stages << " stages at " << percentage << " share " << share;
      }
    }
  }
}

TEST(PlanAnalysis, OneStageClosedForms) {
  PlanAnalysis analysis(plan_of({50, 2, 3}, 0.8));
  for (double percentage : {0.5, 3.0, 12.0}) {
    // 0 % major: the binomial distribution of the units seen as nonconforming.
    const double p = percentage * 0.01 * 0.8;
    double binomial = 0.0;
    for (int d = 0; d <= 2; ++d)
      binomial += std::exp(std::lgamma(51.0) - std::lgamma(d + 1.0) - std::lgamma(51.0 - d)) * std::pow(p, d) *
                  std::pow(1 - p, 50 - d);
    EXPECT_NEAR(analysis.acceptance(percentage, 0.0), binomial, 1e-12) << percentage;
    // 100 % major: no major among the 50 units, (1 - e p)^n1.
    EXPECT_NEAR(analysis.acceptance(percentage, 1.0), std::pow(1 - p, 50), 1e-8) << percentage;
  }
  EXPECT_EQ(analysis.largest_sample(), 50);
  EXPECT_EQ(*analysis.average_sample_number(3.0, 0.0), 50.0);  // one stage: always n1
}

TEST(PlanAnalysis, AnyMajorFractionLiesBetweenItsNeighbours) {
  PlanAnalysis analysis(plan_of({80, 1, 4}, {80, 4, 5}, 0.95));
  // More of the same nonconformance being major only rejects more.
  EXPECT_GT(analysis.acceptance(2.0, 0.10), analysis.acceptance(2.0, 0.17));
  EXPECT_GT(analysis.acceptance(2.0, 0.17), analysis.acceptance(2.0, 0.25));
  EXPECT_EQ(analysis.largest_sample(), 160);
}

}  // namespace
}  // namespace lotvista::analysis
