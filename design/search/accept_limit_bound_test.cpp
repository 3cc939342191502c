#include "design/search/accept_limit_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/unit_probabilities.h"
#include "tests/support/count_rules.h"

namespace lotvista::design {
namespace {

struct Chances {
  double minor, q;
};

// The most of Pa(AQL) - lambda Pa(LTPD) over every rule on (stage, count) that
// accepts no count above `limit`, found by trying each one.
double most_over_every_rule(int n, int stages, int limit, const Chances& good, const Chances& bad, double lambda) {
  double most = -1e300;
  testing::for_each_count_rule(
      n, stages, testing::count_terms(n, good.minor, good.q), testing::count_terms(n, bad.minor, bad.q),
      [&](const std::vector<std::vector<int>>& decision, const testing::CountRuleOutcome& outcome) {
        for (std::size_t k = 0; k < decision.size(); ++k)
          for (std::size_t s = limit + 1; s < decision[k].size(); ++s)
            if (decision[k][s] == 0) return;
        most = std::max(most, outcome.accepted_good - lambda * outcome.accepted_bad);
      });
  return most;
}

// The backward induction gives the most priced acceptance over every rule on
// the counts within the accept limit, as trying every rule does, for one, two
// and three stages, with and without majors, limits that bind at each stage
// and one that does not, at prices from where every lot is accepted to where
// nearly every one is rejected: never less (which would be no bound), and more
// only by the room its terms are given.
TEST(AcceptLimitBound, EqualsTheMostOverEveryRuleWithinTheLimit) {
  struct Case {
    int n, stages, limit;
    double aql, ltpd, major, efficiency;
  };
  const Case cases[] = {{3, 1, 1, 10, 30, 0, 1.0},  {2, 2, 1, 10, 30, 0, 1.0},  {3, 2, 2, 20, 40, 0, 1.0},
                        {2, 2, 9, 10, 40, 20, 0.9}, {2, 3, 2, 15, 35, 0, 1.0},  {2, 3, 1, 10, 50, 10, 0.8},
                        {2, 3, 3, 30, 45, 0, 1.0},  {2, 3, 9, 10, 30, 0, 1.0}};
  for (const Case& c : cases) {
    const ShareSplit at_good = split_by_fraction(c.aql, c.major / 100);
    const ShareSplit at_bad = split_by_fraction(c.ltpd, c.major / 100);
    const UnitProbabilities good = units_of_share(at_good.major, at_good.minor, c.efficiency).units;
    const UnitProbabilities bad = units_of_share(at_bad.major, at_bad.minor, c.efficiency).units;
    const std::vector<double> ln = ln_of_integers_up_to(c.n);
    SampleTerms terms(c.n, ln);
    terms.start_evaluation(good);
    const AcceptLimitBound bound(terms, c.stages, c.limit, good, bad);
    for (const double lambda : {0.01, 0.3, 1.0, 2.0, 5.0, 30.0, 1e3}) {
      const double expected =
          most_over_every_rule(c.n, c.stages, c.limit, {good.p_minor, good.q}, {bad.p_minor, bad.q}, lambda);
      // Its terms are taken a relative 1e-8 high at the AQL and low at the
      // LTPD: never below the most, above it by no more than that room, once
      // for each stage it is summed over and once for the price.
      const double most = bound.at(lambda).most;
      EXPECT_GE(most, expected - 1e-12)
          << c.n << " units, " << c.stages << " stages, limit " << c.limit << ", lambda " << lambda;
      EXPECT_LE(most, expected + 2e-8 * (c.stages + lambda))
          << c.n << " units, " << c.stages << " stages, limit " << c.limit << ", lambda " << lambda;
    }
  }
}

// Where a plan meets both points the bound never rules its stage size out; a
// little past the last level it allows, it does, and then at every higher one.
TEST(AcceptLimitBound, RulesOutExactlyPastTheBestPricedLevel) {
  const ShareSplit at_good = split_by_fraction(10, 0), at_bad = split_by_fraction(30, 0);
  const UnitProbabilities good = units_of_share(at_good.major, at_good.minor, 1.0).units;
  const UnitProbabilities bad = units_of_share(at_bad.major, at_bad.minor, 1.0).units;
  const std::vector<double> ln = ln_of_integers_up_to(3);
  SampleTerms terms(3, ln);
  terms.start_evaluation(good);
  const AcceptLimitBound bound(terms, 2, 2, good, bad);
  // The least over lambda of M(lambda) + lambda beta by the brute force, which
  // is convex in lambda: a search of thirds on ln lambda.
  const double beta = 0.5;
  const auto priced = [&](double ln_l) {
    const double l = std::exp(ln_l);
    return most_over_every_rule(3, 2, 2, {good.p_minor, good.q}, {bad.p_minor, bad.q}, l) + l * beta;
  };
  double from = std::log(1e-3), to = std::log(1e3);
  for (int step = 0; step < 200; ++step) {
    const double a = from + (to - from) / 3, b = to - (to - from) / 3;
    (priced(a) < priced(b) ? to : from) = (priced(a) < priced(b) ? b : a);
  }
  const double least = priced((from + to) / 2);
  double lambda = 1;
  EXPECT_FALSE(bound.rules_out(lambda, least - 1e-6, beta, 0));
  lambda = 1;
  EXPECT_TRUE(bound.rules_out(lambda, least + 1e-4, beta, 0));
}

}  // namespace
}  // namespace lotvista::design
