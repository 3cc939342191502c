// The likelihood-ratio bound of the searches (Neyman-Pearson), in its two forms.
//
// The fact: between a better quality ("good") and a worse one ("bad"), where the
// chance of each outcome at good over its chance at bad falls as a count k of the
// outcome rises, no rule on the outcomes (nor any random choice between rules)
// that accepts at most `level` at bad accepts more at good than the threshold
// rule: accept every k up to some S, and of k = S + 1 the share that uses up what
// is left of `level` at bad.
//
// 1. On one binomial count of n units: the count of units seen as nonconforming
//    is sufficient (given that a unit is nonconforming its chance of being major
//    is the same at both qualities), and every plan of the families decides on
//    at most its largest number of units. The terms are exp of lgamma sums,
//    relative error about 1e-13 each; callers allow LIKELIHOOD_RATIO_MARGIN
//    (1e-5), which also covers the engine's floor of 1e-10 on a unit's chance
//    of a minor over 15,000 units (about 1.5e-6).
// 2. On the rules "pass every count up to k" of a family of plans, k from least
//    up, given as their acceptances at bad and at good (both rising with k). The
//    sums come from the fast sums of the search, within 4e-12 of the engine's;
//    the limit is taken a margin above `level`, and the share is widened by that
//    margin, so rounding in the sums can only raise the bound.
#pragma once

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "design/search/monotone_search.h"

namespace lotvista::design {

// What the callers allow the bounds of either form, as a probability: beyond
// the terms' rounding, and the engine's floor on a unit's chance of a minor.
constexpr double LIKELIHOOD_RATIO_MARGIN = 1e-5;

// Form 1: the most a test on n units accepts at `good` (a unit's chance of being
// nonconforming) while accepting at most `level` at `bad` (> good).
double most_accepted_by_any_test(int n, double good, double bad, double level);
// The least a test on n units accepts at `bad` while accepting at least `level`
// at `good`: at most beta + margin exactly where some test on n units holds both
// points.
double least_accepted_by_any_test(int n, double good, double bad, double level);

// Form 2. What no rule of the family accepts more of at good than, while
// accepting at most `limit` at bad: at_good(S) + share (at_good(S + 1) -
// at_good(S)), S the largest k in [held, top] with at_bad(k) <= limit, where the
// caller knows it holds at `held`. Nothing when it holds up to top: every rule of
// the family then holds the limit, and the caller bounds them as it can. Where
// at_good(S + 1) is already below `floor`, that value, which bounds the result,
// is returned at once. S is sought first near `largest`, which is set to it.
constexpr double THRESHOLD_MARGIN = 1e-9;
template <class AtBad, class AtGood>
std::optional<double> threshold_rule_bound(int held, int top, int& largest, double limit, const AtBad& at_bad,
                                           const AtGood& at_good,
                                           double floor = -std::numeric_limits<double>::infinity()) {
  limit += THRESHOLD_MARGIN;
  std::pair<int, double> seen[2] = {{held - 2, 0.0}, {held - 2, 0.0}};  // the last two at bad
  const auto bad = [&](int k) {
    for (const auto& [at, value] : seen)
      if (at == k) return value;
    seen[1] = seen[0];
    seen[0] = {k, at_bad(k)};
    return seen[0].second;
  };
  const auto holds = [&](int k) { return bad(k) <= limit; };
  const int guess = std::clamp(largest, held, top);
  if (guess == held || holds(guess)) {
    const std::optional<int> failing = least_holding(guess + 1, top, [&](int k) { return !holds(k); });
    if (!failing) return std::nullopt;
    largest = *failing - 1;
  } else {
    largest = largest_holding(held, guess - 1, holds);
  }
  const double failed_good = at_good(largest + 1);
  if (failed_good < floor) return failed_good;
  const double held_good = at_good(largest);
  const double held_bad = bad(largest), failed_bad = bad(largest + 1);
  const double rise = failed_bad - held_bad;
  const double share =
      rise > THRESHOLD_MARGIN ? std::clamp((limit - held_bad) / (rise - THRESHOLD_MARGIN), 0.0, 1.0) : 1.0;
  return held_good + share * (failed_good - held_good);
}

}  // namespace lotvista::design
