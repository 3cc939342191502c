// A lower bound on the ATI at the average of every plan of K stages of n units
// each that meets the consumer's point, by relaxing the point with a price
// lambda >= 0 on acceptance at the LTPD (the fact I6 of inspection_rules.h).
//
// The fact. A plan of the family decides after each stage k, on the units seen
// so far (m_k = k n of them), to accept, to reject or to go on; a found major
// rejects, and otherwise it decides on the cumulative count s of minors. Given
// no major, a path of counts has the chance prod C(n, d_j) pm^d_j q^(n - d_j)
// at a quality, so its chance at the LTPD over its chance at the average is
//   LR_k(s) = (pm1 / pm0)^s (q1 / q0)^(m_k - s),
// a function of (k, s) alone. For any rule R on (k, s) (plans of the family,
// and every other rule, accept and reject numbers of any kind),
//   ATI(R) + lambda Pa_LTPD(R) = E_average[cost], where a lot accepted at
//   (k, s) costs m_k + lambda LR_k(s), a rejected one N (a major, or the rule),
// and backward induction over (k, s) gives the least of it over all rules:
//   V_K(s) = min(m_K + lambda LR_K(s), N)
//   C_k(s) = P(major in n) N + sum_d T(d) V_{k+1}(s + d)
//   V_k(s) = min(m_k + lambda LR_k(s), N, C_k(s)),   k < K
//   L(lambda) = P(major in n) N + sum_d T(d) V_1(d)
// with T(d) the chance of no major and d minors among n units at the average.
// Every plan with Pa_LTPD <= beta then has ATI >= L(lambda) - lambda beta, for
// every lambda >= 0. L is concave (a least of lines in lambda), and its slope
// at lambda is the acceptance at the LTPD of the rule that attains it.
//
// The sums. Counts d whose terms are below 1e-18 at either end are left out,
// their chance given the least cost a lot can have after the stage, m_k (every
// option from there costs at least that): that only lowers the bound. The last
// stage's V is min(m_K + lambda LR_K, N), a threshold in s, so C_{K-1} is a sum
// of a head of the terms at the average (cost m_K), of the same head at the LTPD
// (T(d) LR(d) is the LTPD's term, times LR_{K-1}(s) lambda) and the rest at N.
// Everything is rounded a few hundred times in doubles of at most N, so the
// caller lowers the bound by a margin far beyond that, and takes beta a margin
// above its own (the engine's acceptance at the LTPD may sit a few ulps below
// the true one).
#pragma once

#include <vector>

#include "engine/sample_terms.h"
#include "records.h"

namespace lotvista::design {

class CountRuleBound {
 public:
  // `terms`: the sample terms of n at the average; `average`, `ltpd`: the
  // units at each; `no_major`: P(no major among n) at the average.
  CountRuleBound(SampleTerms& terms, int stages, int lot, const UnitProbabilities& average,
                 const UnitProbabilities& ltpd, double no_major);

  struct Value {
    double bound;  // L(lambda) - lambda level
    double slope;  // its slope: acceptance at the LTPD of the rule attaining L, less level
  };
  // The rule attaining L: at each stage k, what it does at each count s from k
  // times the least count kept (0 accept, 1 go on, 2 reject).
  struct Rule {
    std::vector<int> from;
    std::vector<std::vector<signed char>> decisions;
    // The largest s up to which it accepts every count (from - 1 where it
    // accepts none), and the least s above that it rejects.
    int accept_number(int stage) const;
    int reject_number(int stage) const;
  };
  Value at(double lambda, double level, Rule* rule = nullptr) const;

  // The largest bound found over lambda, trying `lambda` first (and set to the
  // best one found), stopping as soon as the bound passes `enough`.
  double largest(double& lambda, double level, double enough) const;

 private:
  double ln_ratio(int k, int s) const;  // ln LR_k(s)

  // Whether a lot accepted at (k, s) costs less than a rejected one.
  bool accepts(int k, int s, double ln_lambda) const;

  const int n_, stages_;
  const double lot_;
  int lo_ = 0, hi_ = -1;                    // the counts kept
  std::vector<double> good_, bad_;          // T(d) at the average and at the LTPD, d from lo_
  std::vector<double> good_sum_, bad_sum_;  // their running sums
  double major_ = 0;                        // P(major among n)
  double rest_ = 0;                         // the chance of the counts left out
  double ln_minor_ratio_ = 0, ln_q_ratio_ = 0;
};

}  // namespace lotvista::design
