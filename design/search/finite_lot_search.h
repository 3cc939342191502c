// The least-ASN search for one isolated lot (finite_search.h): its state and
// the families of one and two stages; three stages are finite_three_stages.cpp.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/finite_lot.h"
#include "design/search/family_units.h"
#include "design/search/finite_search.h"
#include "analysis/risk_points.h"
#include "design/search/lot_point.h"
#include "design/search/monotone_search.h"
#include "design/search/plan_order.h"

namespace lotvista::design {

class FiniteSearch {
 public:
  static constexpr double TIE = 1e-9;  // average sample numbers closer than this are equal
  // Bounds are compared with a requirement only beyond this margin, as a
  // probability: a bound summed in another order than the plan's own acceptance
  // differs from it by far less, so no plan that meets both points is pruned.
  static constexpr double MARGIN = 1e-9;
  static constexpr double UNBOUNDED = std::numeric_limits<double>::infinity();

  FiniteSearch(const DesignProblem& problem, const DesignLimits& limits, const Progress& progress,
               FiniteRuleCounts* counts)
      : problem_(problem),
        limits_(limits),
        progress_(progress),
        counts_(counts),
        lot_(*problem.lot),
        aql_(lot_, problem.aql, problem.efficiency / 100, problem.major / 100),
        ltpd_(lot_, problem.ltpd, problem.efficiency / 100, problem.major / 100) {}

  FamilyResult run(int stages) {
    stages_ = stages;
    FamilyResult result;
    result.stages = stages;
    if (const auto why = too_few_units(lot_, stages, problem_.equal_stages)) {
      result.why = *why;
      return result;
    }
    fewest_units_ = least_units(stages == 1   ? std::min<long long>(lot_, limits_.max_sample)
                                 : stages == 2 ? std::min<long long>(lot_, 2LL * limits_.max_sample)
                                               : 3 * std::min<long long>(lot_ / 3, limits_.max_sample));
    if (stages == 1) {
      one_stage();
    } else {
      // The best plan with an ASN up to a ceiling is searched with the ceiling
      // as its bound, raised until there is one: the best under a ceiling that
      // has one is the best of all. No plan has an ASN above its most units.
      const double most = stages == 2 ? std::min<long long>(lot_, 2LL * limits_.max_sample)
                                      : 3.0 * std::min<long long>(lot_ / 3, limits_.max_sample);
      // The process's best plan, where it meets both points in the lot, is a
      // plan of the family and usually near the lot's best: a first bound.
      DesignProblem process = problem_;
      process.finite = false;
      ceiling_ = UNBOUNDED;
      if (const std::optional<DesignedPlan> near = search_family(stages, process, limits_).plan)
        offer(near->plan, aql_.walk(near->plan), ltpd_.walk(near->plan));
      if (best_) stages == 2 ? two_stages() : three_stages();
      for (ceiling_ = 2; !best_; ceiling_ *= 1.5) {
        const bool last = ceiling_ >= most;
        if (last) ceiling_ = UNBOUNDED;
        stages == 2 ? two_stages() : three_stages();
        if (last) break;
      }
    }
    if (best_) {
      result.plan = confirmed(*best_);
      return result;
    }
    result.why = "no plan within the dialog's limits meets both points in a lot of " + std::to_string(lot_) +
                 " units";
    return result;
  }

 private:
  void pruned(FiniteRule rule) {
    if (counts_) ++(*counts_)[static_cast<std::size_t>(rule)];
  }
  double bound() const { return best_ ? std::min(best_->asn_at_aql, ceiling_) : ceiling_; }
  bool producer_possible(double upper) const { return upper * 100 >= 100 - problem_.alpha - MARGIN * 100; }
  bool consumer_possible(double lower) const { return lower * 100 <= problem_.beta + MARGIN * 100; }
  bool producer(double acceptance) const { return analysis::meets_producer(acceptance, problem_.alpha); }
  bool consumer(double acceptance) const { return analysis::meets_consumer(acceptance, problem_.beta); }
  // Lots at the AQL pass only without a found major among the first n1 units,
  // and a larger sample finds more (F1, F3): too rare for the producer's point.
  bool majors_past(int n1) {
    if (problem_.major == 0) return false;
    if (producer_possible(aql_.accepted(aql_.stage({}, n1, n1, n1 + 1)))) return false;
    pruned(FiniteRule::majors_past_sample);
    return true;
  }
  void report(int first, int last) const {
    if (progress_) progress_({stages_, first, best_ ? static_cast<int>(bound()) : last, best_ ? std::optional<double>(best_->asn_at_aql) : std::nullopt});
  }

  static SamplingPlan plan_of(int stages, std::initializer_list<int> fields) {
    SamplingPlan p;
    p.stages = static_cast<Count>(stages);
    Count* slots[] = {&p.n1, &p.a1, &p.r1, &p.n2, &p.a2, &p.r2, &p.n3, &p.a3};
    int k = 0;
    for (const int field : fields) *slots[k++] = static_cast<Count>(field);
    if (stages == 1) p.r1 = static_cast<Count>(p.a1 + 1);
    if (stages == 2) p.r2 = static_cast<Count>(p.a2 + 1);
    return p;
  }

  // Without majors, the least number of units on which some rule can meet
  // both points, up to most (most + 1 for none): no plan of fewer units in all
  // meets them (F6). Where the lot holds many nonconforming units the bound is
  // not formed (0): its sums grow with their square.
  static constexpr long long MOST_FOR_FEWEST_UNITS = 400;
  int least_units(long long most) {
    if (problem_.major > 0 || std::min(most, ltpd_.most_defectives()) > MOST_FOR_FEWEST_UNITS) return 0;
    const auto allows = [&](int units) { return producer_possible(most_accepted_at_aql(units)); };
    const std::optional<int> least = least_holding(1, static_cast<int>(most), allows);
    return least ? *least : static_cast<int>(most) + 1;
  }
  // The most that a rule on the minors found among the first `units` units
  // accepts at the AQL while accepting at most the consumer's risk at the LTPD
  // (beyond the margin): the counts of least likelihood ratio first (F6).
  double most_accepted_at_aql(int units) {
    const std::vector<double> at_aql = aql_.first_units(units), at_ltpd = ltpd_.first_units(units);
    std::vector<std::pair<double, int>> order;  // P_LTPD(k) / P_AQL(k), k
    for (int k = 0; k <= units; ++k)
      if (at_aql[static_cast<std::size_t>(k)] > 0)
        order.emplace_back(at_ltpd[static_cast<std::size_t>(k)] / at_aql[static_cast<std::size_t>(k)], k);
    std::sort(order.begin(), order.end());
    double room = problem_.beta / 100 + MARGIN, accepted = 0;
    for (const auto& [ratio, k] : order) {
      const double aql = at_aql[static_cast<std::size_t>(k)], ltpd = at_ltpd[static_cast<std::size_t>(k)];
      if (ltpd <= room) {
        room -= ltpd, accepted += aql;
        continue;
      }
      accepted += aql * (room / ltpd);
      break;
    }
    return accepted;
  }

  // A plan whose walks to the end are at_aql and at_ltpd.
  void offer(const SamplingPlan& plan, const LotPoint::Walk& at_aql, const LotPoint::Walk& at_ltpd) {
    DesignedPlan d;
    d.plan = plan;
    d.plan.efficiency = problem_.efficiency / 100;
    d.acceptance_at_aql = aql_.accepted(at_aql);
    d.acceptance_at_ltpd = ltpd_.accepted(at_ltpd);
    d.asn_at_aql = aql_.asn(at_aql);
    d.asn_at_ltpd = ltpd_.asn(at_ltpd);
    d.largest_sample = plan.n1 + plan.n2 + plan.n3;
    if (!producer(d.acceptance_at_aql) || !consumer(d.acceptance_at_ltpd)) return;
    if (d.asn_at_aql > ceiling_ + TIE) return;  // waits for a higher ceiling, where the search is complete
    if (!best_ || better_plan(d, *best_)) best_ = d;
  }

  // The reported figures are the analysis library's for the plan.
  DesignedPlan confirmed(const DesignedPlan& found) const {
    DesignedPlan d = found;
    const analysis::FiniteLot lot(d.plan, lot_);
    const auto at_aql = lot.at_percentage(problem_.aql, problem_.major / 100);
    const auto at_ltpd = lot.at_percentage(problem_.ltpd, problem_.major / 100);
    d.acceptance_at_aql = at_aql.acceptance, d.asn_at_aql = at_aql.asn;
    d.acceptance_at_ltpd = at_ltpd.acceptance, d.asn_at_ltpd = at_ltpd.asn;
    return d;
  }

  // One stage: the first n1 at whose least a1 meeting the producer's point the
  // consumer's holds too; a larger a1 only accepts more at the LTPD (F2).
  void one_stage() {
    const int last = static_cast<int>(std::min<long long>(limits_.max_sample, lot_));
    int a1 = 0;
    int n1 = 2;
    if (fewest_units_ > n1) n1 = fewest_units_, pruned(FiniteRule::fewest_units);  // F6
    for (; n1 <= last; ++n1) {
      if (n1 % 64 == 0) report(n1, last);
      // Acceptance falls as n1 grows (F2), so the least a1 of n1 is at least that of n1 - 1.
      if (a1 > 0) pruned(FiniteRule::least_accept_number_rises);
      if (majors_past(n1)) return;
      const int top = std::min(limits_.max_accept, n1 - 1);
      LotPoint::Walk at_aql;
      for (; a1 <= top; ++a1) {
        at_aql = aql_.stage({}, n1, a1, a1 + 1);
        if (producer(aql_.accepted(at_aql))) break;
      }
      if (a1 > limits_.max_accept) return;
      if (a1 > top) continue;
      offer(plan_of(1, {n1, a1}), at_aql, ltpd_.stage({}, n1, a1, a1 + 1));
      if (best_) return;
    }
  }

  // The first stage's walks for n1, a1, r1, and P2 at the AQL; not searched
  // when its ASN bound is past the best, and then no larger r1 is either.
  struct FirstStage {
    LotPoint::Walk at_aql, at_ltpd;
    double p2 = 0;
    bool searched = false;
    const LotPoint::Spread* spread_aql = nullptr;  // the first stage for every a1 and r1
    const LotPoint::Spread* spread_ltpd = nullptr;
  };
  FirstStage first_stage(int n1, int a1, int r1, int later_units) {
    FirstStage f;
    f.at_aql = aql_.stage({}, n1, a1, r1);
    f.at_ltpd = ltpd_.stage({}, n1, a1, r1);
    // ASN >= n1 + P2 (the fewest later units); P2 rises with r1 (F4).
    f.p2 = aql_.open(f.at_aql);
    if (n1 + f.p2 * later_units > bound() + TIE) return pruned(FiniteRule::second_chance_past_asn), f;
    f.searched = true;
    return f;
  }

  // Each first sample from the smallest, while the ASN, at least n1, can be
  // within the bound (F4), and while lots at the AQL can pass often enough
  // with no major among its units, which a larger sample only makes rarer (F1).
  template <class SearchOne>
  void each_first_sample(int last, const SearchOne& search_one) {
    for (int n1 = 2; n1 <= last; ++n1) {
      if (n1 > bound() + TIE) return pruned(FiniteRule::first_sample_past_asn);
      if (majors_past(n1)) return;
      report(n1, last);
      no_major_.clear();
      larger_r1_cap_.clear();
      second_sums_aql_.clear();
      second_sums_ltpd_.clear();
      search_one(n1);
    }
  }

  // The first stages of n1 that can lead to a plan, each searched further by
  // search_later, which says when no larger r1 has a plan.
  template <class SearchLater>
  void each_first_stage(int n1, int later_units, const SearchLater& search_later) {
    // A reject number above n1 + 1 decides as n1 + 1 does, its plans come later (F5).
    const int limit = std::min(limits_.max_accept + 1, n1 + 1);
    const LotPoint::Spread spread_aql = aql_.spread({}, n1, limit), spread_ltpd = ltpd_.spread({}, n1, limit);
    // What the first stage accepts at the LTPD rises with a1 and does not
    // depend on r1; the plan accepts at least that (F2, F3).
    int top_a1 = std::min(limits_.max_accept, n1 - 1);
    while (top_a1 >= -1 && !consumer_possible(ltpd_.accepted_by(spread_ltpd, top_a1)))
      --top_a1, pruned(FiniteRule::first_accepts_too_many);
    // The plan accepts at most what the first stage does not reject,
    // P(no found major and d1 < r1): it rises with r1 and does not depend on a1 (F2, F3).
    int least_r1 = 1;
    while (least_r1 <= limit && !producer_possible(aql_.accepted_by(spread_aql, least_r1 - 1))) ++least_r1;
    for (int a1 = -1; a1 <= top_a1; ++a1) {
      int r1 = a1 + 2;
      if (r1 < least_r1) r1 = least_r1, pruned(FiniteRule::first_rejects_too_many);
      for (; r1 <= limit; ++r1) {
        FirstStage f = first_stage(n1, a1, r1, later_units);
        f.spread_aql = &spread_aql, f.spread_ltpd = &spread_ltpd;
        if (!f.searched || !search_later(a1, r1, f)) break;
        if (r1 == limit && limit == n1 + 1 && limit < limits_.max_accept + 1) pruned(FiniteRule::reject_past_units);
      }
    }
  }

  void two_stages() {
    const bool equal = problem_.equal_stages;
    const int last = static_cast<int>(std::min<long long>(limits_.max_sample, equal ? lot_ / 2 : lot_ - 1));
    each_first_sample(last, [&](int n1) {
      // n1 and the largest n2 hold fewer units than any plan needs (F6).
      if (n1 + (equal ? n1 : std::min<long long>(limits_.max_sample, lot_ - n1)) < fewest_units_)
        return pruned(FiniteRule::fewest_units);
      each_first_stage(n1, equal ? n1 : 1,
                       [&](int a1, int r1, const FirstStage& f) { return second_stage(n1, a1, r1, f); });
    });
  }

  // For n1, a1, r1 the ASN is n1 + n2 P2 whatever a2 (F4), and acceptance falls
  // as n2 grows and rises with a2 (F2): for each a2 only the least n2 meeting the
  // consumer's point can give the best plan, and it never falls as a2 rises.
  // False when no larger r1 has a plan.
  bool second_stage(int n1, int a1, int r1, const FirstStage& f) {
    int cap = static_cast<int>(std::min<long long>(limits_.max_sample, lot_ - n1));
    if (problem_.equal_stages) cap = std::min(cap, n1);
    // A larger n2 gives an ASN past the bound (F4).
    if (f.p2 > 0 && (bound() + TIE - n1) / f.p2 < cap)
      cap = static_cast<int>(std::floor((bound() + TIE - n1) / f.p2)), pruned(FiniteRule::second_sample_cap);
    // With majors, a plan passes at most the first stage's acceptance and, of
    // the lots it leaves open, those with no found major among the second
    // sample, which a larger n2 only makes fewer (F1, F3): n2 beyond the last
    // where that reaches the producer's point gives no plan, whatever a2.
    int producer_cap = cap, any_r1_cap = cap;
    if (problem_.major > 0) {
      producer_cap = majors_cap(n1, f.at_aql, cap);
      // Every larger r1 leaves open at most the lots with d1 > a1, so its cap is at most this one.
      auto known = larger_r1_cap_.find(a1);
      if (known == larger_r1_cap_.end())
        known = larger_r1_cap_.emplace(a1, majors_cap(n1, aql_.stage({}, n1, a1, n1 + 1), cap)).first;
      any_r1_cap = known->second;
    }
    // The plan's own acceptance decides. Below full efficiency, where a lot has
    // many counts of minors for each count of nonconforming units, the sums of
    // the second stage for every a2 at once (kept for each n2 of this n1) bound
    // it first, beyond the margin; at full efficiency the plan's own are as fast.
    const bool bounds_first = problem_.efficiency < 100;
    // Where the least n2 of each a2 was for the last r1 of this n1 and a1, if it
    // was r1 - 1: a larger r1 needs no smaller n2 (F2), so the search starts there.
    if (n1 != guesses_n1_ || a1 != guesses_a1_ || r1 != guesses_r1_ + 1) least_n2_guess_.clear();
    guesses_n1_ = n1, guesses_a1_ = a1, guesses_r1_ = r1;
    int fewest = 1;
    for (int a2 = r1 - 1; a2 <= limits_.max_accept; ++a2) {
      LotPoint::Walk ltpd_walk;
      int ltpd_n2 = -1;
      int low = std::max(1, a2 - n1 + 1);  // a2 < n1 + n2
      if (problem_.equal_stages) low = std::max(low, n1);
      if (fewest > low) low = fewest, pruned(FiniteRule::least_second_sample_rises);
      if (low > cap) return true;
      // The plan's own walk at the LTPD, the last one kept for the plan offered.
      const auto walk_at_ltpd = [&](int n2) -> const LotPoint::Walk& {
        if (ltpd_n2 != n2) ltpd_walk = ltpd_.stage(f.at_ltpd, n2, a2, a2 + 1), ltpd_n2 = n2;
        return ltpd_walk;
      };
      const auto consumer_at = [&](int n2) { return consumer(ltpd_.accepted(walk_at_ltpd(n2))); };
      const auto may_meet_consumer = [&](int n2) {
        if (!bounds_first) return consumer_at(n2);
        return consumer_possible(ltpd_.accepted_with(*f.spread_ltpd, second_stage_sums(n1, n2, a2, ltpd_), a1, r1, a2));
      };
      // None up to the cap meets the consumer's point, nor at a larger a2 (F2).
      // At the least a2, r1 - 1, nor with a larger r1: its plans have larger
      // reject and accept numbers and a cap no larger (F2, F4).
      if (!may_meet_consumer(cap)) {
        if (a2 > r1 - 1) return pruned(FiniteRule::least_second_sample_rises), true;
        return pruned(FiniteRule::larger_r1_accepts_too_many), false;
      }
      // No plan draws fewer units in all (F6), nor at a larger a2.
      if (fewest_units_ - n1 > low) {
        low = fewest_units_ - n1, pruned(FiniteRule::fewest_units);
        if (low > cap) return true;
      }
      // The least n2 for the consumer's point only rises with a2 (F2).
      if (low > producer_cap || !may_meet_consumer(producer_cap)) {
        // At the least a2, r1 - 1: a larger r1 needs a larger n2 for the
        // consumer's point (F2), beyond any_r1_cap if this one does.
        if (a2 == r1 - 1 && (low > any_r1_cap || !may_meet_consumer(any_r1_cap)))
          return pruned(FiniteRule::larger_r1_majors_cap), false;
        return pruned(FiniteRule::second_majors_cap), true;
      }
      if (least_n2_guess_.size() <= static_cast<std::size_t>(a2)) least_n2_guess_.resize(static_cast<std::size_t>(a2) + 1, 0);
      int& guess = least_n2_guess_[static_cast<std::size_t>(a2)];
      int n2 = *least_holding_near(low, std::max(low, guess), producer_cap, may_meet_consumer);
      guess = n2;
      fewest = n2;  // at most the least n2 the plan's own sums give, which is larger for a larger a2 (F2)
      // The plan's least n2 is at least this one, where the producer's point
      // fails already: at a larger n2 it only fails more (F2).
      if (bounds_first) {
        if (!producer_possible(aql_.accepted_with(*f.spread_aql, second_stage_sums(n1, n2, a2, aql_), a1, r1, a2))) {
          pruned(FiniteRule::least_second_sample_fails_aql);
          continue;
        }
        while (n2 <= producer_cap && !consumer_at(n2)) ++n2;  // the plan's own sums, from the bound's n2
        if (n2 > producer_cap) return pruned(FiniteRule::second_majors_cap), true;
        fewest = n2;
      }
      const LotPoint::Walk at_aql = aql_.stage(f.at_aql, n2, a2, a2 + 1);
      if (!producer(aql_.accepted(at_aql))) continue;
      offer(plan_of(2, {n1, a1, r1, n2, a2}), at_aql, walk_at_ltpd(n2));
      // A larger a2 has an n2 at least this one: an ASN at least this at both
      // points, as many units or more, and a later place in the order (F2, F4).
      if (a2 < limits_.max_accept) pruned(FiniteRule::first_passing_a2_best);
      return true;
    }
    return true;
  }

  // The second stage of n2 units after n1 for every a2 up to a2 at once, at
  // one point, kept for each n2 of the first sample searched (and summed
  // again for more a2 when a larger one is asked for).
  struct SecondStageSums {
    int columns = 0;
    LotPoint::Last sums;
  };
  const LotPoint::Last& second_stage_sums(int n1, int n2, int a2, LotPoint& point) {
    std::map<int, SecondStageSums>& kept = &point == &aql_ ? second_sums_aql_ : second_sums_ltpd_;
    const int all = std::min(limits_.max_accept, n1 + n2 - 1) + 1;
    auto known = kept.find(n2);
    if (known != kept.end() && (known->second.columns > a2 || known->second.columns == all))
      return known->second.sums;
    if (kept.size() >= 256) kept.clear(), known = kept.end();  // a few hundred at most
    const int columns = std::min(all, std::max(a2 + 1, known == kept.end() ? 16 : 2 * known->second.columns));
    SecondStageSums sums{columns, point.last_stage(n1, n2, columns)};
    if (known != kept.end()) return (known->second = std::move(sums)).sums;
    return kept.emplace(n2, std::move(sums)).first->second.sums;
  }

  // The largest n2 up to cap after whose second sample lots without a found
  // major, with those the first stage accepted, can still reach the producer's
  // point (0 for none).
  int majors_cap(int n1, const LotPoint::Walk& first_at_aql, int cap) {
    const auto too_few = [&](int n2) {
      auto known = no_major_.find(n2);  // the same for every first stage of n1
      if (known == no_major_.end()) known = no_major_.emplace(n2, aql_.no_major_after(n1, n2)).first;
      return !producer_possible(aql_.accepted_or_no_major(first_at_aql, known->second));
    };
    const std::optional<int> first_short = least_holding(1, cap, too_few);
    return first_short ? *first_short - 1 : cap;
  }

  struct Second {
    const FirstStage& first;
    const LotPoint::Spread& aql;  // the second stage for every a2 and r2
    const LotPoint::Spread& ltpd;
    const LotPoint::Last& third_aql;
    const LotPoint::Last& third_ltpd;
  };
  // finite_three_stages.cpp
  void three_stages();
  void third_stages(int n, int a1, int r1, int r2, int top_a2, const Second& s);

  DesignProblem problem_;
  DesignLimits limits_;
  Progress progress_;
  FiniteRuleCounts* counts_;
  long long lot_;
  LotPoint aql_, ltpd_;
  int stages_ = 1;
  double ceiling_ = UNBOUNDED;
  int fewest_units_ = 0;  // no plan of the family draws fewer units in all (F6)
  std::optional<DesignedPlan> best_;
  std::map<int, LotPoint::NoMajor> no_major_;  // of the first sample searched, by the second's size
  std::map<int, int> larger_r1_cap_;            // of the first sample searched, by a1
  std::vector<int> least_n2_guess_;             // by a2, for the n1, a1 and r1 below
  int guesses_n1_ = 0, guesses_a1_ = 0, guesses_r1_ = 0;
  // Of the first sample searched, by the second's size, at each point.
  std::map<int, SecondStageSums> second_sums_aql_, second_sums_ltpd_;
};

}  // namespace lotvista::design
