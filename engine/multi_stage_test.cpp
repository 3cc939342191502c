/*
 * Checks the two- and three-stage sums against fixed values, against sums written out term by
 * term, and against plans that reduce to simpler ones. Comparison is exact where the reduced plan
 * adds only zero terms or none, and has a tolerance elsewhere. The arguments of accept_two_stage
 * begin with the second stage: (2, 50, 0, 3, 50, u) means a2 = 2, n2 = 50, a1 = 0, r1 = 3 and n1 =
 * 50.
 */
#include "engine/multi_stage.h"

#include <gtest/gtest.h>

#include "engine/binomial.h"
#include "engine/unit_probabilities.h"

namespace lotvista {
namespace {

TEST(AcceptTwoStage, KnownValues) {
  // P<=(0;50) + P=(1;50) P<=(1;50) + P=(2;50) P<=(0;50)
  const UnitProbabilities u = units_of(0.02, 0.0).units;
  const double expected = prob_at_most(0, 50, u) + prob_exactly(1, 50, u) * prob_at_most(1, 50, u) +
                          prob_exactly(2, 50, u) * prob_at_most(0, 50, u);
  EXPECT_NEAR(accept_two_stage(2, 50, 0, 3, 50, u), 0.7052466304, 1e-9);
  EXPECT_NEAR(accept_two_stage(2, 50, 0, 3, 50, u), expected, 1e-15);
  // The stage-1 counts 1 to 6 leave an allowance of at least 2, which 2 units cannot exceed.
  EXPECT_NEAR(accept_two_stage(8, 2, 0, 10, 20, units_of(0.2, 0.0).units), 0.9798583040, 1e-9);
}

TEST(AcceptTwoStage, NoContinuationIsTheFirstStageAlone) {
  const UnitProbabilities u = units_of(0.05, 0.01).units;
  // The loop starts at 3, so even a reject number of 3 gives it nothing to add.
  for (Count reject : {-5, 0, 2, 3}) {
    EXPECT_EQ(accept_two_stage(9, 30, 2, reject, 40, u), prob_at_most(2, 40, u)) << reject;
  }
}

TEST(AcceptTwoStage, AcceptNumberMinusOneContinuesFromZero) {
  const UnitProbabilities u = units_of(0.03, 0.01).units;
  // The first stage accepts nothing, so only counts 0 and 1 contribute, with 1 and 0 minors left
  // for the second sample.
  const double expected =
      prob_exactly(0, 30, u) * prob_at_most(1, 20, u) + prob_exactly(1, 30, u) * prob_at_most(0, 20, u);
  EXPECT_NEAR(accept_two_stage(1, 20, -1, 2, 30, u), expected, 1e-15);
}

TEST(AcceptTwoStage, RejectFarAboveSampleAddsNothing) {
  const UnitProbabilities u = units_of(0.2, 0.02).units;
  // Counts from 21 up exceed the first sample of 20; prob_exactly gives 0.0 for them, which leaves
  // the sum unchanged to the last bit.
  EXPECT_EQ(accept_two_stage(30, 25, 1, 1000, 20, u), accept_two_stage(30, 25, 1, 21, 20, u));
}

TEST(AcceptThreeStage, KnownValue) {
  SamplingPlan plan;
  plan.stages = 3;
  plan.n1 = plan.n2 = plan.n3 = 20;
  plan.a1 = 0;
  plan.r1 = 3;
  plan.a2 = 1;
  plan.r2 = 4;
  plan.a3 = 4;
  // A first count of 1 leads to accept_two_stage(3, 20, 0, 3, 20, u), and a count of 2 to
  // accept_two_stage(2, 20, -1, 2, 20, u).
  EXPECT_NEAR(accept_three_stage(plan, units_of(0.05, 0.0).units), 0.7927218931, 1e-9);
}

// A third stage that can never be reached leaves the two-stage result.
TEST(AcceptThreeStage, UnreachableThirdStageIsTwoStage) {
  SamplingPlan plan;
  plan.stages = 3;
  plan.n1 = 30;
  plan.a1 = 1;
  plan.r1 = 4;
  plan.n2 = 30;
  plan.a2 = 3;
  // With r2 = a2 + 1 no count lies between them. A first count of 2 leaves the limits 1 and 2, so
  // the inner loop is empty and a3 has no effect.
  plan.r2 = 4;
  plan.n3 = 30;
  plan.a3 = 10;
  const UnitProbabilities u = units_of(0.04, 0.005).units;
  EXPECT_NEAR(accept_three_stage(plan, u), accept_two_stage(3, 30, 1, 4, 30, u), 1e-15);
}

}  // namespace
}  // namespace lotvista
