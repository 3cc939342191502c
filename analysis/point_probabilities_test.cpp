#include "analysis/point_probabilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tests/support/exact_lot.h"

namespace lotvista::analysis {
namespace {

using testing::binomial;
using testing::power;
using testing::Whole;

// C(K, x) C(N - K, n - x) / C(N, n) in whole numbers, at lots up to a billion
// units, near the mode and far in the tails.
TEST(PointProbabilities, HypergeometricTermsAreExactAtAnyLotSize) {
  struct Case {
    long long x, population, successes, draws;
  };
  for (const Case& c : {Case{3, 1000, 20, 80}, Case{0, 1000, 20, 80}, Case{15, 1000, 20, 80},
                        Case{100, 1000000, 10000, 10000}, Case{70, 1000000, 10000, 10000},
                        Case{1, 1000000000, 10000000, 50}, Case{12, 1000000000, 10000000, 50},
                        Case{2500, 1000000000, 500000000, 5000}, Case{7, 1000000000, 999999990, 7},
                        Case{2, 7, 3, 4}}) {
    const long double exact =
        ratio(binomial(c.successes, c.x) * binomial(c.population - c.successes, c.draws - c.x),
              binomial(c.population, c.draws));
    const double got = hypergeometric_probability(c.x, c.population, c.successes, c.draws);
    EXPECT_LE(std::fabs(got - exact), 2e-14 * exact) << c.x << " of " << c.draws << " from " << c.population;
  }
  EXPECT_EQ(hypergeometric_probability(5, 100, 4, 10), 0.0);  // more than the lot holds
  EXPECT_EQ(hypergeometric_probability(4, 10, 4, 10), 1.0);   // the whole lot drawn
  EXPECT_THROW(hypergeometric_probability(0, 10, 11, 3), std::invalid_argument);
}

// C(n, k) p^k q^(n - k) at p = 1/8 (a double exactly): C(n, k) 7^(n - k) / 8^n.
TEST(PointProbabilities, BinomialTermsAreExact) {
  for (const auto& [k, n] : {std::pair<long long, long long>{0, 10}, {10, 10}, {1, 10}, {125, 1000}, {60, 1000},
                             {30, 30}, {400, 3000}}) {
    const long double exact = ratio(binomial(n, k) * power(7, n - k), power(8, n));
    const double got = binomial_probability(k, n, 0.125);
    EXPECT_LE(std::fabs(got - exact), 2e-14 * exact) << k << " of " << n;
  }
  EXPECT_EQ(binomial_probability(0, 10, 0.0), 1.0);
  EXPECT_EQ(binomial_probability(3, 10, 1.0), 0.0);
}

// Stirling's error on either side of its table and of each change of series,
// against ln n! - ln(sqrt(2 pi n) (n / e)^n) worked to 40 digits. It enters an
// exponent, so its error there is the term's relative error: within 2e-16.
TEST(PointProbabilities, StirlingsErrorOnEitherSideOfEachForm) {
  for (const auto& [n, exact] : {std::pair<long long, double>{1, 0.08106146679532725822},
                                 {2, 0.041340695955409294094},
                                 {15, 0.005554733551962801371},
                                 {16, 0.0052076559196096404407},
                                 {35, 0.0023808876082341119857},
                                 {36, 0.0023147552905146838668},
                                 {80, 0.0010416612415616190685},
                                 {81, 0.0010288013577107775094},
                                 {500, 0.00016666664444446984119},
                                 {501, 0.00016633397657993270518},
                                 {1000000000, 8.333333333333333333e-11}})
    EXPECT_NEAR(stirling_error(n), exact, 2e-16) << n;
}

}  // namespace
}  // namespace lotvista::analysis
