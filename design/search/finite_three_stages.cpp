// Three stages of n units each for one isolated lot.
#include <algorithm>
#include <optional>

#include "design/search/finite_lot_search.h"
#include "design/search/monotone_search.h"

namespace lotvista::design {

void FiniteSearch::three_stages() {
  const int last = static_cast<int>(std::min<long long>(limits_.max_sample, lot_ / 3));
  each_first_sample(last, [&](int n) {
    if (3 * n < fewest_units_) return pruned(FiniteRule::fewest_units);  // F6
    // The third stage's chances for every a3 at once, and the second's for
    // every a2 and r2 (a reject number above 2n + 1 decides as 2n + 1 does, F5).
    const int columns = std::min(limits_.max_accept, 3 * n - 1) + 1;
    const int limit = std::min(limits_.max_accept + 1, 2 * n + 1);
    const LotPoint::Last third_aql = aql_.last_stage(2 * n, n, columns);
    const LotPoint::Last third_ltpd = ltpd_.last_stage(2 * n, n, columns);
    // The second stage spread for every a2 and r2 after a1 and r1, kept from
    // the last first stage: the first stages of one a1 come with r1 rising by
    // one, and each adds the lots open at r1 - 1 minors, drawn on.
    int spread_a1 = -2, spread_r1 = -2;
    LotPoint::Spread spread_aql, spread_ltpd;
    each_first_stage(n, n, [&](int a1, int r1, const FirstStage& f) {
      if (a1 == spread_a1 && r1 == spread_r1 + 1) {
        aql_.widen(spread_aql, *f.spread_aql, r1 - 1, n, limit);
        ltpd_.widen(spread_ltpd, *f.spread_ltpd, r1 - 1, n, limit);
      } else {
        spread_aql = aql_.spread(f.at_aql, n, limit);
        spread_ltpd = ltpd_.spread(f.at_ltpd, n, limit);
      }
      spread_a1 = a1, spread_r1 = r1;
      const Second s{f, spread_aql, spread_ltpd, third_aql, third_ltpd};
      // What stage 2 accepts at the LTPD rises with a2 and does not depend on
      // r2; the plan accepts at least that (F2, F3).
      int top_a2 = std::min(limits_.max_accept, 2 * n - 1);
      while (top_a2 >= a1 && !consumer_possible(ltpd_.accepted_by(s.ltpd, top_a2)))
        --top_a2, pruned(FiniteRule::second_accepts_too_many);
      for (int r2 = r1; r2 <= limit; ++r2) {
        // The least a2 and a3 of r2, a1 and r2 - 1, already accept too many
        // at the LTPD: then so does every plan of r2 or a larger r2, and at
        // the first r2, r1, those of a larger r1 (F2).
        if (!consumer_possible(ltpd_.accepted_with(s.ltpd, s.third_ltpd, a1, r2, r2 - 1))) {
          if (r2 > r1) return pruned(FiniteRule::larger_r2_accepts_too_many), true;
          return pruned(FiniteRule::larger_r1_accepts_too_many), false;
        }
        // Not rejected by stage 2 rises with r2 and does not depend on a2 (F2, F3).
        if (!producer_possible(aql_.accepted_by(s.aql, r2 - 1))) {
          pruned(FiniteRule::second_rejects_too_many);
          continue;
        }
        // ASN = n (1 + P2 + P3), P3 falling as a2 rises and rising with r2 (F4):
        // past the bound at the largest a2 allowed, no larger r2 has a plan.
        if (r2 - 2 >= top_a2 && n * (1 + f.p2 + aql_.open_between(s.aql, top_a2, r2)) > bound() + TIE)
          return pruned(FiniteRule::larger_r2_past_asn), true;
        third_stages(n, a1, r1, r2, std::min(top_a2, r2 - 2), s);
      }
      if (limit < limits_.max_accept + 1) pruned(FiniteRule::reject_past_units);
      return true;
    });
  });
}



void FiniteSearch::third_stages(int n, int a1, int r1, int r2, int top_a2, const Second& s) {
  const FirstStage& f = s.first;
  const int top = std::min(limits_.max_accept, 3 * n - 1);
  int guess = r2 - 1;  // where the least a3 of the last a2 was: a larger a2 needs no larger a3 (F2)
  for (int a2 = a1; a2 <= top_a2; ++a2) {
    // ASN = n (1 + P2 + P3); P3 falls as a2 rises (F4).
    if (n * (1 + f.p2 + aql_.open_between(s.aql, a2, r2)) > bound() + TIE) {
      pruned(FiniteRule::third_chance_past_asn);
      continue;
    }
    // The ASN does not depend on a3; a larger a3 accepts more at the LTPD and
    // comes later in the order, so the least a3 meeting the producer's point
    // is the only one to try (F2, F4). It is found by the sums for every a3,
    // then confirmed by the plan's own.
    const auto producer_at = [&](int a3) {
      return producer_possible(aql_.accepted_with(s.aql, s.third_aql, a2, r2, a3));
    };
    std::optional<int> a3 = least_holding_near(r2 - 1, guess, top, producer_at);
    if (!a3) continue;
    guess = *a3;
    if (*a3 < top) pruned(FiniteRule::least_third_accept_best);
    if (!consumer_possible(ltpd_.accepted_with(s.ltpd, s.third_ltpd, a2, r2, *a3))) continue;
    const LotPoint::Walk second_aql = aql_.stage(f.at_aql, n, a2, r2);
    const LotPoint::Walk second_ltpd = ltpd_.stage(f.at_ltpd, n, a2, r2);
    for (; *a3 <= top; ++*a3) {
      const LotPoint::Walk at_aql = aql_.stage(second_aql, n, *a3, *a3 + 1);
      if (!producer(aql_.accepted(at_aql))) continue;
      offer(plan_of(3, {n, a1, r1, n, a2, r2, n, *a3}), at_aql, ltpd_.stage(second_ltpd, n, *a3, *a3 + 1));
      break;
    }
  }
}

}  // namespace lotvista::design
