// Every rule on (stage, cumulative count of minors) of plans whose stages all
// have n units, tried one by one for the tests of the bounds that take the best
// of them by backward induction: a decision (0 accept, 1 go on, 2 reject) for
// each count of each stage, the last stage without going on, and what the rule
// accepts, walked path by path from the units' chances (a found major rejects).
#pragma once

#include <cmath>
#include <vector>

namespace lotvista::testing {

// The chance of no major and d minors among n units, for d from 0 to n.
inline std::vector<double> count_terms(int n, double minor, double q) {
  std::vector<double> terms(n + 1);
  for (int d = 0; d <= n; ++d) {
    double c = 1;
    for (int i = 1; i <= d; ++i) c = c * (n - d + i) / i;
    terms[d] = c * std::pow(minor, d) * std::pow(q, n - d);
  }
  return terms;
}

struct CountRuleOutcome {
  double accepted_good = 0, accepted_bad = 0;  // acceptance at each quality
  double accepted_units_good = 0;              // sum of the units inspected times the chance, of lots accepted at the good one
};

// Calls each(decisions, outcome) for every rule; decisions[k - 1][s] for stage k, count s.
template <class Each>
void for_each_count_rule(int n, int stages, const std::vector<double>& good, const std::vector<double>& bad,
                         const Each& each) {
  long rules = 1;
  for (int k = 1; k <= stages; ++k) rules *= static_cast<long>(std::pow(k < stages ? 3 : 2, k * n + 1));
  std::vector<std::vector<int>> decision(stages);
  for (long code = 0; code < rules; ++code) {
    long c = code;
    for (int k = 1; k <= stages; ++k) {
      decision[k - 1].assign(k * n + 1, 0);
      for (int s = 0; s <= k * n; ++s) {
        const int options = k < stages ? 3 : 2;
        const int d = static_cast<int>(c % options);
        c /= options;
        decision[k - 1][s] = k < stages ? d : (d == 0 ? 0 : 2);
      }
    }
    CountRuleOutcome outcome;
    struct Node {
      int k, s;
      double at_good, at_bad;
    };
    std::vector<Node> open = {{0, 0, 1.0, 1.0}};
    while (!open.empty()) {
      const Node node = open.back();
      open.pop_back();
      for (int d = 0; d <= n; ++d) {
        const double g = node.at_good * good[d], b = node.at_bad * bad[d];
        const int k = node.k + 1, s = node.s + d;
        const int what = decision[k - 1][s];
        if (what == 0) {
          outcome.accepted_good += g, outcome.accepted_bad += b;
          outcome.accepted_units_good += g * k * n;
        }
        if (what == 1) open.push_back({k, s, g, b});
      }
    }
    each(decision, outcome);
  }
}

}  // namespace lotvista::testing
