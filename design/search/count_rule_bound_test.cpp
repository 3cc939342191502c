#include "design/search/count_rule_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/unit_probabilities.h"
#include "tests/support/count_rules.h"

namespace lotvista::design {
namespace {

struct Chances {
  double major, minor, q;
};

Chances chances(const UnitProbabilities& u) { return {u.p_major, u.p_minor, u.q}; }

// The least of ATI + lambda Pa(LTPD) over every rule on (stage, count), found
// by trying each one: a lot not accepted is rejected, at the whole lot.
double least_over_every_rule(int n, int stages, int lot, const Chances& good, const Chances& bad, double lambda) {
  double least = 1e300;
  testing::for_each_count_rule(
      n, stages, testing::count_terms(n, good.minor, good.q), testing::count_terms(n, bad.minor, bad.q),
      [&](const std::vector<std::vector<int>>&, const testing::CountRuleOutcome& outcome) {
        const double cost = outcome.accepted_units_good + lot * (1 - outcome.accepted_good);
        least = std::min(least, cost + lambda * outcome.accepted_bad);
      });
  return least;
}

// The backward induction gives the least priced ATI over every rule on the
// counts, as trying every rule does, for one, two and three stages, with and
// without majors, at prices from where every lot is accepted to where nearly
// every one is rejected: neither more (which would be no bound) nor less.
TEST(CountRuleBound, EqualsTheLeastOverEveryRuleOnTheCounts) {
  struct Case {
    int n, stages, lot;
    double average, ltpd, major, efficiency;
  };
  const Case cases[] = {{2, 1, 20, 10, 30, 0, 1.0},   {3, 2, 30, 5, 25, 0, 1.0},  {2, 2, 10, 10, 40, 20, 0.9},
                        {2, 3, 12, 10, 30, 0, 1.0},   {2, 3, 40, 15, 35, 10, 0.8}};
  for (const Case& c : cases) {
    const ShareSplit at_good = split_by_fraction(c.average, c.major / 100);
    const ShareSplit at_bad = split_by_fraction(c.ltpd, c.major / 100);
    const UnitProbabilities good = units_of_share(at_good.major, at_good.minor, c.efficiency).units;
    const UnitProbabilities bad = units_of_share(at_bad.major, at_bad.minor, c.efficiency).units;
    const std::vector<double> ln = ln_of_integers_up_to(c.n);
    SampleTerms terms(c.n, ln);
    terms.start_evaluation(good);
    const CountRuleBound bound(terms, c.stages, c.lot, good, bad, std::pow(1 - good.p_major, c.n));
    for (const double lambda : {0.01, 1.0, 5.0, 30.0, 300.0, 1e4}) {
      const double level = 0.1;
      const double expected = least_over_every_rule(c.n, c.stages, c.lot, chances(good), chances(bad), lambda);
      EXPECT_NEAR(bound.at(lambda, level).bound + lambda * level, expected, 1e-9 * c.lot)
          << c.n << " units, " << c.stages << " stages, lambda " << lambda;
    }
  }
}

}  // namespace
}  // namespace lotvista::design
