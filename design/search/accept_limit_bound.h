// An upper bound on acceptance at the AQL, less lambda times acceptance at the
// LTPD, of every plan of K stages of n units each whose accept numbers are all
// within a limit A (the fact A7 of asn_rules.h).
//
// The fact. As for count_rule_bound.h, a plan decides after each stage k on the
// cumulative count s of minors among the k n units seen (a found major
// rejects), and a path of counts with no major has at the LTPD the chance at
// the AQL times LR_k(s) = (pm1 / pm0)^s (q1 / q0)^(k n - s). With every accept
// number at most A, no lot is accepted at a count above A, and since the count
// only rises, none whose count ever passed A. For every rule R on (k, s) that
// accepts only at counts up to A (plans of the family among them),
//   Pa_AQL(R) - lambda Pa_LTPD(R) = E_AQL[gain], where a lot accepted at
//   (k, s) gains 1 - lambda LR_k(s) and a rejected one nothing,
// and backward induction gives the most of it over all such rules:
//   W_K(s) = max(0, 1 - lambda LR_K(s))                    for s <= A
//   W_k(s) = max(0, 1 - lambda LR_k(s), sum_d T(d) W_{k+1}(s + d))
//   W_k(s) = 0 for s > A,   M(lambda) = sum_d T(d) W_1(d)
// with T(d) the chance of no major and d minors among n units at the AQL. A plan
// with Pa_AQL >= level and Pa_LTPD <= beta has level - lambda beta <= M(lambda)
// for every lambda >= 0; so if some lambda gives M(lambda) < level - lambda beta,
// no plan of stage size n meets both points (weak duality). M is convex in
// lambda (a most of lines), its slope there minus the acceptance at the LTPD of
// the rule attaining it.
//
// The sums. Counts whose terms are below 1e-18 are left out and their chance
// counted as gaining 1 (no lot gains more): that only raises M. The last stage
// accepts up to a threshold in s, so the stage before it takes a head of the
// terms at the AQL and of T(d) LR_1(d) (LR_{k+1}(s + d) = LR_k(s) LR_1(d)).
// The terms come from a recurrence on their coefficients, within a relative
// 1e-9 of the engine's, and are taken a relative 1e-8 high at the AQL and low
// at the LTPD, which again only raises M. Everything else is a few thousand
// roundings of numbers at most 1, so the caller compares with a margin far
// beyond that.
#pragma once

#include <vector>

#include "engine/sample_terms.h"
#include "records.h"

namespace lotvista::design {

class AcceptLimitBound {
 public:
  // `terms`: the sample terms of n at the AQL; `aql`, `ltpd`: the units at
  // each; `limit`: the largest accept number.
  AcceptLimitBound(SampleTerms& terms, int stages, int limit, const UnitProbabilities& aql,
                   const UnitProbabilities& ltpd);

  struct Value {
    double most;   // M(lambda)
    double slope;  // its slope: minus acceptance at the LTPD of the rule attaining it
  };
  Value at(double lambda) const;

  // Whether some lambda gives M(lambda) + margin < level - lambda beta, trying
  // `lambda` first and set to the lambda where the gap was least.
  bool rules_out(double& lambda, double level, double beta, double margin) const;

 private:
  double ln_ratio(int k, int s) const;  // ln LR_k(s)

  const int n_, stages_, limit_;
  int lo_ = 0, hi_ = -1;                    // the counts kept
  std::vector<double> good_, bad_;          // T(d) at the AQL and T(d) LR_1(d), d from lo_
  std::vector<double> good_sum_, bad_sum_;  // their running sums
  double rest_ = 0;                         // the chance of no major and the counts left out
  double ln_minor_ratio_ = 0, ln_q_ratio_ = 0;
};

}  // namespace lotvista::design
