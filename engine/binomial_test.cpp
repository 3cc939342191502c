/*
 * Checks the logarithmic binomial functions against values reached by other routes: lgamma, closed
 * forms, powers and a recurrence without logarithms. Exact comparison is kept for results that
 * must be the same double, such as symmetric coefficients, clamped bounds and counts outside the
 * sample. Other results get a tolerance for rounding. Note that units_of takes the minor
 * probability first and the major probability second.
 */
#include "engine/binomial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/probability_clamp.h"
#include "engine/unit_probabilities.h"
#include "tests/support/test_names.h"

namespace lotvista {
namespace {

TEST(LnBinomial, KnownValuesAndSymmetry) {
  EXPECT_NEAR(ln_binomial(10, 3), std::log(120.0), 1e-12);
  EXPECT_EQ(ln_binomial(10, 7), ln_binomial(10, 3));  // same three pairs, same double
  // lgamma(n + 1) is ln n!, so this is ln 5000! - 2 ln 2500!.
  EXPECT_NEAR(ln_binomial(5000, 2500), std::lgamma(5001.0) - 2 * std::lgamma(2501.0), 1e-8);
  EXPECT_NEAR(ln_binomial(5000, 2500), 3461.2514649, 1e-7);
}

TEST(LnBinomial, EdgesAreZero) {
  for (Count n : {0, 1, 5, 50, 5000}) {
    EXPECT_EQ(ln_binomial(n, 0), 0.0) << n;
    EXPECT_EQ(ln_binomial(n, n), 0.0) << n;
  }
  // Here 0.0 is the logarithm of a coefficient of 1, not a probability of zero. That is why
  // prob_exactly and prob_at_most rule out such counts before they call ln_binomial.
  EXPECT_EQ(ln_binomial(5, 7), 0.0);
  EXPECT_EQ(ln_binomial(5, -1), 0.0);
}

struct AtMostCase {
  const char* what;
  double p_minor, p_major;
  Count c, n;
  double expected;
};

class ProbAtMostKnown : public ::testing::TestWithParam<AtMostCase> {};

TEST_P(ProbAtMostKnown, MatchesClosedForm) {
  const AtMostCase& k = GetParam();
  EXPECT_NEAR(prob_at_most(k.c, k.n, units_of(k.p_minor, k.p_major).units), k.expected, 1e-9) << k.what;
}

// In the second row a conforming unit has probability 1 - 0.02 - 0.01 = 0.97, so no minor gives
// 0.97^50 and one minor gives 50 * 0.02 * 0.97^49. In the fourth row all minor counts are summed,
// and by the binomial theorem only the chance of no major, 0.98^50, is left.
INSTANTIATE_TEST_SUITE_P(
    Table, ProbAtMostKnown,
    ::testing::Values(AtMostCase{"0.99^50", 0.01, 0.0, 0, 50, 0.6050060671},
                      AtMostCase{"0.97^50 + 50*0.02*0.97^49", 0.02, 0.01, 1, 50, 0.4428750407},
                      AtMostCase{"p_minor at its floor: 0.98^50", 0.0, 0.02, 2, 50, 0.3641696801},
                      AtMostCase{"c above n counts as n: (1-p_major)^50", 0.3, 0.02, 51, 50,
                                 std::pow(0.98, 50)},
                      AtMostCase{"accept number -1 accepts nothing", 0.01, 0.0, -1, 50, 0.0},
                      AtMostCase{"negative sample size", 0.01, 0.0, 3, -2, 0.0}),
    lotvista::testing::NameFrom<&AtMostCase::what>());

TEST(ProbAtMost, CountAboveSampleIsSampleItself) {
  const UnitProbabilities u = units_of(0.07, 0.03).units;
  // Exact, because c is cut to n before the loop and the same additions follow.
  EXPECT_EQ(prob_at_most(51, 50, u), prob_at_most(50, 50, u));
  EXPECT_EQ(prob_at_most(32767, 50, u), prob_at_most(50, 50, u));
}

TEST(ProbAtMost, WholeSampleWithoutMajorsIsOneButNeverMore) {
  for (double p : {0.5, 0.3, 0.123, 1e-10}) {
    const UnitProbabilities u = units_of(p, 0.0).units;
    for (Count n = 0; n <= 300; ++n) {
      const double all = prob_at_most(n, n, u);
      // Rounding may carry the raw sum slightly above 1; the final clamp in prob_at_most is what
      // keeps this bound.
      EXPECT_LE(all, 1.0) << p << " " << n;
      EXPECT_NEAR(all, 1.0, 1e-12) << p << " " << n;
    }
  }
}

// With no majors the trinomial terms are the binomial distribution: compare the
// cumulative sum with one built by the pmf recurrence, independently of the logs.
TEST(ProbAtMost, ZeroMajorShareIsTheTwoClassOc) {
  for (double p : {0.001, 0.02, 0.1, 0.45}) {
    const Count n = 120;
    const UnitProbabilities u = units_of(p, 0.0).units;
    double pmf = std::pow(1.0 - p, n);
    double cdf = 0.0;
    for (Count c = 0; c <= n; ++c) {
      cdf += pmf;
      EXPECT_NEAR(prob_at_most(c, n, u), cdf, 1e-9) << p << " " << c;
      // Takes the probability of c minors to that of c + 1. With p = 0.02 the first step
      // multiplies 0.98^120 by 120 * 0.02 / 0.98; at c = n the factor is 0, just as the loop ends.
      pmf *= (n - c) / (c + 1.0) * p / (1.0 - p);
    }
  }
}

// Every minor is at its 1e-10 floor: only the chance of no major at all remains.
TEST(ProbAtMost, AllMajorShareIsNoMajorInTheSample) {
  // The accept number hardly matters here, since minors are too rare to use up even an allowance
  // of 0.
  for (double p_major : {0.001, 0.05, 0.3}) {
    for (Count a1 : {0, 1, 5}) {
      // q^80 differs from (1 - p_major)^80 by about 80 * 1e-10 at most
      EXPECT_NEAR(prob_at_most(a1, 80, units_of(0.0, p_major).units), std::pow(1.0 - p_major, 80), 1e-8);
    }
  }
}

TEST(ProbExactly, EdgesAndPowers) {
  const UnitProbabilities u = units_of(0.04, 0.01).units;
  EXPECT_NEAR(prob_exactly(0, 40, u), std::pow(0.95, 40), 1e-12);
  EXPECT_EQ(prob_exactly(-1, 40, u), 0.0);
  EXPECT_EQ(prob_exactly(41, 40, u), 0.0);
  // An empty sample surely holds no minor: both powers have exponent 0, and exp(0) is exactly 1.
  EXPECT_EQ(prob_exactly(0, 0, u), 1.0);
  // 780 is C(40, 2) = 40 * 39 / 2, and 0.95 is 1 - 0.04 - 0.01.
  EXPECT_NEAR(prob_exactly(2, 40, u), 780 * 0.04 * 0.04 * std::pow(0.95, 38), 1e-12);
  // The coefficient alone, about e^3461, would overflow a double, yet the probability is about
  // 0.0113. A result above zero shows that the logarithms were added before exp.
  const double middle = prob_exactly(2500, 5000, units_of(0.5, 0.0).units);
  EXPECT_GT(middle, 0.0);
  EXPECT_NEAR(middle, std::exp(ln_binomial(5000, 2500) - 5000 * std::log(2.0)), 1e-12);
}

TEST(Clamp, BoundsAreStrictAndNanIsZero) {
  EXPECT_EQ(clamp_probability(1.5), 1.0);
  EXPECT_EQ(clamp_probability(-0.25), 0.0);
  EXPECT_EQ(clamp_probability(std::numeric_limits<double>::quiet_NaN()), 0.0);
  EXPECT_EQ(clamp_probability(1.0), 1.0);
  EXPECT_EQ(clamp_probability(0.0), 0.0);
  // The smallest positive double must pass unchanged: only values below zero are raised to it.
  EXPECT_EQ(clamp_probability(std::numeric_limits<double>::denorm_min()),
            std::numeric_limits<double>::denorm_min());
}

TEST(ZeroMajorTerm, ExponentAboveZeroIsClampedAndUnderflowIsZero) {
  UnitProbabilities u;  // both logarithms 0
  // With both logarithms 0 the exponent is the coefficient 0.5, and exp(0.5), about 1.65, is cut
  // to 1.
  EXPECT_EQ(zero_major_term(0.5, 3, 1, u), 1.0);
  u = units_of(0.0, 0.5).units;                         // p_minor at its floor
  EXPECT_EQ(zero_major_term(0.0, 5000, 5000, u), 0.0);  // 1e-10^5000 underflows
}

}  // namespace
}  // namespace lotvista
