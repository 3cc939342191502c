// Three stages of n units each. For fixed n, a1, r1, a2 and r2 the largest a3
// that holds the limit gives the least ATI (I2); the limit fails for every
// larger r2 once it fails at a3 = r2 - 1, and for every larger a2 (and r1) once
// the plan cut after its second stage fails it (I1).
#include <algorithm>

#include "analysis/plan_cut.h"
#include "design/search/inspection_search.h"
#include "design/search/likelihood_ratio.h"
#include "design/search/monotone_search.h"
#include "design/search/plan_order.h"

namespace lotvista::design {
void InspectionSearch::three_stages() {
  const int last = std::min(limits_.max_sample, problem_.lot / 3);
  three_stage_start(last);
  each_in_strides(3, last, [&](int n) { three_stage_first(n); });
}

void InspectionSearch::three_stage_first(int n) {
  if (best_ && beyond(least_ati(n, 3 * n)) && pruned_(InspectionRule::acceptance_bound_ati)) return;
  if (best_ && beyond(count_rules_ati(n, 3, best_->ati + tie_)) &&
      pruned_(InspectionRule::count_rules_past_ati))
    return;
  SampleTerms& terms = average().of(n);
  const int top_a1 = std::min(limits_.max_accept, n - 1);
  // The counts that can reach the third stage.
  const int highest_count = std::min({limits_.max_accept, 3 * n - 1, 2 * n});
  for (int a1 = -1; a1 <= top_a1; ++a1) {
    if (a1 >= 0 && !holds(one_stage_plan(n, a1)) && pruned_(InspectionRule::first_stage_fails_limit)) break;
    // Lots accepted after the first stage cost at least 2n: the ATI is at least
    // N - (N - n) P1 - (A - P1) (N - 2n), with A - P1 at most most_after_first, as
    // in second_sizes. Even in the far tail of the first count.
    const double p1 = terms.at_most(a1), lot = problem_.lot;
    const double gain = most_after_first(p1, 3 * n, 2 * n, n);
    if (beyond_by(lot - (lot - n) * p1 - gain * (lot - 2 * n), largest_slack()) &&
        pruned_(InspectionRule::most_after_first_ati))
      continue;
    // Fast sums over the paths to the third stage, widened with r1. They can
    // differ from the engine's in the last bits, so they decide only beyond a
    // margin; the engine decides the rest.
    std::optional<ThirdStagePaths> at_average, at_ltpd;
    if (!average().never_accepted()) at_average.emplace(terms, a1, a1 + 2, highest_count);
    if (problem_.ltpd && !scorer_.at_ltpd().never_accepted())
      at_ltpd.emplace(scorer_.at_ltpd().of(n), a1, a1 + 2, highest_count);
    double q2 = 0.0;
    for (int r1 = a1 + 2; r1 <= limits_.max_accept + 1; ++r1) {
      if (r1 > a1 + 2) {
        if (at_average) at_average->widen();
        if (at_ltpd) at_ltpd->widen();
      }
      start_r1(terms, a1, r1, q2);
      if (beyond(n * (1 + q2)) && pruned_(InspectionRule::second_chance_past_ati)) break;  // grows with r1
      if (!three_stage_second(n, a1, r1, q2, at_average, at_ltpd)) break;
      if (!tail_state_.larger_r1_may_pass() && pruned_(InspectionRule::far_tail_ends_r1)) break;
      if (r1 - 1 >= n && pruned_(InspectionRule::reject_past_units)) break;
    }
    tail_state_.end();
  }
}

// With n, a1, r1 and a2 fixed, the most a plan can accept at the third stage at
// the average and still meet the consumer's point. Such lots have no major in
// 3n units, a1 < d1 < r1 and a2 < d1 + d2 = s, and the plan accepts some set of
// them, at most beta - P(accepted by stage 2) at the LTPD. Their likelihood
// ratio falls as k = s + d3 grows, so I3 (the second form) bounds it by the
// rules accepting every k up to a threshold, each the plan with r2 at its
// widest and a3 = k. From the fast sums, with a margin.
double InspectionSearch::most_at_third_stage(const ThirdStagePaths& at_average,
                                             const ThirdStagePaths& at_ltpd, double by_two,
                                             double by_two_at_ltpd, int a2, int top_a3) {
  if (a2 + 1 > top_a3) return 0.0;
  const int widest_r2 = at_average.highest_count() + 1;
  // Paths with s above a3 cannot pass the third stage: r2 beyond a3 + 1 changes nothing.
  const auto accepted = [&](const ThirdStagePaths& at, double by_two_there, int a3) {
    return a3 <= a2 ? by_two_there : at.acceptance(by_two_there, a2, std::min(widest_r2, a3 + 1), a3);
  };
  const auto at_good = [&](int a3) { return accepted(at_average, by_two, a3) - by_two; };
  const std::optional<double> most = threshold_rule_bound(
      a2, top_a3, third_threshold_, problem_.beta / 100,
      [&](int a3) { return accepted(at_ltpd, by_two_at_ltpd, a3); }, at_good);
  return std::max(0.0, most ? *most : at_good(top_a3)) + THRESHOLD_MARGIN;
}

// A lower bound on the ATI of a three-stage plan from the fast sums: their
// ATI, less a margin far beyond their rounding. Without them, the engine's.
double InspectionSearch::fast_ati(const std::optional<ThirdStagePaths>& paths, double first_accepted,
                                  double by_two, const SamplingPlan& p) {
  if (!paths) return ati(p);
  const double accepted = paths->acceptance(by_two, p.a2, p.r2, p.a3);
  const int n = p.n1;
  return first_accepted * n + (by_two - first_accepted) * 2 * n + (accepted - by_two) * 3 * n +
         (1.0 - accepted) * problem_.lot - fast_margin_;
}

bool InspectionSearch::three_stage_second(int n, int a1, int r1, double q2,
                                          const std::optional<ThirdStagePaths>& at_average,
                                          const std::optional<ThirdStagePaths>& at_ltpd) {
  SampleTerms& terms = average().of(n);
  const double first_accepted = terms.at_most(a1);
  const double rejected_first = std::max(0.0, 1.0 - first_accepted - q2);
  // Lots that go on cost at least 2n, those rejected at once N (I2).
  if (beyond(first_accepted * n + rejected_first * problem_.lot + q2 * 2 * n))
    return pruned_(InspectionRule::rejected_first_past_ati);
  const int top_a2 = std::min(limits_.max_accept, 2 * n - 1);
  const int top_a3 = std::min(limits_.max_accept, 3 * n - 1);
  SamplingPlan p;
  p.stages = 3;
  p.n1 = p.n2 = p.n3 = static_cast<Count>(n);
  p.a1 = static_cast<Count>(a1), p.r1 = static_cast<Count>(r1);
  double by_two_at_ltpd = 0.0;
  const auto holds_three = [&](const SamplingPlan& plan) {
    if (at_ltpd) {
      constexpr double FAST_MARGIN = 1e-7;  // percent
      const double fast = at_ltpd->acceptance(by_two_at_ltpd, plan.a2, plan.r2, plan.a3) * 100;
      if (fast <= problem_.beta - FAST_MARGIN) return true;
      if (fast > problem_.beta + FAST_MARGIN) return false;
    }
    return holds(plan);
  };
  for (int a2 = a1; a2 <= top_a2; ++a2) {
    p.a2 = static_cast<Count>(a2);
    if (at_ltpd) by_two_at_ltpd = at_ltpd->accepted_by_stage_two(a2);
    const double by_two = accepted_by_two(average(), p);  // r2 does not change it
    // Lots accepted by the second stage cost n or 2n, rejected at the first N, and
    // all others at least 3n, whatever r2 and a3 are (I2).
    if (beyond(first_accepted * n + (by_two - first_accepted) * 2 * n + rejected_first * problem_.lot +
               std::max(0.0, 1.0 - by_two - rejected_first) * 3 * n) &&
        pruned_(InspectionRule::third_units_past_ati))
      continue;
    // Lots accepted at the second stage cost 2n, at the third 3n.
    if (at_ltpd && at_average) {
      const double most = most_at_third_stage(*at_average, *at_ltpd, by_two, by_two_at_ltpd, a2, top_a3);
      const double lot = problem_.lot;
      if (beyond(lot - (lot - n) * first_accepted - (by_two - first_accepted) * (lot - 2 * n) -
                 most * (lot - 3 * n) - fast_margin_) &&
          pruned_(InspectionRule::third_stage_ratio_bound))
        continue;
    }
    int highest = top_a3;
    // Beyond 2n + 1 a larger r2 changes nothing but narrows a3 (I5).
    const int first_r2 = std::max(r1, a2 + 2), last_r2 = std::min(top_a3 + 1, 2 * n + 1);
    LastFigure ati_under_highest;  // later_r2_rank_after's, by its plan
    for (int r2 = first_r2; r2 <= last_r2; ++r2) {
      // From the fast sums, so the bounds from it are lowered by a margin far
      // beyond their rounding.
      const double q3 = at_average ? at_average->third_sample_chance(a2, r2)
                                   : PlanScorer::third_sample_chance(terms, terms, a1, r1, a2, r2);
      p.r2 = static_cast<Count>(r2);
      // Lots decided by the second stage cost n or 2n if accepted, N if rejected;
      // those that go on at least 3n.
      const double rejected = std::max(0.0, 1.0 - by_two - q3);
      // And the ATI never falls as a3 falls (I2): at the largest a3 still
      // possible it bounds every plan of this r2.
      p.a3 = static_cast<Count>(std::max(highest, r2 - 1));
      const auto least_holds = [&] {
        SamplingPlan least = p;
        least.a3 = static_cast<Count>(r2 - 1);
        return holds_three(least);
      };
      if (beyond(first_accepted * n + (by_two - first_accepted) * 2 * n + q3 * 3 * n +
                 rejected * problem_.lot - fast_margin_) ||
          beyond(fast_ati(at_average, first_accepted, by_two, p))) {
        pruned_(InspectionRule::largest_a3_past_ati);
        if (r2 == first_r2 && !least_holds()) return pruned_(InspectionRule::least_a3_fails_limit) && a2 > a1;
        continue;
      }
      // Where the limit is the AOQ's, a check far dearer than the ATI's, it is
      // looked at only from the least a3 whose ATI may still be better than the
      // best: below it no a3 can give a better plan (I2). Where the limit fails
      // there, every a3 that holds it lies below, and so does every larger r2's
      // (I1): no plan of this r2 is offered, and the next starts below it.
      const int top = std::max(highest, r2 - 1);
      const int from = least_a3_within_best(p, r2 - 1, top, at_average, first_accepted, by_two);
      p.a3 = static_cast<Count>(from);
      const bool from_holds = from > r2 - 1 && holds_three(p);
      if (from > r2 - 1 && !from_holds) {
        if (!least_holds()) {
          pruned_(InspectionRule::least_a3_fails_limit);
          if (r2 == first_r2) return a2 > a1;
          break;
        }
        pruned_(InspectionRule::limit_past_ati);
        highest = from - 1;
        continue;
      }
      // The largest a3 of the last r2 usually holds; else the least one tells
      // whether any does.
      p.a3 = static_cast<Count>(top);
      if (!(from_holds && from == top) && !holds_three(p)) {
        if (from == r2 - 1 && !least_holds()) {
          pruned_(InspectionRule::least_a3_fails_limit);
          if (r2 == first_r2) return a2 > a1;
          break;
        }
        highest = largest_holding(from, top - 1, [&](int a3) {
          p.a3 = static_cast<Count>(a3);
          return holds_three(p);
        });
      } else {
        highest = top;
      }
      offer_downwards(p, &SamplingPlan::a3, highest, r2 - 1, [&](const SamplingPlan& plan) {
        return fast_ati(at_average, first_accepted, by_two, plan);
      });
      if (r2 < last_r2 && later_r2_rank_after(p, highest, last_r2, ati_under_highest) &&
          pruned_(InspectionRule::later_r2_rank_after))
        break;
    }
  }
  return true;
}

// Whether every plan of p's n, a1, r1 and a2 with an r2 above p's, up to
// last_r2, ranks after the best (I7), where p's ASN at the average is at hand
// (offer formed it: the plan tied the best's ATI), and where the far tail has
// met a plan near the best already, or is not in force (I4: none of them is
// needed to tell it one). Their ASN is at least p's,
// and their ATI at least that of the plan Q that goes on at every count up to
// `highest`, p's largest a3 that holds the limit, and accepts up to it. So where
// p's ASN is above the best's by more than the tie and Q's ATI lies above the
// best's less the tie by more than the engine's rounding, each of them ranks
// after the best (plan_order.h), which none of them can then change. Q's ATI is
// kept in `kept` while `highest` stays.
bool InspectionSearch::later_r2_rank_after(const SamplingPlan& p, int highest, int last_r2,
                                           LastFigure& kept) {
  if (!best_ || (tail_state_.in_tail() && !tail_state_.met())) return false;
  if (!same_plan(last_asn_.plan, without_last_accept(p))) return false;
  if (!(last_asn_.value - best_->scored.asn_at_aql > ASN_TIE)) return false;
  SamplingPlan q = p;
  q.r2 = static_cast<Count>(std::min(highest + 1, last_r2));
  q.a3 = static_cast<Count>(highest);
  if (!same_plan(kept.plan, q)) kept = {q, ati(q)};
  return kept.value > best_->ati - tie_ + ati_rounding_;
}

// The least a3 from `low` to `top` (whose ATI is not past the best) whose
// ATI, as fast_ati bounds it, is not past the best: it never rises as a3 grows
// (I2). Only where the limit is the AOQ's: the consumer's point is checked as
// cheaply as the ATI.
int InspectionSearch::least_a3_within_best(SamplingPlan p, int low, int top,
                                           const std::optional<ThirdStagePaths>& at_average,
                                           double first_accepted, double by_two) {
  if (!problem_.aoql || !best_) return low;
  return least_holding(low, top,
                       [&](int a3) {
                         p.a3 = static_cast<Count>(a3);
                         return !beyond(fast_ati(at_average, first_accepted, by_two, p));
                       })
      .value_or(top);
}

}  // namespace lotvista::design
