#include "design/search/plan_search.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <vector>

#include "analysis/plan_analysis.h"
#include "design/search/bound_terms.h"
#include "design/search/finite_search.h"
#include "design/search/monotone_search.h"
#include "design/search/plan_scorer.h"
#include "design/search/third_stage_paths.h"
#include "engine/stage_sums.h"

namespace lotvista::design {
namespace {

constexpr double TIE = 1e-9;  // average sample numbers closer than this are equal
// Pruning compares bounds with the requirement only beyond this margin (as a
// probability), so rounding in a bound can never prune a plan that meets both
// points; the plans themselves are judged exactly.
constexpr double MARGIN = 1e-9;
// The likelihood-ratio bound below neglects the p_minor floor of 1e-10 per unit,
// which can shift it by about 1.5e-6 over 15,000 units.
constexpr double NP_MARGIN = 1e-5;
// Where P(d1 >= r1) at the AQL is below this, the search is in the far tail of
// the first count (see start_r1).
constexpr double TAIL = 1e-3;
// A bound that bounds nothing.
constexpr double UNBOUNDED = std::numeric_limits<double>::infinity();

SamplingPlan family_plan(int stages) {
  SamplingPlan p;
  p.stages = static_cast<Count>(stages);
  return p;
}

// P(at most c of n), from the binomial terms with ratio p / (1 - p).
struct Binomial {
  double p;
  double ln_p, ln_q;
  explicit Binomial(double p_) : p(p_), ln_p(std::log(p_)), ln_q(std::log1p(-p_)) {}
  double term(int n, int d) const {
    return std::exp(std::lgamma(n + 1.0) - std::lgamma(d + 1.0) - std::lgamma(n - d + 1.0) + d * ln_p +
                    (n - d) * ln_q);
  }
};

class Search {
 public:
  Search(const DesignProblem& problem, const DesignLimits& limits, const Progress& progress)
      : problem_(problem), limits_(limits), progress_(progress), scorer_(problem, limits) {
    const UnitProbabilities& a = scorer_.at_aql().units();
    level_ = 1.0 - problem.alpha / 100.0;
    beta_ = problem.beta / 100.0;
    if (a.p_major > 0 && level_ - MARGIN > 0) {
      // Fact: a lot passes only if no major shows among the units inspected, so
      // acceptance at the AQL is at most (1 - p_major)^n1: n1 beyond this fails.
      // (A level within the margin of 0 bounds nothing.)
      const double n = std::log(level_ - MARGIN) / std::log1p(-a.p_major);
      major_limit_ = static_cast<int>(std::min(n, 1e6));
    }
  }

  FamilyResult run(int stages) {
    FamilyResult result;
    result.stages = stages;
    if (scorer_.at_aql().never_accepted()) {
      result.why = "no lot passes at the AQL";
      return result;
    }
    if (major_limit_ < 2) {
      result.why = "with majors, no sample of 2 or more units passes the AQL";
      return result;
    }
    const int largest_total = std::min(limits_.max_sample * stages, problem_.lot.value_or(1 << 30));
    if (largest_total < 2 * stages) {
      result.why = "a lot of " + std::to_string(largest_total) + " units cannot hold " +
                   std::to_string(stages) + " samples of 2 or more";
      return result;
    }
    smallest_total_ = smallest_separating_total(largest_total);
    if (smallest_total_ > largest_total) {
      result.why = "even the best test on " + std::to_string(largest_total) +
                   (largest_total < limits_.max_sample * stages ? " units, the whole lot," : " units") +
                   " cannot meet both points";
      return result;
    }
    if (stages == 1) {
      one_stage();
    } else {
      // A search with a ceiling on the ASN prunes far harder and finds the best
      // plan under it; when there is none, the ceiling is raised, until none is
      // left. The best plan under a ceiling that has one is the best of all.
      // No plan searched has an ASN above its most units.
      const double most_units = stages == 2 ? first_sample_limit() + limits_.max_sample
                                            : 3.0 * std::min(first_sample_limit(), lot_ / 3);
      for (ceiling_ = std::max(2.0, smallest_total_ / 2.0); !best_; ceiling_ *= 1.5) {
        const bool last = ceiling_ >= most_units;
        if (last) ceiling_ = 1e300;
        if (stages == 2) two_stages();
        if (stages == 3) three_stages();
        if (last) break;
      }
    }
    if (best_) {
      result.plan = confirmed(*best_);
      return result;
    }
    result.why = reason_for_none(stages);
    return result;
  }

 private:
  // The smallest number of units on which the likelihood-ratio test, holding the
  // producer's point, meets the consumer's (Neyman-Pearson: no plan deciding on
  // fewer units can). The total count of units seen as nonconforming is
  // sufficient: given that a unit is nonconforming, its chance of being major is
  // the same at both qualities. Randomised at the boundary. Past `largest` when
  // none up to it does.
  int smallest_separating_total(int largest) const {
    const UnitProbabilities& a = scorer_.at_aql().units();
    const UnitProbabilities& l = scorer_.at_ltpd().units();
    const double pa = a.p_minor + a.p_major;
    const double pl = l.p_minor + l.p_major;
    if (scorer_.at_ltpd().never_accepted() || pl >= 1.0) return 1;
    const Binomial at_aql(pa), at_ltpd(pl);
    const auto separates = [&](int n) {
      double accepted_a = 0.0, accepted_l = 0.0;
      for (int d = 0; d <= n; ++d) {
        const double ta = at_aql.term(n, d), tl = at_ltpd.term(n, d);
        if (accepted_a + ta >= level_) {
          const double share = ta > 0 ? (level_ - accepted_a) / ta : 0.0;
          return accepted_l + share * tl <= beta_ + NP_MARGIN;
        }
        accepted_a += ta;
        accepted_l += tl;
      }
      return accepted_l <= beta_ + NP_MARGIN;
    };
    if (!separates(largest)) return largest + 1;
    int low = 0, high = largest;  // low fails (0 units), high separates
    while (high - low > 1) {
      const int middle = low + (high - low) / 2;
      (separates(middle) ? high : low) = middle;
    }
    return high;
  }

  std::string reason_for_none(int stages) const {
    if (major_limit_ < limits_.max_sample)
      return "with majors, no sample larger than " + std::to_string(major_limit_) +
             " passes the AQL, and none up to it meets both points";
    if (stages == 1 && smallest_total_ > limits_.max_sample / 2)
      return "it needs more units than the dialog's limits leave room for";
    return "no plan within the dialog's limits meets both points";
  }

  void report(int stages, int first, int bound) const {
    if (progress_) progress_(stages, first, bound);
  }

  int first_sample_limit() const { return std::min({limits_.max_sample, major_limit_, lot_ - 1}); }
  // The most units a later sample can add to the first n1.
  int later_sample_limit(int n1) const { return std::min(limits_.max_sample, lot_ - n1); }

  // No plan with a larger ASN is looked for.
  double best_asn() const { return best_ ? std::min(best_->asn_at_aql, ceiling_) : ceiling_; }

  // The producer's point needs P2 >= level - P(d1 <= a1) (all that goes on can at
  // best pass), and an ASN within the ceiling allows P2 <= (ceiling - n1) / n2 for
  // the fewest second-stage units n2 the plan can have: together a least P(d1 <= a1).
  bool first_stage_passes_too_few(double first_accepts, double largest_p2) const {
    return first_accepts + largest_p2 < level_ - MARGIN;
  }

  void offer(const SamplingPlan& plan) {
    const DesignedPlan scored = scorer_.score(plan);
    if (!scorer_.meets(scored)) return;
    // Above the ceiling the search is not complete: a plan there waits for a
    // search with a higher one.
    if (scored.asn_at_aql > ceiling_ + TIE) return;
    if (!best_ || better_plan(scored, *best_)) best_ = scored;
  }

  // The reported values come from the plan's own evaluation by the analysis
  // library, as the chart and the console program would show them.
  DesignedPlan confirmed(const DesignedPlan& found) const {
    DesignedPlan plan = found;
    analysis::PlanAnalysis analysis(plan.plan);
    const double fraction = problem_.major / 100.0;
    plan.acceptance_at_aql = analysis.acceptance(problem_.aql, fraction);
    plan.acceptance_at_ltpd = analysis.acceptance(problem_.ltpd, fraction);
    plan.asn_at_aql = analysis.average_sample_number(problem_.aql, fraction).value_or(plan.asn_at_aql);
    plan.asn_at_ltpd = analysis.average_sample_number(problem_.ltpd, fraction).value_or(plan.asn_at_ltpd);
    return plan;
  }

  bool producer_possible(double upper) const { return upper >= level_ - slack_ - MARGIN; }
  bool consumer_possible(double lower) const { return lower <= beta_ + MARGIN; }

  // One stage: the first n1 for which the smallest a1 meeting the producer's point
  // also meets the consumer's (acceptance never falls when a1 rises).
  void one_stage() {
    const int last = std::min({limits_.max_sample, major_limit_, lot_});
    for (int n1 = std::max(2, smallest_total_); n1 <= last && !best_; ++n1) {
      if (n1 % 64 == 0) report(1, n1, last);
      SampleTerms& at_aql = scorer_.at_aql().of(n1);
      const int top = std::min(limits_.max_accept, n1 - 1);
      for (int a1 = 0; a1 <= top; ++a1) {
        if (!scorer_.meets_producer(at_aql.at_most(a1))) continue;
        SamplingPlan p = family_plan(1);
        p.n1 = static_cast<Count>(n1), p.a1 = static_cast<Count>(a1), p.r1 = static_cast<Count>(a1 + 1);
        offer(p);
        break;  // a larger a1 only lets more lots pass at the LTPD
      }
    }
  }

  // Two stages. For fixed n1, a1 and r1 the ASN is n1 + n2 P2 and does not depend on
  // a2; acceptance falls as n2 grows and rises with a2. So for each a2 the only n2
  // worth trying is the smallest that meets the consumer's point, and it never
  // falls as a2 rises: the first a2 (from its least value up) at whose n2 the
  // producer's point also holds gives the best plan of that n1, a1, r1.
  void two_stages() {
    each_first_sample(2, 2, first_sample_limit(), {0.47, 0.44, 0.5}, [&](int n1) { two_stage_first(n1); });
  }

  // Plans found early prune the rest harder, so a few first samples of the
  // sizes where the best plans of a family usually are (as shares of the
  // fewest units any plan needs) are searched before all in order. Which plan
  // is best does not depend on the order.
  template <class SearchOne>
  void each_first_sample(int stages, int first, int last, std::initializer_list<double> likely,
                         const SearchOne& search_one) {
    std::vector<int> early;
    for (const double share : likely) {
      const int n = static_cast<int>(share * smallest_total_);
      if (n < first || n > last || n > best_asn() + TIE) continue;
      if (std::find(early.begin(), early.end(), n) != early.end()) continue;
      early.push_back(n);
      search_one(n);
    }
    for (int n = first; n <= last; ++n) {
      if (n > best_asn() + TIE) break;  // the ASN is at least n1
      report(stages, n, best_ ? static_cast<int>(best_asn()) : last);
      if (std::find(early.begin(), early.end(), n) == early.end()) search_one(n);
    }
  }

  void two_stage_first(int n1) {
    SampleTerms& first_a = scorer_.at_aql().of(n1);
    SampleTerms& first_l = scorer_.at_ltpd().of(n1);
    const int top_a1 = std::min(limits_.max_accept, n1 - 1);
    const int fewest_n2 = std::max(1, smallest_total_ - n1);
    const double largest_p2 = (best_asn() + TIE - n1) / fewest_n2;
    for (int a1 = -1; a1 <= top_a1; ++a1) {
      // Acceptance at the LTPD is at least the first stage's own: a larger a1 only adds to it.
      if (!consumer_possible(first_l.at_most(a1))) break;
      if (first_stage_passes_too_few(first_a.at_most(a1), largest_p2)) continue;
      // P2 as second_sample_chance sums it, one term more for each r1.
      double p2 = 0.0;
      int largest_a2 = -1;  // the last S of the bound below, where the next is sought first
      int start_n2 = 0;     // the last least n2 the bound allows, where the next is sought first
      for (int r1 = a1 + 2; r1 <= limits_.max_accept + 1; ++r1) {
        if (r1 - 1 <= n1) p2 += first_a.exactly(r1 - 1);
        if (beyond_both_tails(n1, r1 - 1)) break;
        if (p2 > largest_p2) break;  // n2 >= fewest_n2, and P2 grows with r1
        start_r1(first_a, r1);
        // With any second stage at all, acceptance is at most the chance that the
        // first stage neither rejects nor finds a major, P(d1 < r1).
        if (producer_possible(first_a.at_most(r1 - 1)) &&
            !two_stage_second(n1, a1, r1, p2, largest_a2, start_n2))
          break;
        if (!larger_r1_may_pass()) break;
        if (r1 - 1 >= n1) break;  // a larger r1 changes nothing but narrows a2
      }
    }
  }

  // In the far tail of the first count (P(d1 >= r1) at the AQL below TAIL, of
  // the lots without a major), a plan of a larger r1 that meets both points
  // still meets the consumer's point and the ASN's ceiling when the lots with
  // d1 >= r1 are rejected instead, and then passes at most that chance less at
  // the AQL: it is a plan of this r1 within that of the producer's point.
  // There the search of an r1 looks for those too (every bound on the
  // producer's point is short by that much more) and notes whether it met one;
  // when it met none, no larger r1 has a plan. The chance is that of no major
  // and d1 >= r1 among the first stage's units at the AQL (to far within the
  // margin: the terms of every count add up to P(no major)).
  void start_r1(SampleTerms& first_at_aql, int r1) {
    tail_ = std::max(0.0, scorer_.at_aql().no_major(first_at_aql.size()) - first_at_aql.at_most(r1 - 1));
    slack_ = tail_ < TAIL ? tail_ + MARGIN : 0.0;
    near_miss_ = false;
  }
  bool larger_r1_may_pass() const { return slack_ == 0.0 || near_miss_; }

  // Beyond the most likely count of n units the terms fall, and once one is
  // +0.0 at both qualities so are all after it. A larger r1 then lets only lots
  // of chance +0.0 go on: its plans accept and sample as those of this r1 do,
  // with fewer later accept numbers to choose from and a larger r1, so they are
  // never better.
  bool beyond_both_tails(int n, int count) {
    const auto beyond = [&](QualityTerms& quality) {
      const UnitProbabilities& u = quality.units();
      return count > (n + 1) * u.p_minor / (u.p_minor + u.q) && quality.of(n).exactly(count) == 0.0;
    };
    return count <= n && beyond(scorer_.at_aql()) && beyond(scorer_.at_ltpd());
  }

  // Returns false when no larger r1 can meet the consumer's point either.
  bool two_stage_second(int n1, int a1, int r1, double p2, int& largest_a2, int& start_n2) {
    SampleTerms& first_a = scorer_.at_aql().of(n1);
    int cap = later_sample_limit(n1);
    // Plans above the best ASN, or above the ceiling before there is a best, are
    // not offered: n2 beyond this cannot give one.
    if (p2 > 0) cap = std::min<double>(cap, std::floor((best_asn() + TIE - n1) / p2));
    if (problem_.equal_stages) cap = std::min(cap, n1);
    // That cap never grows with r1. With majors the second stage passes at most
    // (1 - p_major)^n2 of what reaches it, which caps n2 once more for the
    // producer's point, but that cap can grow with r1.
    int producer_cap = cap;
    const double first_accepts = first_a.at_most(a1);
    const double p_major = scorer_.at_aql().units().p_major;
    if (p2 > 0 && p_major > 0) {
      // first_accepts + p2 (1 - p_major)^n2 >= the producer's level
      const double ratio = (level_ - slack_ - MARGIN - first_accepts) / p2;
      if (ratio > 1.0) return true;
      if (ratio > 0.0)
        producer_cap = std::min<double>(cap, std::floor(std::log(ratio) / std::log1p(-p_major)) + 1);
    }
    SamplingPlan p = family_plan(2);
    p.n1 = static_cast<Count>(n1), p.a1 = static_cast<Count>(a1), p.r1 = static_cast<Count>(r1);
    const auto consumer_holds = [&](int n2) {
      p.n2 = static_cast<Count>(n2);
      return scorer_.consumer_holds(p);
    };
    const int lowest_total = std::max(1, smallest_total_ - n1);  // n1 + n2 units at least
    int fewest = 1;  // the least n2 meeting the consumer's point never falls as a2 rises
    const int least_a2 = std::max(a1, r1 - 1);
    int first_a2 = least_a2;
    if (no_majors_) {
      int low = std::max({1, least_a2 - n1 + 1, lowest_total});
      if (problem_.equal_stages) low = std::max(low, n1);
      if (low > cap) return true;
      p.a2 = static_cast<Count>(least_a2), p.r2 = static_cast<Count>(least_a2 + 1);
      if (!consumer_holds(cap)) return false;  // as below
      // The bound below at the cap, for this r1 and every larger one. A plan of
      // a larger r1 that meets the consumer's point still does when the lots with
      // d1 >= r1 are rejected instead, which makes it a rule of this r1's shape on
      // no more units than the cap; and it then passes at most P(d1 >= r1) less
      // at the AQL. So if the bound here is short of the producer's point by more
      // than that, no larger r1 can meet it either.
      const double need = level_ - NP_MARGIN;
      const double at_cap = second_sample_bound(p, cap, largest_a2, need - tail_);
      if (at_cap < need - tail_) return false;
      if (at_cap < need - slack_) return true;
      const SecondStart start = second_stage_start(p, low, cap, largest_a2, start_n2);
      fewest = start.n2;
      first_a2 = start.a2;
    }
    const auto low_at = [&](int a2) {
      int low = std::max({fewest, a2 - n1 + 1, lowest_total});  // a2 < n1 + n2
      if (problem_.equal_stages) low = std::max(low, n1);
      return low;
    };
    const auto with_a2 = [&](int a2) { p.a2 = static_cast<Count>(a2), p.r2 = static_cast<Count>(a2 + 1); };
    if (low_at(first_a2) > cap) return true;  // low only grows with a2
    with_a2(first_a2);
    if (!consumer_holds(cap)) {
      // Acceptance rises with a2, falls as n2 grows, and rises with r1 at any a2
      // the larger r1 allows (a2 >= r1); the cap only falls with r1. So at the
      // least a2 the consumer's point fails for every larger r1 too.
      return first_a2 > least_a2;
    }
    // Only n2 up to the producer's cap can give a plan. The least n2 meeting the
    // consumer's point never falls as a2 rises, so the a2 that reach one up to
    // that cap run from first_a2 to some last.
    const auto reaches = [&](int a2) {
      if (low_at(a2) > producer_cap) return false;
      with_a2(a2);
      return consumer_holds(producer_cap);
    };
    if (!reaches(first_a2)) return true;
    const int last = least_holding(first_a2 + 1, limits_.max_accept, [&](int a2) { return !reaches(a2); })
                         .value_or(limits_.max_accept + 1) -
                     1;
    // The ASN, n1 + n2 P2, grows with n2 alone, so the first a2 at whose least n2
    // the producer's point holds gives the best plan of this first stage. It is
    // sought over ranges of a2, halved where they may hold it: acceptance at the
    // AQL rises with a2 and falls as n2 grows, so no a2 of [lo, hi] passes more
    // at its least n2 than hi does at lo's. Ranges are taken from the left, so
    // each least n2 is sought from the last one found.
    const auto least_n2 = [&](int a2) {
      with_a2(a2);
      fewest = *least_holding(low_at(a2), producer_cap, consumer_holds);
      return fewest;
    };
    const auto may_pass = [&](int a2, int n2) {
      with_a2(a2);
      p.n2 = static_cast<Count>(n2);
      return scorer_.fast_acceptance(scorer_.at_aql(), p) >= level_ - slack_ - MARGIN;
    };
    std::vector<std::pair<int, int>> ranges = {{first_a2, last}};
    int known = first_a2 - 1, known_n2 = 0;  // the last a2 whose least n2 was sought
    while (!ranges.empty()) {
      const auto [lo, hi] = ranges.back();
      ranges.pop_back();
      if (lo != known) known = lo, known_n2 = least_n2(lo);
      if (!may_pass(hi, known_n2)) continue;
      if (lo < hi) {
        const int middle = lo + (hi - lo) / 2;
        ranges.push_back({middle + 1, hi});
        ranges.push_back({lo, middle});
        continue;
      }
      with_a2(lo);
      p.n2 = static_cast<Count>(known_n2);
      if (slack_ > 0) {
        // In the far tail, a plan within the slack of the producer's point.
        if (scorer_.fast_acceptance(scorer_.at_aql(), p) < level_ - slack_) continue;
        near_miss_ = true;
      }
      if (scorer_.producer_holds(p)) {
        offer(p);
        return true;
      }
    }
    return true;
  }

  // Without majors, a bound on every a2 of the plan's first stage (n1, a1, r1)
  // and second sample n2. Of the lots that go on, those with s = d1 + d2
  // nonconforming units in all pass when s <= a2. At a fixed n2 the ratio of the
  // chance of an outcome (d1, d2) at the AQL to its chance at the LTPD depends on
  // s alone and falls as s grows, so by the Neyman-Pearson lemma no rule on
  // (d1, d2) holding the consumer's point passes more lots at the AQL than the one
  // passing every s up to the largest a2 = S that holds it, and a share of
  // s = S + 1. More units can only help that best rule (it may ignore them), so
  // the bound never falls as n2 grows. (With majors a larger sample also rejects
  // more lots at the AQL, and the bound is not used.)
  //
  // That bound on every a2 >= p.a2 (at which the consumer's point holds) at n2,
  // as threshold_rule_bound gives it. S is sought first near largest, and
  // largest is set to it.
  double second_sample_bound(SamplingPlan p, int n2, int& largest, double floor) {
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
        least, limits_.max_accept + 1, largest,
        [&](int a2) { return at(scorer_.at_ltpd(), bound_ltpd_, a2); },
        [&](int a2) { return at(scorer_.at_aql(), bound_aql_, a2); }, floor);
  }

  // The end of the bounds above and below: given the fast acceptances at the
  // LTPD and at the AQL of the rule passing the lots that go on up to a count
  // (both rising with it), and a least count at which the first holds the
  // consumer's point, what the best such rule, randomised at the boundary,
  // passes at the AQL; or, where that is below floor, a value below floor that
  // bounds it. The largest count S at which the consumer's point holds is sought
  // first near largest, and largest is set to it. Worked out at a limit a margin
  // above beta, which only raises the bound: a plan whose acceptance the engine
  // puts at beta or below is within the fast sums' error of it.
  template <class AtLtpd, class AtAql>
  double threshold_rule_bound(int least, int top, int& largest, const AtLtpd& at_ltpd, const AtAql& at_aql,
                              double floor) {
    const double limit = beta_ + MARGIN;
    std::pair<int, double> seen[2] = {{least - 2, 0.0}, {least - 2, 0.0}};  // the last two at the LTPD
    const auto ltpd = [&](int count) {
      for (const auto& [at, value] : seen)
        if (at == count) return value;
      seen[1] = seen[0];
      seen[0] = {count, at_ltpd(count)};
      return seen[0].second;
    };
    const auto holds = [&](int count) { return ltpd(count) <= limit; };
    const int guess = std::clamp(largest, least, top);
    if (holds(guess)) {
      const std::optional<int> failing =
          least_holding(guess + 1, top, [&](int count) { return !holds(count); });
      if (!failing) return UNBOUNDED;
      largest = *failing - 1;
    } else {
      largest = largest_holding(least, guess - 1, holds);
    }
    const double failed_a = at_aql(largest + 1);
    if (failed_a < floor) return failed_a;  // the bound is at most this
    const double held_a = at_aql(largest);
    const double held_l = ltpd(largest), failed_l = ltpd(largest + 1);
    const double share =
        failed_l > held_l ? std::clamp((limit - held_l) / (failed_l - held_l), 0.0, 1.0) : 1.0;
    return held_a + share * (failed_a - held_a);
  }

  // Without majors: the least n2 from low up to cap (at which the consumer's point
  // holds with the least a2, p.a2, and the bound above allows a plan) at which
  // the bound allows one, and the least a2 whose least n2 meeting the consumer's
  // point is not below it. Both conditions hold from some n2 on; the n2 is
  // sought first near hint, the last one's, and hint is set to it.
  struct SecondStart {
    int n2, a2;
  };
  SecondStart second_stage_start(const SamplingPlan& p, int low, int cap, int& largest, int& hint) {
    const int least = p.a2;
    const int at_cap = largest;
    const double need = level_ - slack_ - NP_MARGIN;
    SamplingPlan q = p;
    const auto may_pass = [&](int n2) {
      q.n2 = static_cast<Count>(n2);
      if (!scorer_.consumer_holds(q)) return false;
      return second_sample_bound(p, n2, largest, need) >= need;
    };
    int n2 = cap;
    if (low < cap) {
      const int guess = std::clamp(hint, low, cap);
      n2 = may_pass(guess)
               ? 1 + largest_holding(low - 1, guess - 1, [&](int x) { return x < low || !may_pass(x); })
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

  // Three stages of n units each. For fixed n, a1, r1, a2 and r2 the ASN does not
  // depend on a3 and acceptance rises with it: the least a3 meeting the producer's
  // point is the only one to try against the consumer's.
  void three_stages() {
    const int last = std::min(first_sample_limit(), lot_ / 3);
    const int first = std::max(2, (smallest_total_ + 2) / 3);  // 3n units at least
    each_first_sample(3, first, last, {0.42, 0.39, 0.45}, [&](int n) { three_stage_first(n); });
  }

  void three_stage_first(int n) {
    SampleTerms& at_a = scorer_.at_aql().of(n);
    SampleTerms& at_l = scorer_.at_ltpd().of(n);
    const int top_a1 = std::min(limits_.max_accept, n - 1);
    const double largest_p2 = (best_asn() + TIE) / n - 1;  // ASN >= n (1 + P2)
    for (int a1 = -1; a1 <= top_a1; ++a1) {
      if (!consumer_possible(at_l.at_most(a1))) break;  // as for two stages
      if (first_stage_passes_too_few(at_a.at_most(a1), largest_p2)) continue;
      double p2 = 0.0;
      int largest_total = -1;  // the last S of the bound, where the next is sought first
      // The paths to the third stage, widened with r1.
      const int highest = std::min({limits_.max_accept, 3 * n - 1, 2 * n});  // the counts that reach stage 3
      ThirdStagePaths paths_a(at_a, a1, a1 + 2, highest), paths_l(at_l, a1, a1 + 2, highest);
      for (int r1 = a1 + 2; r1 <= limits_.max_accept + 1; ++r1) {
        if (r1 > a1 + 2) paths_a.widen(), paths_l.widen();
        if (r1 - 1 <= n) p2 += at_a.exactly(r1 - 1);  // as second_sample_chance sums it
        if (beyond_both_tails(n, r1 - 1)) break;
        if (n * (1 + p2) > best_asn() + TIE) break;  // P2 grows with r1
        start_r1(at_a, r1);                          // as for two stages
        const auto next_r1 = [&] { return larger_r1_may_pass() && r1 - 1 < n; };
        // Even if every lot that goes on and shows no major among n more units
        // passed, the producer's point would fail.
        if (!producer_possible(at_a.at_most(a1) + p2 * scorer_.at_aql().no_major(n))) {
          if (!next_r1()) break;
          continue;
        }
        if (no_majors_) {
          const LaterStages later = later_stages(n, a1, r1, largest_total);
          if (later == LaterStages::NONE_FROM_HERE) break;
          if (later == LaterStages::NONE) {
            if (r1 - 1 >= n) break;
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
  // two-stage plan of second sample 2n, bounds them all. And as for two stages,
  // a plan of a larger r1 passes at most P(d1 >= r1) more at the AQL than that
  // bound allows for this r1.
  enum class LaterStages { MAY_PASS, NONE, NONE_FROM_HERE };
  LaterStages later_stages(int n, int a1, int r1, int& largest) {
    SamplingPlan both = family_plan(2);
    both.n1 = static_cast<Count>(n), both.n2 = static_cast<Count>(2 * n);
    both.a1 = static_cast<Count>(a1), both.r1 = static_cast<Count>(r1);
    both.a2 = static_cast<Count>(a1), both.r2 = static_cast<Count>(a1 + 1);  // every lot that goes on fails
    if (!scorer_.consumer_holds(both)) return LaterStages::NONE;  // no plan passes fewer at the LTPD
    const double need = level_ - NP_MARGIN;
    const double bound = second_sample_bound(both, 2 * n, largest, need - tail_);
    if (bound < need - tail_) return LaterStages::NONE_FROM_HERE;
    return bound < need ? LaterStages::NONE : LaterStages::MAY_PASS;
  }

  // Returns false when no larger r1 can meet the consumer's point either. The
  // fast sums over the paths to the third stage prune beyond the margin and
  // decide clear of the limits; the engine decides within them.
  bool three_stage_second(int n, int a1, int r1, double p2, const ThirdStagePaths& at_aql,
                          const ThirdStagePaths& at_ltpd) {
    const double no_major = scorer_.at_aql().no_major(n);
    const int top_a2 = std::min(limits_.max_accept, 2 * n - 1);
    const int top_a3 = std::min(limits_.max_accept, 3 * n - 1);
    ThirdStage third{family_plan(3), at_aql, at_ltpd, top_a3};
    SamplingPlan& p = third.plan;
    p.n1 = p.n2 = p.n3 = static_cast<Count>(n);
    p.a1 = static_cast<Count>(a1), p.r1 = static_cast<Count>(r1);
    for (int a2 = a1, next = a1 + 1; a2 <= top_a2; a2 = std::max(a2 + 1, next), next = a2 + 1) {
      const int least_r2 = std::max(r1, a2 + 2);
      if (least_r2 - 1 > top_a3) return a2 > a1;
      // Acceptance never falls when a2, r2 or a3 rises. With the least a3 an r2
      // allows, the consumer's point holds up to some r2 and never after; if it
      // fails at the least r2, no larger a2 meets it either (nor, at a2 = a1, a
      // larger r1).
      third.by_two_l = at_ltpd.fast_accepted_by_stage_two(a2);
      const auto consumer_fails = [&](int r2) {
        return !consumer_possible(at_ltpd.acceptance(third.by_two_l, a2, r2, r2 - 1));
      };
      if (consumer_fails(least_r2)) return a2 > a1;
      // The producer's point needs, at most, all that stage 2 accepts and, of what
      // goes on, no major among n more units: that bound grows with r2.
      third.by_two_a = at_aql.fast_accepted_by_stage_two(a2);
      const auto producer_may_hold = [&](int r2) {
        return producer_possible(third.by_two_a + at_aql.third_sample_chance(a2, r2) * no_major);
      };
      // Of the lots that go on after stage 1 (P2, all without a major) and pass
      // stage 2 without a major (a share no_major of them), those stage 2 does
      // not accept may take the third sample: at most this, whatever r2 is. (The
      // sums below then reach only as far as the counts they need.)
      const double most_third =
          std::max(0.0, p2 * no_major - (third.by_two_a - at_aql.first_accepted())) + MARGIN;
      if (!producer_possible(third.by_two_a + most_third * no_major)) continue;
      const int top_r2 = std::min(top_a3 + 1, 2 * n + 1);  // beyond 2n + 1 nothing changes
      const int from = least_holding(least_r2, top_r2, producer_may_hold).value_or(top_r2 + 1);
      // The ASN grows with r2: from here on it is above the best (excluded).
      int too_many = top_r2 + 1;
      if (n * (1 + p2 + most_third) > best_asn() + TIE) {
        too_many = least_holding(from, top_r2, [&](int r2) {
                     return n * (1 + p2 + at_aql.third_sample_chance(a2, r2)) > best_asn() + TIE;
                   }).value_or(top_r2 + 1);
      }
      if (from >= too_many || consumer_fails(from)) {
        // Without majors the producer's bound does not depend on a2 (what stage 2
        // accepts and what goes on to stage 3 add up to the same), so from stays
        // put while a2 + 2 <= from. Up to there the ASN at from only falls as a2
        // rises, and the acceptance at the LTPD at from only rises (a lot stage 2
        // passes passes; one it sends on may fail): once the consumer's point
        // fails at from it fails for each such a2, and where the ASN is too high
        // it stays so up to the first a2 at which it is not. Those a2 have no r2
        // worth trying either. (Where the consumer's point fails at the least r2
        // of one passed over, it fails at the next one tried, which ends the loop
        // as it would have.)
        const int last = from - 2;
        if (no_majors_ && last > a2) {
          if (from < too_many || from > top_r2) {
            next = last + 1;
          } else {
            next = least_holding(a2 + 1, last, [&](int b) {
                     return n * (1 + p2 + at_aql.third_sample_chance(b, from)) <= best_asn() + TIE;
                   }).value_or(last + 1);
          }
        }
        continue;
      }
      if (no_majors_ && !third_stage_may_pass(third, a2)) continue;
      const int to = least_holding(from + 1, too_many - 1, consumer_fails).value_or(too_many);  // excluded
      third.a3 = -1;
      for (int r2 = from; r2 < to; ++r2) {
        if (n * (1 + p2 + at_aql.third_sample_chance(a2, r2)) > best_asn() + TIE) break;  // grows with r2
        if (try_third(third, a2, r2)) break;
      }
    }
    return true;
  }

  // A three-stage plan taking shape: its first stage and n fixed, a2 being tried,
  // with the fast sums of both qualities and what they accept by stage 2.
  struct ThirdStage {
    SamplingPlan plan;
    const ThirdStagePaths& at_aql;
    const ThirdStagePaths& at_ltpd;
    int top_a3;
    double by_two_a = 0.0, by_two_l = 0.0;
    int a3 = -1;       // the last least a3 of the fast sums at this a2, or -1
    int largest = -1;  // the last S of the bound below, where the next is sought first
  };

  // Without majors, a bound on every r2 and a3 at this a2, as the one above on
  // every a2 and n2: of the lots stage 2 does not accept, whatever r2 and a3
  // are, those it rejects or the third stage decides, the chance of an outcome
  // (d1, d2, d3) at the AQL over its chance at the LTPD depends on s = d1 + d2
  // + d3 alone and falls as s grows. So no r2 and a3 pass more lots at the AQL
  // than the rule passing every s up to the largest S at which the consumer's
  // point holds, and a share of s = S + 1.
  bool third_stage_may_pass(ThirdStage& third, int a2) {
    // Counts up to S: as a plan with r2 = S + 1 and a3 = S. It holds at a2:
    // stage 2's own.
    const auto at = [&](const ThirdStagePaths& paths, double by_two, int a3) {
      return paths.acceptance(by_two, a2, a3 + 1, a3);
    };
    const double need = level_ - slack_ - NP_MARGIN;
    return threshold_rule_bound(
               a2, third.top_a3 + 1, third.largest,
               [&](int a3) { return at(third.at_ltpd, third.by_two_l, a3); },
               [&](int a3) { return at(third.at_aql, third.by_two_a, a3); }, need) >= need;
  }

  // The least a3 >= r2 - 1 meeting the producer's point, offered if it also meets
  // the consumer's; true when it did (a larger r2 then only raises the ASN). The
  // fast sums find it and decide clear of the limits; the engine decides within.
  bool try_third(ThirdStage& third, int a2, int r2) {
    SamplingPlan& p = third.plan;
    const int top_a3 = third.top_a3;
    p.a2 = static_cast<Count>(a2), p.r2 = static_cast<Count>(r2);
    const auto fast_a = [&](int a3) { return third.at_aql.acceptance(third.by_two_a, a2, r2, a3); };
    // That least a3 never rises with r2 (the plan accepts more at every a3), but
    // it is at least r2 - 1.
    // (Short of the producer's point by the slack of the far tail, when there
    // is one: the plans that may tell of one of a larger r1.)
    const auto fast_holds = [&](int a3) { return fast_a(a3) >= level_ - slack_; };
    int low = top_a3;
    if (third.a3 < r2 - 1) {
      low = least_holding(r2 - 1, top_a3, fast_holds).value_or(top_a3);
    } else if (fast_holds(third.a3)) {
      low = 1 + largest_holding(r2 - 2, third.a3, [&](int a3) { return a3 < r2 - 1 || !fast_holds(a3); });
    }  // else it held nowhere at the last r2, and holds nowhere now
    third.a3 = low;
    if (slack_ > 0) {
      // A plan within the slack of the producer's point at the least a3 that
      // allows one, and the consumer's there (within the band): it may tell of a
      // plan of a larger r1. If the consumer's point fails there, it fails for
      // every a3 that meets the producer's.
      if (!fast_holds(low)) return false;
      const std::optional<bool> consumer =
          scorer_.consumer_clear(third.at_ltpd.acceptance(third.by_two_l, a2, r2, low));
      if (consumer == false) return false;
      near_miss_ = true;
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
    const std::optional<bool> clear =
        scorer_.consumer_clear(third.at_ltpd.acceptance(third.by_two_l, a2, r2, a3));
    if (!(clear ? *clear : scorer_.meets_consumer(scorer_.acceptance(scorer_.at_ltpd(), p)))) return false;
    offer(p);
    return true;
  }

  const DesignProblem problem_;
  const DesignLimits limits_;
  const Progress& progress_;
  PlanScorer scorer_;
  double level_ = 0.95;
  // Of the r1 being searched (start_r1): P(no major and d1 >= r1) at the AQL; in
  // the far tail, how far short of the producer's point plans and bounds are let
  // be, and whether some plan was.
  double tail_ = 0.0;
  double slack_ = 0.0;
  bool near_miss_ = false;
  double beta_ = 0.10;
  int major_limit_ = 1 << 30;
  const int lot_ = problem_.lot.value_or(1 << 30);
  int smallest_total_ = 0;
  const bool no_majors_ = scorer_.at_aql().units().p_major == 0 && scorer_.at_ltpd().units().p_major == 0;
  // The sums of the likelihood-ratio bounds (without majors), of samples of up
  // to 2n units of three stages.
  const std::vector<double> ln_integers_ = ln_of_integers_up_to(2 * limits_.max_sample);
  BoundTerms bound_aql_{scorer_.at_aql().units(), ln_integers_};
  BoundTerms bound_ltpd_{scorer_.at_ltpd().units(), ln_integers_};
  double ceiling_ = 1e300;
  std::optional<DesignedPlan> best_;
};

}  // namespace

bool better_plan(const DesignedPlan& a, const DesignedPlan& b) {
  const SamplingPlan& x = a.plan;
  const SamplingPlan& y = b.plan;
  if (x.stages == 1) return x.n1 != y.n1 ? x.n1 < y.n1 : x.a1 < y.a1;
  if (std::fabs(a.asn_at_aql - b.asn_at_aql) > TIE) return a.asn_at_aql < b.asn_at_aql;
  if (std::fabs(a.asn_at_ltpd - b.asn_at_ltpd) > TIE) return a.asn_at_ltpd < b.asn_at_ltpd;
  if (a.largest_sample != b.largest_sample) return a.largest_sample < b.largest_sample;
  const int xs[] = {x.n1, x.a1, x.r1, x.n2, x.a2, x.r2, x.n3, x.a3};
  const int ys[] = {y.n1, y.a1, y.r1, y.n2, y.a2, y.r2, y.n3, y.a3};
  return std::lexicographical_compare(std::begin(xs), std::end(xs), std::begin(ys), std::end(ys));
}

void check_design_problem(const DesignProblem& p) {
  // Outside these the bounds would take the logarithm of zero or less, or turn a
  // NaN into a count. Each test is false for a NaN.
  const auto within = [](double value, double low, double high) { return value >= low && value <= high; };
  if (!(p.aql > 0 && p.aql < p.ltpd && p.ltpd < 100) || !(p.alpha > 0 && p.alpha < 100) ||
      (p.lot && *p.lot < 2) || (p.finite && !p.lot) || !(p.beta > 0 && p.beta < 100) || !within(p.major, 0, 100) ||
      !within(p.efficiency, 10, 100))
    throw std::invalid_argument("a design requirement outside its range");
}

FamilyResult search_family(int stages, const DesignProblem& problem, const DesignLimits& limits,
                           const Progress& progress) {
  check_design_problem(problem);
  if (stages < 1 || stages > 3 || limits.max_sample < 2 || limits.max_sample > MAX_SAMPLE_SIZE ||
      limits.max_accept < 0 || limits.max_accept > MAX_ACCEPT_NUMBER)
    throw std::invalid_argument("search_family: a family or limit the dialog does not have");
  if (problem.finite) return search_finite_family(stages, problem, limits, progress);
  Search search(problem, limits, progress);
  return search.run(stages);
}

}  // namespace lotvista::design
