// Three stages of n units each. For fixed n, a1, r1, a2 and r2 the ASN does not
// depend on a3 and acceptance rises with it (A1, A2): the least a3 meeting the
// producer's point is the only one to try against the consumer's.
#include <algorithm>

#include "design/search/asn_search.h"
#include "design/search/likelihood_ratio.h"
#include "design/search/monotone_search.h"

namespace lotvista::design {

// A three-stage plan taking shape: its first stage and n fixed, a2 being tried,
// with the fast sums of both qualities and what they accept by stage 2.
struct AsnSearch::ThirdStage {
  SamplingPlan plan;
  const ThirdStagePaths& at_aql;
  const ThirdStagePaths& at_ltpd;
  int top_a3;
  double by_two_a = 0.0, by_two_l = 0.0;
  int a3 = -1;       // the last least a3 of the fast sums at this a2, or -1
  int largest = -1;  // the last S of the bound below, where the next is sought first
};

void AsnSearch::three_stages() {
  const int last = std::min(first_sample_limit(), lot_ / 3);
  const int first = std::max(2, (smallest_total_ + 2) / 3);  // 3n units at least (A4)
  each_first_sample(3, first, last, {0.42, 0.39, 0.45}, [&](int n) { three_stage_first(n); });
}

void AsnSearch::three_stage_first(int n) {
  if (count_rules_rule_out(n, 3) && pruned_(AsnRule::count_rules_rule_out_n)) return;
  SampleTerms& at_a = scorer_.at_aql().of(n);
  SampleTerms& at_l = scorer_.at_ltpd().of(n);
  const int top_a1 = std::min(limits_.max_accept, n - 1);
  const double largest_p2 = (best_asn() + TIE) / n - 1;  // ASN >= n (1 + P2)
  const double later_most = later_stages_accept_at_most(n, 2);
  for (int a1 = -1; a1 <= top_a1; ++a1) {
    const FirstCount first_a = first_count(at_a, bound_aql_, a1), first_l = first_count(at_l, bound_ltpd_, a1);
    if (first_l.decides([&](double l) { return !consumer_possible(l); }) && pruned_(AsnRule::first_accepts_too_many))
      break;
    if (first_a.decides([&](double a) { return first_stage_passes_too_few(a, largest_p2); }) &&
        pruned_(AsnRule::first_passes_too_few))
      continue;
    if (first_a.decides([&](double a) { return first_stage_passes_too_few(a, later_most); }) &&
        pruned_(AsnRule::equal_stages_pass_too_few))
      continue;
    double p2 = 0.0;
    int largest_total = -1;  // the last S of the bound, where the next is sought first
    // The paths to the third stage, widened with r1.
    const int highest = std::min({limits_.max_accept, 3 * n - 1, 2 * n});  // the counts that reach stage 3
    ThirdStagePaths paths_a(at_a, a1, a1 + 2, highest), paths_l(at_l, a1, a1 + 2, highest);
    for (int r1 = a1 + 2; r1 <= limits_.max_accept + 1; ++r1) {
      if (r1 > a1 + 2) paths_a.widen(), paths_l.widen();
      if (r1 - 1 <= n) p2 += at_a.exactly(r1 - 1);  // as second_sample_chance sums it
      if (n * (1 + p2) > best_asn() + TIE && pruned_(AsnRule::second_chance_past_asn)) break;  // P2 grows with r1
      start_r1(at_a, r1);
      const auto next_r1 = [&] {
        if (!tail_state_.larger_r1_may_pass()) return !pruned_(AsnRule::far_tail_ends_r1);
        return r1 - 1 < n || !pruned_(AsnRule::reject_past_units);
      };
      // Even if every lot that goes on and shows no major among n more units
      // passed, the producer's point would fail (A3).
      if (!producer_possible(at_a.at_most(a1) + p2 * scorer_.at_aql().no_major(n))) {
        pruned_(AsnRule::later_stages_pass_too_few);
        if (!next_r1()) break;
        continue;
      }
      if (no_majors_) {
        const LaterStages later = later_stages(n, a1, r1, largest_total);
        if (later == LaterStages::NONE_FROM_HERE) break;
        if (later == LaterStages::NONE) {
          if (r1 - 1 >= n && pruned_(AsnRule::reject_past_units)) break;
          continue;
        }
      }
      if (!three_stage_second(n, a1, r1, p2, paths_a, paths_l)) break;
      if (!next_r1()) break;  // beyond n a larger r1 changes nothing but narrows r2
    }
  }
}

// Without majors, every a2, r2 and a3 of a three-stage plan is a rule on the
// counts (d1, d2, d3) of the lots that go on after stage 1, so the bound of
// second_sample_bound on the 2n units of the last two stages together, a
// two-stage plan of second sample 2n, bounds them all (A4); and a plan of a
// larger r1 passes at most the tail more at the AQL than it allows (A5).
AsnSearch::LaterStages AsnSearch::later_stages(int n, int a1, int r1, int& largest) {
  SamplingPlan both;
  both.stages = 2;
  both.n1 = static_cast<Count>(n), both.n2 = static_cast<Count>(2 * n);
  both.a1 = static_cast<Count>(a1), both.r1 = static_cast<Count>(r1);
  both.a2 = static_cast<Count>(a1), both.r2 = static_cast<Count>(a1 + 1);  // every lot that goes on fails
  // The bound needs the consumer's point to hold at a2 = a1: this plan accepts
  // at the LTPD what the first stage does, which first_accepts_too_many has
  // let through, but only to within its margin.
  if (!scorer_.consumer_holds(both)) return LaterStages::NONE;
  const double need = level_ - NP_MARGIN;
  const double bound = second_sample_bound(both, 2 * n, largest, need - tail_state_.tail());
  if (bound < need - tail_state_.tail() && pruned_(AsnRule::later_stages_bound_ends_r1))
    return LaterStages::NONE_FROM_HERE;
  if (bound < need && pruned_(AsnRule::later_stages_bound)) return LaterStages::NONE;
  return LaterStages::MAY_PASS;
}

// Returns false when no larger r1 can meet the consumer's point either. The
// fast sums over the paths to the third stage prune beyond the margin and
// decide clear of the limits; the engine decides within them.
bool AsnSearch::three_stage_second(int n, int a1, int r1, double p2, const ThirdStagePaths& at_aql,
                                   const ThirdStagePaths& at_ltpd) {
  const double no_major = scorer_.at_aql().no_major(n);
  const int top_a2 = std::min(limits_.max_accept, 2 * n - 1);
  const int top_a3 = std::min(limits_.max_accept, 3 * n - 1);
  const double third_accepts_most = later_stages_accept_at_most(n, 3);
  SamplingPlan plan;
  plan.stages = 3;
  ThirdStage third{plan, at_aql, at_ltpd, top_a3};
  SamplingPlan& p = third.plan;
  p.n1 = p.n2 = p.n3 = static_cast<Count>(n);
  p.a1 = static_cast<Count>(a1), p.r1 = static_cast<Count>(r1);
  for (int a2 = a1, next = a1 + 1; a2 <= top_a2; a2 = std::max(a2 + 1, next), next = a2 + 1) {
    const int least_r2 = std::max(r1, a2 + 2);
    if (least_r2 - 1 > top_a3) return a2 > a1;
    // With the least a3 an r2 allows, the consumer's point holds up to some r2
    // and never after; if it fails at the least r2, no larger a2 meets it either
    // (nor, at a2 = a1, a larger r1) (A1).
    third.by_two_l = at_ltpd.fast_accepted_by_stage_two(a2);
    const auto consumer_fails = [&](int r2) {
      return !consumer_possible(at_ltpd.acceptance(third.by_two_l, a2, r2, r2 - 1));
    };
    if (consumer_fails(least_r2)) return pruned_(AsnRule::third_consumer_fails) && a2 > a1;
    // The producer's point needs, at most, all that stage 2 accepts and, of what
    // goes on, no major among n more units (A3): that bound grows with r2.
    third.by_two_a = at_aql.fast_accepted_by_stage_two(a2);
    const auto producer_may_hold = [&](int r2) {
      return producer_possible(third.by_two_a + at_aql.third_sample_chance(a2, r2) * no_major);
    };
    // Of the lots that go on after stage 1 (P2, all without a major) and pass
    // stage 2 without a major (a share no_major of them), those stage 2 does
    // not accept may take the third sample: at most this, whatever r2 is.
    const double most_third = std::max(0.0, p2 * no_major - (third.by_two_a - at_aql.first_accepted())) + MARGIN;
    if (!producer_possible(third.by_two_a + most_third * no_major) && pruned_(AsnRule::third_chance_too_small))
      continue;
    const int top_r2 = std::min(top_a3 + 1, 2 * n + 1);  // beyond 2n + 1 nothing changes (A6)
    // What stage 2 accepts, and what the third may: at most third_accepts_most.
    const auto most_accepted_allows = [&](double by_two) { return producer_possible(by_two + third_accepts_most); };
    if (!most_accepted_allows(third.by_two_a) && pruned_(AsnRule::third_stage_accept_limit)) {
      // That grows with a2 (A1): every a2 below the least it allows fails so
      // too, unless one before it ends the loop (its least r2 past the limit,
      // or the consumer's point failing there: each holds from some a2 on, and
      // ends the loop with true past a1).
      const int last = least_holding(a2 + 1, top_a2, [&](int b) {
                         return most_accepted_allows(at_aql.fast_accepted_by_stage_two(b));
                       }).value_or(top_a2 + 1) - 1;
      if (last > a2) {
        a2 = last;
        const int last_r2 = std::max(r1, a2 + 2);
        if (last_r2 - 1 > top_a3) return true;
        third.by_two_l = at_ltpd.fast_accepted_by_stage_two(a2);
        if (consumer_fails(last_r2)) return pruned_(AsnRule::third_consumer_fails);
      }
      continue;
    }
    const int from = least_holding(least_r2, top_r2, producer_may_hold).value_or(top_r2 + 1);
    if (from > least_r2) pruned_(AsnRule::least_r2_for_aql);
    // The ASN grows with r2 (A2): from here on it is above the best (excluded).
    int too_many = top_r2 + 1;
    if (n * (1 + p2 + most_third) > best_asn() + TIE) {
      too_many = least_holding(from, top_r2, [&](int r2) {
                   return n * (1 + p2 + at_aql.third_sample_chance(a2, r2)) > best_asn() + TIE;
                 }).value_or(top_r2 + 1);
      if (too_many <= top_r2) pruned_(AsnRule::third_chance_past_asn);
    }
    if (from >= too_many || consumer_fails(from)) {
      // Without majors the producer's bound does not depend on a2 (what stage 2
      // accepts and what goes on to stage 3 add up to the same), so from stays
      // put while a2 + 2 <= from. Up to there the ASN at from only falls as a2
      // rises (A2), and the acceptance at the LTPD at from only rises (A1): once
      // the consumer's point fails at from it fails for each such a2, and where
      // the ASN is too high it stays so up to the first a2 at which it is not.
      // (Where the consumer's point fails at the least r2 of one passed over, it
      // fails at the next one tried, which ends the loop as it would have.)
      const int last = from - 2;
      if (no_majors_ && last > a2) {
        if (from < too_many || from > top_r2) {
          next = last + 1;
        } else {
          next = least_holding(a2 + 1, last, [&](int b) {
                   return n * (1 + p2 + at_aql.third_sample_chance(b, from)) <= best_asn() + TIE;
                 }).value_or(last + 1);
        }
        if (next > a2 + 1) pruned_(AsnRule::a2_skip_without_majors);
      }
      continue;
    }
    if (no_majors_ && !third_stage_may_pass(third, a2) && pruned_(AsnRule::third_stage_bound)) continue;
    const int to = least_holding(from + 1, too_many - 1, consumer_fails).value_or(too_many);  // excluded
    if (to < too_many) pruned_(AsnRule::consumer_fails_beyond_r2);
    third.a3 = -1;
    for (int r2 = from; r2 < to; ++r2) {
      if (n * (1 + p2 + at_aql.third_sample_chance(a2, r2)) > best_asn() + TIE &&
          pruned_(AsnRule::third_chance_past_asn))
        break;  // grows with r2
      if (try_third(third, a2, r2)) {
        if (least_alpha()) {
          // The same r2 again at the higher level: its least a3 only rises,
          // as it may with every r2 after it.
          third.a3 = -1;
          --r2;
          continue;
        }
        if (r2 + 1 < to) pruned_(AsnRule::first_passing_r2_best);
        break;
      }
    }
  }
  return true;
}

// Without majors, a bound on every r2 and a3 at this a2, as the one above on
// every a2 and n2 (A4): of the lots stage 2 does not accept, whatever r2 and a3
// are, those it rejects or the third stage decides, the likelihood ratio of an
// outcome (d1, d2, d3) depends on s = d1 + d2 + d3 alone and falls as s grows.
// The rule passing every s up to S is the plan with r2 = S + 1 and a3 = S; it
// holds at a2, stage 2's own.
bool AsnSearch::third_stage_may_pass(ThirdStage& third, int a2) {
  const auto at = [&](const ThirdStagePaths& paths, double by_two, int a3) {
    return paths.acceptance(by_two, a2, a3 + 1, a3);
  };
  const double need = level_ - tail_state_.slack() - NP_MARGIN;
  return threshold_rule_bound(
             a2, third.top_a3 + 1, third.largest, beta_, [&](int a3) { return at(third.at_ltpd, third.by_two_l, a3); },
             [&](int a3) { return at(third.at_aql, third.by_two_a, a3); }, need)
             .value_or(UNBOUNDED) >= need;
}

// The least a3 >= r2 - 1 meeting the producer's point, offered if it also meets
// the consumer's; true when it did (a larger r2 then only raises the ASN). The
// fast sums find it and decide clear of the limits; the engine decides within.
bool AsnSearch::try_third(ThirdStage& third, int a2, int r2) {
  SamplingPlan& p = third.plan;
  const int top_a3 = third.top_a3;
  p.a2 = static_cast<Count>(a2), p.r2 = static_cast<Count>(r2);
  const auto fast_a = [&](int a3) { return third.at_aql.acceptance(third.by_two_a, a2, r2, a3); };
  // That least a3 never rises with r2 (the plan accepts more at every a3, A1),
  // but it is at least r2 - 1. (Short of the producer's point by the slack of
  // the far tail, when there is one: the plans that may tell of one of a larger
  // r1.)
  const auto fast_holds = [&](int a3) { return fast_a(a3) >= level_ - tail_state_.slack(); };
  int low = top_a3;
  if (third.a3 < r2 - 1) {
    low = least_holding(r2 - 1, top_a3, fast_holds).value_or(top_a3);
  } else if (fast_holds(third.a3)) {
    low = 1 + largest_holding(r2 - 2, third.a3, [&](int a3) { return a3 < r2 - 1 || !fast_holds(a3); });
  }  // else it held nowhere at the last r2, and holds nowhere now
  third.a3 = low;
  if (tail_state_.in_tail()) {
    // A plan within the slack of the producer's point at the least a3 that
    // allows one, and the consumer's there (within the band): it may tell of a
    // plan of a larger r1 (A5). If the consumer's point fails there, it fails
    // for every a3 that meets the producer's.
    if (!fast_holds(low)) return false;
    const std::optional<bool> consumer = scorer_.consumer_clear(third.at_ltpd.acceptance(third.by_two_l, a2, r2, low));
    if (consumer == false) return false;
    tail_state_.met_near_plan();
    low = least_holding(low, top_a3, [&](int a3) { return fast_a(a3) >= level_; }).value_or(top_a3);
  }
  const auto producer_holds = [&](int a3) {
    p.a3 = static_cast<Count>(a3);
    if (const std::optional<bool> clear = scorer_.producer_clear(fast_a(a3))) return *clear;
    return scorer_.meets_producer(scorer_.acceptance(scorer_.at_aql(), p));
  };
  int a3 = low;
  while (a3 <= top_a3 && !producer_holds(a3)) ++a3;
  if (a3 > top_a3) return false;
  while (a3 > r2 - 1 && producer_holds(a3 - 1)) --a3;
  p.a3 = static_cast<Count>(a3);
  const std::optional<bool> clear = scorer_.consumer_clear(third.at_ltpd.acceptance(third.by_two_l, a2, r2, a3));
  if (!(clear ? *clear : scorer_.meets_consumer(scorer_.acceptance(scorer_.at_ltpd(), p)))) return false;
  const bool met = offer(p);
  return met || !least_alpha();
}

}  // namespace lotvista::design
