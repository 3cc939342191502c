// One and two stages of least inspection.
#include <algorithm>
#include <vector>

#include "design/search/first_sample_order.h"
#include "design/search/inspection_search.h"
#include "design/search/monotone_search.h"

namespace lotvista::design {
// Each n from 2 to last while it may still give a better plan (every lot has
// its first sample inspected, I2), in the strides of first_sample_order.h.
void InspectionSearch::each_in_strides(int stages, int last, const std::function<void(int)>& search) {
  const auto past_ati = [&](int n) { return beyond(n) && pruned_(InspectionRule::first_sample_past_ati); };
  first_samples_in_strides(last, past_ati, [&](int n) {
    report(stages, n, last);
    search(n);
  });
}

// One stage: for each n, the largest accept number that holds the limit (the
// ATI falls as it rises, I2). Every lot has its n units inspected.
void InspectionSearch::one_stage() {
  const int last = std::min(limits_.max_sample, problem_.lot);
  // The largest accept number never falls as n grows (the plan accepts less at
  // every quality, I1): it is looked for from one above the last n's.
  int guess = 0;
  for (int n = 2; n <= last; ++n) {
    if (n % 64 == 0) report(1, n, last);
    if (beyond(n) && pruned_(InspectionRule::first_sample_past_ati)) break;
    if (best_ && beyond(least_ati(n, n)) && pruned_(InspectionRule::acceptance_bound_ati)) continue;
    SamplingPlan p = one_stage_plan(n, 0);
    if (!holds(p) && pruned_(InspectionRule::least_accept_fails_limit)) continue;
    const int top = std::min(limits_.max_accept, n - 1);
    const int highest = largest_holding_near(0, guess + 1, top, [&](int a) { return holds(one_stage_plan(n, a)); });
    guess = highest;
    offer_downwards(p, &SamplingPlan::a1, highest, 0);
  }
}

// Two stages. For fixed n1, a1, r1 and a2 the limit holds from some n2 on (I1),
// and the ATI never falls as n2 grows (I2): that least n2 is the only one to
// try. It never falls as a2 rises, nor, at a2 = r1 - 1, as r1 rises (I1).
void InspectionSearch::two_stages() {
  const int last = std::min(limits_.max_sample, problem_.lot - 1);
  each_in_strides(2, last, [&](int n1) { two_stage_first(n1); });
}

void InspectionSearch::two_stage_first(int n1) {
  if (best_ && beyond(least_ati(n1, n1 + limits_.max_sample)) && pruned_(InspectionRule::acceptance_bound_ati))
    return;
  SampleTerms& first = average().of(n1);
  const int top_a1 = std::min(limits_.max_accept, n1 - 1);
  for (int a1 = -1; a1 <= top_a1; ++a1) {
    if (a1 >= 0 && !holds(one_stage_plan(n1, a1)) && pruned_(InspectionRule::first_stage_fails_limit)) break;
    const double p1 = first.at_most(a1);
    const int cap = std::min(limits_.max_sample, problem_.lot - n1);
    // No plan of this n1 and a1 can be better than the best when no n2 is left.
    // Where the far tail of the first count lets the search look at plans a
    // little above the best, their n2 may be a little wider.
    const std::optional<SecondSizes> sizes = second_sizes(n1, p1, cap, 0.0);
    if (!sizes) continue;
    // Those of the far tail are found when first needed, with the best as it is
    // then: a better one only narrows them.
    std::optional<SecondSizes> tail_sizes;
    double q = 0.0;
    last_r1_n2_.assign(limits_.max_accept + 1, 1);
    for (int r1 = a1 + 2; r1 <= limits_.max_accept + 1; ++r1) {
      start_r1(first, a1, r1, q);
      if (tail_state_.in_tail() && !tail_sizes) tail_sizes = second_sizes(n1, p1, cap, largest_slack());
      const SecondSizes& window = tail_state_.in_tail() ? *tail_sizes : *sizes;
      if (!two_stage_second(n1, a1, r1, q, std::max(0.0, 1.0 - p1 - q), window)) break;
      if (!tail_state_.larger_r1_may_pass() && pruned_(InspectionRule::far_tail_ends_r1)) break;
      if (r1 - 1 >= n1 && pruned_(InspectionRule::reject_past_units)) break;  // a larger r1 only narrows a2
    }
    tail_state_.end();
  }
}

// The second samples a plan of n1 and a1 may have and still be better than
// the best, with the given slack above it. Its ATI is
//   N - (N - n1) A + (A - P1) n2 = N - (N - n1) P1 - (A - P1) (N - n1 - n2),
// with A its acceptance at the average and P1 = P(d1 <= a1). It falls as A
// rises (n1 + n2 <= N), and A - P1 is at most most_after_first: for n2 in
// [u, v] it is at least N - (N - n1) P1 - most_after_first(n1 + v, ...) (N - n1 - u).
std::optional<InspectionSearch::SecondSizes> InspectionSearch::second_sizes(int n1, double p1, int cap,
                                                                            double slack) {
  if (!best_) return SecondSizes{1, cap};
  constexpr int STEP = 32;
  const double lot = problem_.lot;
  // Whether every n2 from u to v is out.
  const auto out = [&](int u, int v) {
    const double gain = most_after_first(p1, n1 + v, n1 + u, v);
    return beyond_by(lot - (lot - n1) * p1 - gain * (lot - n1 - u), slack);
  };
  if (out(1, cap)) return pruned_(InspectionRule::second_sizes_out), std::nullopt;
  // Step by step from either end while every n2 of a step is out. The bound of
  // a run of steps is at most that of each step in it (its gain is no less: the
  // acceptance bound of more units, P(no major) of fewer before it; and so is
  // the N - n1 - u it multiplies), so a run that is out holds steps that are
  // out: once a step is out, runs of twice as many steps are tried while out.
  SecondSizes sizes{1, cap};
  for (int last_run = 1; out(sizes.least, std::min(cap, sizes.least + STEP - 1));) {
    if ((sizes.least += STEP) > cap) return pruned_(InspectionRule::second_sizes_out), std::nullopt;
    for (int run = 2 * last_run; sizes.least + run * STEP - 1 < cap; run *= 2) {
      if (!out(sizes.least, sizes.least + run * STEP - 1)) break;
      sizes.least += run * STEP, last_run = run;
    }
  }
  int top = sizes.least + (cap - sizes.least) / STEP * STEP;  // the last step's first n2
  for (int last_run = 1; top > sizes.least && out(top, std::min(cap, top + STEP - 1));) {
    top -= STEP;
    for (int run = 2 * last_run; top - (run - 1) * STEP > sizes.least; run *= 2) {
      if (!out(top - (run - 1) * STEP, std::min(cap, top + STEP - 1))) break;
      top -= run * STEP, last_run = run;
    }
  }
  sizes.most = std::min(cap, top + STEP - 1);
  if (sizes.least > 1 || sizes.most < cap) pruned_(InspectionRule::second_sizes_out);
  return sizes;
}

// The least n2 the last n1 searched had at a1, r1 and the first a2 + a2_step.
int& InspectionSearch::n2_of_last_n1(int a1, int r1, int a2_step) {
  auto& by_r1 = n2_of_last_n1_;
  if (static_cast<int>(by_r1.size()) <= a1 + 1) by_r1.resize(a1 + 2);
  auto& by_a2 = by_r1[a1 + 1];
  if (static_cast<int>(by_a2.size()) <= r1) by_a2.resize(r1 + 1);
  auto& n2 = by_a2[r1];
  if (static_cast<int>(n2.size()) <= a2_step) n2.resize(a2_step + 1, 0);
  return n2[a2_step];
}

// Returns false when no larger r1 can give a better plan either.
bool InspectionSearch::two_stage_second(int n1, int a1, int r1, double q, double rejected_first,
                                        const SecondSizes& sizes) {
  // No n2 outside sizes can give a plan better than the best.
  const int cap = sizes.most;
  SamplingPlan p;
  p.stages = 2;
  p.n1 = static_cast<Count>(n1), p.a1 = static_cast<Count>(a1), p.r1 = static_cast<Count>(r1);
  const int first_a2 = std::max(a1, r1 - 1);
  int previous = 1;
  // Where the least n2 is looked for first: one below the last n1's at this a1,
  // r1 and a2 (a larger first sample accepts less, so its least n2 is usually
  // a little smaller); else the last a2's, one step on.
  int guess = 1, step = 0, top_guess = cap;
  int known_past = -1;  // the a2 up to which a2_past_best_ahead found the ATI at the least n2 past the best
  for (int a2 = first_a2; a2 <= limits_.max_accept; ++a2) {
    const bool first = a2 == first_a2;
    p.a2 = static_cast<Count>(a2), p.r2 = static_cast<Count>(a2 + 1);
    // a2 < n1 + n2; and the least n2 never falls as a2 rises, nor at this a2 as
    // r1 rises (I1)
    const int plain_low = std::max(a2 - n1 + 1, sizes.least);
    const int low = std::max({previous, last_r1_n2_[a2], plain_low});
    if (low > plain_low) pruned_(InspectionRule::least_second_sample_rises);
    if (beyond(n1 + q * low)) return !(pruned_(InspectionRule::second_chance_past_ati) && first);
    if (beyond(n1 + rejected_first * (problem_.lot - n1) + q * low))
      return pruned_(InspectionRule::rejected_first_past_ati);
    // The ATI never falls as n2 grows (I2): at the least n2 it may have, it bounds all.
    p.n2 = static_cast<Count>(low);
    if (a2 <= known_past && pruned_(InspectionRule::fast_ati_at_least_n2)) continue;
    if (beyond(least_two_stage_ati(p)) && pruned_(InspectionRule::fast_ati_at_least_n2)) {
      // The least n2 of a larger a2 is no less than this (`previous` never
      // falls, and plain_low rises with a2).
      known_past = a2_past_best_ahead(p, std::max(previous, plain_low));
      continue;
    }
    int& remembered = n2_of_last_n1(a1, r1, a2 - first_a2);
    if (remembered > 0) guess = remembered - 1;
    const auto holds_at = [&](int size) {
      p.n2 = static_cast<Count>(size);
      return holds(p);
    };
    // The limit is looked at only up to the last n2 whose ATI may still be
    // better than the best: above it neither that n2 nor a larger one can give
    // a better plan (I2). Where that ends before the cap and the limit fails
    // there, the least n2 lies above it, and so does every larger a2's (I1).
    const int top = last_n2_within_best(p, low, cap, top_guess);
    top_guess = top;
    std::optional<int> n2;
    if (top == cap || !holds_at(top)) {
      if (top < cap) {
        pruned_(InspectionRule::limit_past_ati);
        previous = last_r1_n2_[a2] = top + 1;
        continue;
      }
      n2 = least_holding_near(low, guess, cap, holds_at);
    } else {
      n2 = least_holding_near(low, guess, top - 1, holds_at).value_or(top);
    }
    // A larger a2, or r1 with its first a2, accepts more (I1).
    if (!n2) return !(pruned_(InspectionRule::limit_fails_at_cap) && first);
    remembered = last_r1_n2_[a2] = *n2;
    if (!first) step = *n2 - previous;
    previous = *n2;
    guess = *n2 + step;
    p.n2 = static_cast<Count>(*n2);
    if (beyond(n1 + q * *n2)) return !(pruned_(InspectionRule::second_chance_past_ati) && first);
    if (beyond(n1 + rejected_first * (problem_.lot - n1) + q * *n2))
      return pruned_(InspectionRule::rejected_first_past_ati);
    const double least = least_two_stage_ati(p);
    if (!beyond(least) && !near_by_fast_ati(least)) offer(p);
  }
  return true;
}

// The largest a2 above p's, found in doubling steps, such that the plan of
// that a2 at n2 = `base` has its ATI, as least_two_stage_ati bounds it, past
// the best by more than ati_rounding_ (p's a2 where none). The ATI falls as a2
// rises and never falls as n2 grows (I2): every plan of an a2 between them
// with n2 at least `base` has an ATI at least that one's, so the same bound at
// its own least n2, the fast sums' error either way far below ati_rounding_,
// is past the best too (fast_ati_at_least_n2).
int InspectionSearch::a2_past_best_ahead(SamplingPlan p, int base) {
  const int from = p.a2, last = std::min(limits_.max_accept, p.n1 + base - 1);
  p.n2 = static_cast<Count>(base);
  const auto past = [&](int a2) {
    p.a2 = static_cast<Count>(a2), p.r2 = static_cast<Count>(a2 + 1);
    return beyond(least_two_stage_ati(p) - ati_rounding_);
  };
  // Seen to hold at an a2, it holds below it too, as the ATI falls as a2 rises:
  // doubling steps, then halving; only an a2 where it was seen to hold is kept.
  int known = from, above = last + 1;
  for (int step = 1; from + step <= last; step *= 2) {
    if (!past(from + step)) {
      above = from + step;
      break;
    }
    known = from + step;
  }
  while (above - known > 1) {
    const int middle = known + (above - known) / 2;
    (past(middle) ? known : above) = middle;
  }
  return known;
}

// The last n2 from `low` (whose ATI is not past the best) to `cap` whose ATI,
// as least_two_stage_ati bounds it, is not past the best: it never falls as n2
// grows (I2). Only where the limit is the AOQ's: the consumer's point is
// checked as cheaply as the ATI.
int InspectionSearch::last_n2_within_best(SamplingPlan p, int low, int cap, int guess) {
  if (!problem_.aoql || !best_) return cap;
  return largest_holding_near(low, guess, cap, [&](int size) {
    p.n2 = static_cast<Count>(size);
    return !beyond(least_two_stage_ati(p));
  });
}

}  // namespace lotvista::design
