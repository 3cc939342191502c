// Two stages. For fixed n1, a1 and r1 the ASN is n1 + n2 P2 and does not depend
// on a2; acceptance falls as n2 grows and rises with a2 (A1). So for each a2 the
// only n2 worth trying is the smallest that meets the consumer's point, and it
// never falls as a2 rises: the first a2 (from its least value up) at whose n2
// the producer's point also holds gives the best plan of that n1, a1, r1.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "design/search/asn_search.h"
#include "design/search/monotone_search.h"

namespace lotvista::design {

void AsnSearch::two_stages() {
  // With equal stages a plan has 2 n1 units in all: at least the fewest (A4).
  const int first = problem_.equal_stages ? std::max(2, (smallest_total_ + 1) / 2) : 2;
  each_first_sample(2, first, first_sample_limit(), {0.47, 0.44, 0.5}, [&](int n1) { two_stage_first(n1); });
}

void AsnSearch::two_stage_first(int n1) {
  if (problem_.equal_stages && count_rules_rule_out(n1, 2) && pruned_(AsnRule::count_rules_rule_out_n))
    return;
  SampleTerms& first_a = scorer_.at_aql().of(n1);
  SampleTerms& first_l = scorer_.at_ltpd().of(n1);
  const int top_a1 = std::min(limits_.max_accept, n1 - 1);
  const int fewest_n2 = std::max(1, smallest_total_ - n1);
  const double largest_p2 = (best_asn() + TIE - n1) / fewest_n2;
  const double later_most = problem_.equal_stages ? later_stages_accept_at_most(n1, 2) : 1.0;
  const int least_r1 = least_r1_reaching_level(first_a);
  for (int a1 = -1; a1 <= top_a1; ++a1) {
    const FirstCount at_a = first_count(first_a, bound_aql_, a1), at_l = first_count(first_l, bound_ltpd_, a1);
    if (at_l.decides([&](double l) { return !consumer_possible(l); }) && pruned_(AsnRule::first_accepts_too_many))
      break;
    if (at_a.decides([&](double a) { return first_stage_passes_too_few(a, largest_p2); }) &&
        pruned_(AsnRule::first_passes_too_few))
      continue;
    if (at_a.decides([&](double a) { return first_stage_passes_too_few(a, later_most); }) &&
        pruned_(AsnRule::equal_stages_pass_too_few))
      continue;
    // P2 as second_sample_chance sums it, one term more for each r1.
    double p2 = 0.0;
    int largest_a2 = -1;  // the last S of the bound below, where the next is sought first
    int start_n2 = 0;     // the last least n2 the bound allows, where the next is sought first
    for (int r1 = a1 + 2; r1 <= limits_.max_accept + 1; ++r1) {
      if (r1 - 1 <= n1) p2 += first_a.exactly(r1 - 1);
      if (p2 > largest_p2 && pruned_(AsnRule::second_chance_past_asn)) break;  // P2 grows with r1
      if (r1 < least_r1) {
        // As first_rejects_too_many below, out of the far tail.
        pruned_(AsnRule::first_rejects_too_many);
        if (r1 - 1 >= n1 && pruned_(AsnRule::reject_past_units)) break;
        continue;
      }
      start_r1(first_a, r1);
      if (!producer_possible(first_a.at_most(r1 - 1))) {
        pruned_(AsnRule::first_rejects_too_many);
      } else if (!two_stage_second(n1, a1, r1, p2, largest_a2, start_n2)) {
        break;
      }
      if (!tail_state_.larger_r1_may_pass() && pruned_(AsnRule::far_tail_ends_r1)) break;
      if (r1 - 1 >= n1 && pruned_(AsnRule::reject_past_units)) break;
    }
  }
}

// Returns false when no larger r1 can meet the consumer's point either.
bool AsnSearch::two_stage_second(int n1, int a1, int r1, double p2, int& largest_a2, int& start_n2) {
  SampleTerms& first_a = scorer_.at_aql().of(n1);
  int cap = later_sample_limit(n1);
  // Plans above the best ASN, or above the ceiling before there is a best, are
  // not offered: n2 beyond this cannot give one (A2).
  if (p2 > 0) {
    const double by_asn = std::floor((best_asn() + TIE - n1) / p2);
    if (by_asn < cap) cap = static_cast<int>(by_asn), pruned_(AsnRule::second_sample_cap);
  }
  if (problem_.equal_stages) cap = std::min(cap, n1);
  // That cap never grows with r1. With majors the second stage passes at most
  // (1 - p_major)^n2 of what reaches it (A3), which caps n2 once more for the
  // producer's point, but that cap can grow with r1.
  int producer_cap = cap;
  const double first_accepts = first_a.at_most(a1);
  const double p_major = scorer_.at_aql().units().p_major;
  if (p2 > 0 && p_major > 0) {
    // first_accepts + p2 (1 - p_major)^n2 >= the producer's level
    const double ratio = (level_ - tail_state_.slack() - MARGIN - first_accepts) / p2;
    if (ratio > 1.0) return pruned_(AsnRule::second_majors_cap);
    if (ratio > 0.0) {
      const double by_majors = std::floor(std::log(ratio) / std::log1p(-p_major)) + 1;
      if (by_majors < cap) producer_cap = static_cast<int>(by_majors), pruned_(AsnRule::second_majors_cap);
    }
  }
  SamplingPlan p;
  p.stages = 2;
  p.n1 = static_cast<Count>(n1), p.a1 = static_cast<Count>(a1), p.r1 = static_cast<Count>(r1);
  const auto consumer_holds = [&](int n2) {
    p.n2 = static_cast<Count>(n2);
    return scorer_.consumer_holds(p);
  };
  const int lowest_total = std::max(1, smallest_total_ - n1);  // n1 + n2 units at least (A4)
  int fewest = 1;  // the least n2 meeting the consumer's point never falls as a2 rises (A1)
  const int least_a2 = std::max(a1, r1 - 1);
  int first_a2 = least_a2;
  if (no_majors_) {
    int low = std::max({1, least_a2 - n1 + 1, lowest_total});
    if (problem_.equal_stages) low = std::max(low, n1);
    if (low > cap) return pruned_(AsnRule::second_sample_range_empty);
    p.a2 = static_cast<Count>(least_a2), p.r2 = static_cast<Count>(least_a2 + 1);
    if (!consumer_holds(cap)) return !pruned_(AsnRule::consumer_fails_at_cap);  // as below
    // The bound at the cap, for this r1 and every larger one (A4, A5: a plan of
    // a larger r1 is one of this r1's shape on no more units, passing at most
    // the tail less at the AQL).
    const double need = level_ - NP_MARGIN;
    const double at_cap = second_sample_bound(p, cap, largest_a2, need - tail_state_.tail());
    if (at_cap < need - tail_state_.tail()) return !pruned_(AsnRule::second_bound_ends_r1);
    if (at_cap < need - tail_state_.slack()) return pruned_(AsnRule::second_bound_at_cap);
    const SecondStart start = second_stage_start(p, low, cap, largest_a2, start_n2);
    if (start.n2 > low || start.a2 > least_a2) pruned_(AsnRule::second_bound_least_n2);
    fewest = start.n2;
    first_a2 = start.a2;
  }
  const auto low_at = [&](int a2) {
    int low = std::max({fewest, a2 - n1 + 1, lowest_total});  // a2 < n1 + n2
    if (problem_.equal_stages) low = std::max(low, n1);
    return low;
  };
  const auto with_a2 = [&](int a2) { p.a2 = static_cast<Count>(a2), p.r2 = static_cast<Count>(a2 + 1); };
  if (low_at(first_a2) > cap) return pruned_(AsnRule::second_sample_range_empty);  // low only grows with a2
  with_a2(first_a2);
  if (!consumer_holds(cap)) {
    // At the least a2 the consumer's point fails for every larger a2 and r1 too
    // (A1; the cap only falls with r1).
    pruned_(AsnRule::consumer_fails_at_cap);
    return first_a2 > least_a2;
  }
  // Only n2 up to the producer's cap can give a plan; the a2 that reach one up
  // to it run from first_a2 to some last (A1).
  const auto reaches = [&](int a2) {
    if (low_at(a2) > producer_cap) return false;
    with_a2(a2);
    return consumer_holds(producer_cap);
  };
  if (!reaches(first_a2)) return pruned_(AsnRule::consumer_fails_at_producer_cap);
  const int last = least_holding(first_a2 + 1, limits_.max_accept, [&](int a2) { return !reaches(a2); })
                       .value_or(limits_.max_accept + 1) -
                   1;
  if (last < limits_.max_accept) pruned_(AsnRule::consumer_fails_at_producer_cap);
  // The ASN, n1 + n2 P2, grows with n2 alone, so the first a2 at whose least n2
  // the producer's point holds gives the best plan of this first stage. It is
  // sought over ranges of a2, halved where they may hold it: no a2 of [lo, hi]
  // passes more at its least n2 than hi does at lo's (A1). Ranges are taken from
  // the left, so each least n2 is sought from the last one found.
  const auto least_n2 = [&](int a2) {
    with_a2(a2);
    fewest = *least_holding(low_at(a2), producer_cap, consumer_holds);
    return fewest;
  };
  const auto may_pass = [&](int a2, int n2) {
    with_a2(a2);
    p.n2 = static_cast<Count>(n2);
    return scorer_.fast_acceptance(scorer_.at_aql(), p) >= level_ - tail_state_.slack() - MARGIN;
  };
  std::vector<std::pair<int, int>> ranges = {{first_a2, last}};
  int known = first_a2 - 1, known_n2 = 0;  // the last a2 whose least n2 was sought
  while (!ranges.empty()) {
    const auto [lo, hi] = ranges.back();
    ranges.pop_back();
    if (lo != known) known = lo, known_n2 = least_n2(lo);
    if (!may_pass(hi, known_n2) && pruned_(AsnRule::a2_range_fails_aql)) continue;
    if (lo < hi) {
      const int middle = lo + (hi - lo) / 2;
      ranges.push_back({middle + 1, hi});
      ranges.push_back({lo, middle});
      continue;
    }
    with_a2(lo);
    p.n2 = static_cast<Count>(known_n2);
    if (tail_state_.in_tail()) {
      // In the far tail, a plan within the slack of the producer's point.
      if (scorer_.fast_acceptance(scorer_.at_aql(), p) < level_ - tail_state_.slack()) continue;
      tail_state_.met_near_plan();
    }
    if (scorer_.producer_holds(p)) {
      // Looking for the least alpha, a larger a2 may pass more at its least n2.
      if (offer(p) && least_alpha()) continue;
      if (!ranges.empty()) pruned_(AsnRule::first_passing_a2_best);
      return true;
    }
  }
  return true;
}

}  // namespace lotvista::design
