/*
 * Checks how a percentage becomes unit chances: the split into major and minor, the scaling by
 * efficiency, the floor under p_minor, and the inputs whose outcome is settled without the engine.
 * Comparison is exact where a test repeats the code's own operations, and tolerant where a decimal
 * literal may differ by rounding.
 */
#include "engine/unit_probabilities.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/test_names.h"

namespace lotvista {
namespace {

TEST(SplitByShare, MajorIsTheShareOfTheTotalAndMinorTheRest) {
  // Out of 8 percent these imply major fractions of 0, 0.1, 0.25, 0.5 and 1, so changing or
  // reordering MAJOR_SHARES fails here.
  const double expected_major[] = {0.0, 0.8, 2.0, 4.0, 8.0};
  for (int share = 0; share < SHARE_COUNT; ++share) {
    const ShareSplit split = split_by_share(8.0, share);
    EXPECT_DOUBLE_EQ(split.major, expected_major[share]) << share;
    EXPECT_EQ(split.minor, 8.0 - split.major) << share;
  }
}

TEST(UnitsOfShare, EfficiencyScalesBothAndTheLogarithmsFollow) {
  const ShareUnits share = units_of_share(10.0, 20.0, 0.5);
  ASSERT_EQ(share.outcome, ShareOutcome::evaluate);
  EXPECT_DOUBLE_EQ(share.units.p_major, 0.05);
  EXPECT_DOUBLE_EQ(share.units.p_minor, 0.10);
  EXPECT_DOUBLE_EQ(share.units.q, 0.85);
  EXPECT_EQ(share.units.ln_minor, std::log(share.units.p_minor));
  EXPECT_EQ(share.units.ln_q, std::log(share.units.q));
}

TEST(UnitsOfShare, MinorChanceIsRaisedToItsFloorBeforeQ) {
  const ShareUnits share = units_of_share(5.0, 0.0, 1.0);
  ASSERT_EQ(share.outcome, ShareOutcome::evaluate);
  EXPECT_EQ(share.units.p_minor, P_MINOR_FLOOR);
  // The subtraction keeps the code's order, floor first and then the major chance, because another
  // order could round differently and break the exact comparison.
  EXPECT_EQ(share.units.q, 1.0 - P_MINOR_FLOOR - 0.05);
  EXPECT_NEAR(share.units.ln_minor, -23.025850929940457, 1e-12);
}

struct OutcomeCase {
  const char* what;
  double major, minor, efficiency;
  ShareOutcome outcome;
};

class UnitsOfShareOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(UnitsOfShareOutcome, DecidesWhenTheEngineRuns) {
  const OutcomeCase& c = GetParam();
  EXPECT_EQ(units_of_share(c.major, c.minor, c.efficiency).outcome, c.outcome) << c.what;
}

// The 60 and 40 percent pair appears twice to show that efficiency counts before the decision: at
// 1.0 the chances sum to one, at 0.95 they are 0.57 and 0.38 and leave q near 0.05.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitsOfShareOutcome,
    ::testing::Values(OutcomeCase{"nothing nonconforming", 0.0, 0.0, 1.0, ShareOutcome::always_accepted},
                      OutcomeCase{"every unit nonconforming", 60.0, 40.0, 1.0, ShareOutcome::never_accepted},
                      OutcomeCase{"more than every unit", 70.0, 40.0, 1.0, ShareOutcome::never_accepted},
                      // 99.9999999999 % all major: the raised p_minor takes what is left
                      OutcomeCase{"no conforming unit after the floor", 99.9999999999, 0.0, 1.0,
                                  ShareOutcome::never_accepted},
                      OutcomeCase{"the efficiency leaves conforming units", 60.0, 40.0, 0.95,
                                  ShareOutcome::evaluate}),
    lotvista::testing::NameFrom<&OutcomeCase::what>());

}  // namespace
}  // namespace lotvista
