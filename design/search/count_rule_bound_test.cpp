#include "design/search/count_rule_bound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/unit_probabilities.h"

namespace lotvista::design {
namespace {

struct Chances {
  double major, minor, q;
};

Chances chances(const UnitProbabilities& u) { return {u.p_major, u.p_minor, u.q}; }

double choose(int n, int k) {
  double c = 1;
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return c;
}

// The least of ATI + lambda Pa(LTPD) over every rule on (stage, count), found
// by trying each one: a decision (0 accept, 1 go on, 2 reject) for each count
// of each stage, the last stage without going on. The chances of each path are
// summed from the units' chances directly.
double least_over_every_rule(int n, int stages, int lot, const Chances& good, const Chances& bad, double lambda) {
  int rules = 1;
  for (int k = 1; k <= stages; ++k) rules *= static_cast<int>(std::pow(k < stages ? 3 : 2, k * n + 1));
  std::vector<double> term_good(n + 1), term_bad(n + 1);
  for (int d = 0; d <= n; ++d) {
    term_good[d] = choose(n, d) * std::pow(good.minor, d) * std::pow(good.q, n - d);
    term_bad[d] = choose(n, d) * std::pow(bad.minor, d) * std::pow(bad.q, n - d);
  }
  const double major_good = 1 - std::pow(1 - good.major, n);
  double least = 1e300;
  std::vector<std::vector<int>> decision(stages);
  for (int code = 0; code < rules; ++code) {
    int c = code;
    for (int k = 1; k <= stages; ++k) {
      decision[k - 1].assign(k * n + 1, 0);
      for (int s = 0; s <= k * n; ++s) {
        const int options = k < stages ? 3 : 2;
        const int d = c % options;
        c /= options;
        decision[k - 1][s] = k < stages ? d : (d == 0 ? 0 : 2);
      }
    }
    // Expected cost at the average, and acceptance at the LTPD, by walking the paths.
    double cost = 0, accepted_bad = 0;
    struct Node {
      int k, s;
      double at_good, at_bad;
    };
    std::vector<Node> open = {{0, 0, 1.0, 1.0}};
    while (!open.empty()) {
      const Node node = open.back();
      open.pop_back();
      cost += node.at_good * major_good * lot;
      for (int d = 0; d <= n; ++d) {
        const double g = node.at_good * term_good[d], b = node.at_bad * term_bad[d];
        const int k = node.k + 1, s = node.s + d;
        const int what = decision[k - 1][s];
        if (what == 0) cost += g * k * n, accepted_bad += b;
        if (what == 2) cost += g * lot;
        if (what == 1) open.push_back({k, s, g, b});
      }
    }
    least = std::min(least, cost + lambda * accepted_bad);
  }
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
