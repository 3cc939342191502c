// The likelihood-ratio bound (A4) on the second stage of a plan without majors.
#include <algorithm>

#include "design/search/asn_search.h"
#include "design/search/likelihood_ratio.h"
#include "design/search/monotone_search.h"

namespace lotvista::design {

// A bound on every a2 >= p.a2 (at which the consumer's point holds) of the
// plan's first stage (n1, a1, r1) and second sample n2. Of the lots that go on,
// those with s = d1 + d2 nonconforming units in all pass when s <= a2, and at a
// fixed n2 the ratio of an outcome's chance at the AQL to that at the LTPD
// depends on s alone and falls as s grows: A4's second form. More units can only
// help its best rule (it may ignore them), so the bound never falls as n2 grows.
// (With majors a larger sample also rejects more lots at the AQL, and the bound
// is not used.) S is sought first near largest, and largest is set to it.
double AsnSearch::second_sample_bound(SamplingPlan p, int n2, int& largest, double floor) {
  p.n2 = static_cast<Count>(n2);
  const int least = p.a2;
  // If every lot that goes on passing would still meet the consumer's point,
  // the best rule passes them all: nothing to bound. (Without majors the lots
  // that do not fail at the first stage are those with d1 < r1.)
  if (scorer_.at_ltpd().of(p.n1).at_most(p.r1 - 1) <= beta_ - MARGIN) return UNBOUNDED;
  // The second sample's sums are the bound's own, made faster than the
  // engine's for the many sizes the bound is asked of.
  const auto at = [&](QualityTerms& quality, BoundTerms& bound, int a2) {
    p.a2 = static_cast<Count>(a2), p.r2 = static_cast<Count>(a2 + 1);
    if (quality.never_accepted()) return 0.0;
    return PlanScorer::fast_acceptance_with(quality.of(p.n1), p,
                                            [&](int last) { return bound.at_most_through(p.n2, last); });
  };
  return threshold_rule_bound(
             least, limits_.max_accept + 1, largest, beta_, [&](int a2) { return at(scorer_.at_ltpd(), bound_ltpd_, a2); },
             [&](int a2) { return at(scorer_.at_aql(), bound_aql_, a2); }, floor)
      .value_or(UNBOUNDED);
}

// Without majors: the least n2 from low up to cap (at which the consumer's point
// holds with the least a2, p.a2, and the bound above allows a plan) at which
// the bound allows one, and the least a2 whose least n2 meeting the consumer's
// point is not below it. Both conditions hold from some n2 on (A1, A4); the n2
// is sought first near hint, the last one's, and hint is set to it.
AsnSearch::SecondStart AsnSearch::second_stage_start(const SamplingPlan& p, int low, int cap, int& largest,
                                                     int& hint) {
  const int least = p.a2;
  const int at_cap = largest;
  const double need = level_ - tail_state_.slack() - NP_MARGIN;
  SamplingPlan q = p;
  const auto may_pass = [&](int n2) {
    q.n2 = static_cast<Count>(n2);
    if (!scorer_.consumer_holds(q)) return false;
    return second_sample_bound(p, n2, largest, need) >= need;
  };
  int n2 = cap;
  if (low < cap) {
    const int guess = std::clamp(hint, low, cap);
    n2 = may_pass(guess) ? 1 + largest_holding(low - 1, guess - 1, [&](int x) { return x < low || !may_pass(x); })
                         : least_holding(guess + 1, cap, may_pass).value_or(cap);
  }
  hint = n2;
  if (n2 == low) return SecondStart{n2, least};
  // Below n2 the largest a2 meeting the consumer's point, plus one.
  int below = largest;
  q.n2 = static_cast<Count>(n2 - 1);
  largest = at_cap;
  if (!scorer_.consumer_holds(q)) return SecondStart{n2, least};
  second_sample_bound(p, n2 - 1, below, need);
  return SecondStart{n2, below + 1};
}

}  // namespace lotvista::design
