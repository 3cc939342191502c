#include "design/search/least_inspection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "analysis/plan_analysis.h"
#include "analysis/risk_points.h"
#include "platform/format.h"
#include "design/search/monotone_search.h"
#include "design/search/plan_order.h"
#include "design/search/plan_scorer.h"
#include "design/search/third_stage_paths.h"
#include "engine/unit_probabilities.h"

namespace lotvista::design {
namespace {

// The scorer's two qualities: its "AQL" is the process average, its "LTPD" the
// consumer's (the average again where the AOQL is the limit: never used).
DesignProblem scoring_problem(const InspectionProblem& p) {
  DesignProblem d;
  d.aql = p.average;
  d.ltpd = p.ltpd.value_or(p.average);
  d.beta = p.beta;
  d.major = p.major;
  d.efficiency = p.efficiency;
  return d;
}

SamplingPlan plan_of_stages(int stages) {
  SamplingPlan p;
  p.stages = static_cast<Count>(stages);
  return p;
}

SamplingPlan one_stage_plan(int n, int a) {
  SamplingPlan p = plan_of_stages(1);
  p.n1 = static_cast<Count>(n), p.a1 = static_cast<Count>(a), p.r1 = static_cast<Count>(a + 1);
  return p;
}

// The most any test deciding on `total` units can accept at quality `good` while
// accepting at most `level` at the worse quality `bad` (Neyman-Pearson: the
// likelihood-ratio test on the count of nonconforming units, randomised at the
// boundary; given that a unit is nonconforming, its chance of being major is the
// same at both, so the count is sufficient). Every plan of the families is such a
// test on its largest number of units.
double most_accepted(int total, double good, double bad, double level) {
  if (bad >= 1.0) return 1.0;
  const double ln_good = std::log(good), ln_good_q = std::log1p(-good);
  const double ln_bad = std::log(bad), ln_bad_q = std::log1p(-bad);
  double accepted_good = 0.0, accepted_bad = 0.0;
  for (int d = 0; d <= total; ++d) {
    const double ln_c = std::lgamma(total + 1.0) - std::lgamma(d + 1.0) - std::lgamma(total - d + 1.0);
    const double tg = std::exp(ln_c + d * ln_good + (total - d) * ln_good_q);
    const double tb = std::exp(ln_c + d * ln_bad + (total - d) * ln_bad_q);
    if (accepted_bad + tb >= level) return accepted_good + (tb > 0 ? (level - accepted_bad) / tb : 0.0) * tg;
    accepted_good += tg;
    accepted_bad += tb;
  }
  return accepted_good;
}

// Every bound below rests on two facts.
// 1. The limit (acceptance at the LTPD at most beta, or the AOQ at most L at every
//    quality) holds for a plan only if it holds for every plan that accepts no more
//    at any quality. Acceptance rises with every accept and reject number and falls
//    as a sample grows (the count can only climb); the AOQ at full efficiency is
//    p h(p) with h = sum_k (w_k - w_{k+1}) P(accepted by stage k), w_k = 1 - n_k / N
//    falling in k, so it rises with each P(accepted by stage k) and falls as a later
//    sample grows. A plan cut after its first or second stage accepts no more than
//    the plan at any quality, and neither does its h.
// 2. ATI = sum P_i n_i + P_R N at the average, and every lot that reaches a stage
//    has that stage's units inspected, every rejected one all N: the ATI is at least
//    n1 + P(second sample) n2 + P(third sample) n3, and at least
//    n1 + P(rejected at stage 1) (N - n1) + P(second sample) n2; and with A the
//    acceptance at the average, at least A n1 + (1 - A) N, so at least
//    N - (N - n1) A_max, where A_max bounds the acceptance at the average of any
//    plan on as many units that holds the limit (most_accepted).
class InspectionSearch {
 public:
  InspectionSearch(const InspectionProblem& problem, const DesignLimits& limits)
      : problem_(problem),
        limits_(limits),
        scorer_(scoring_problem(problem), limits),
        tie_(1e-9 * problem.lot),
        fast_margin_(1e-8 * problem.lot),
        fraction_(problem.major / 100.0),
        efficiency_(efficiency_fraction(problem.efficiency)),
        ln_integers_(ln_of_integers_up_to(limits.max_sample)) {
    if (problem.aoql) {
      // Qualities from the AOQL up: below it the AOQ, at most p, cannot pass it.
      // Close together up to four times the AOQL, where the AOQ of a plan near the
      // limit peaks; wider apart above, where it has fallen well below it.
      constexpr int NEAR = 24, FAR = 12;
      const double from = *problem.aoql, middle = std::min(4 * from, analysis::HIGHEST_QUALITY);
      for (int k = 0; k < NEAR; ++k) grid_.push_back(from * std::pow(middle / from, double(k) / NEAR));
      for (int k = 0; k < FAR; ++k)
        grid_.push_back(middle * std::pow(analysis::HIGHEST_QUALITY / middle, double(k) / FAR));
      grid_.push_back(analysis::HIGHEST_QUALITY);
      grid_terms_.resize(grid_.size());
    }
  }

  InspectionResult run(int stages) {
    InspectionResult result;
    result.stages = stages;
    if (problem_.lot < 2 * stages) {
      result.why = "a lot of " + std::to_string(problem_.lot) + " units cannot hold " +
                   std::to_string(stages) + " samples of 2 or more";
      return result;
    }
    if (stages == 1) one_stage();
    if (stages == 2) two_stages();
    if (stages == 3) three_stages();
    if (best_) {
      result.plan = confirmed(*best_);
    } else if (problem_.ltpd) {
      result.why = "a lot of " + std::to_string(problem_.lot) +
                   " units holds no plan the dialog accepts that passes lots at the LTPD of " +
                   shortest_text(*problem_.ltpd) + "% with at most " + shortest_text(problem_.beta) + "%";
    } else {
      result.why = "a lot of " + std::to_string(problem_.lot) +
                   " units holds no plan the dialog accepts that keeps the AOQ at most the AOQL of " +
                   shortest_text(*problem_.aoql) + "%";
    }
    return result;
  }

 private:
  QualityTerms& average() { return scorer_.at_aql(); }

  bool holds(const SamplingPlan& plan) {
    if (problem_.ltpd) {
      // Two stages: the fast sum decides clear of the limit, the engine within.
      if (plan.stages == 2) return scorer_.consumer_holds(plan);
      return scorer_.meets_consumer(scorer_.acceptance(scorer_.at_ltpd(), plan));
    }
    const bool within = aoq_within(plan);
    // The grid's terms of every size the search has met would grow to hundreds
    // of megabytes: past a budget they are forgotten and made again as needed.
    constexpr std::size_t BUDGET = 4'000'000;  // terms, about 128 MB
    std::size_t room = 0;
    for (const auto& terms : grid_terms_) room += terms ? terms->room() : 0;
    if (room > BUDGET)
      for (const auto& terms : grid_terms_)
        if (terms) terms->forget();
    return within;
  }

  QualityTerms& at_grid(std::size_t k) {
    if (!grid_terms_[k]) {
      const ShareSplit split = split_by_fraction(grid_[k], fraction_);
      grid_terms_[k] = std::make_unique<QualityTerms>(units_of_share(split.major, split.minor, efficiency_),
                                                      limits_.max_sample, ln_integers_);
    }
    return *grid_terms_[k];
  }

  // P(accepted by stage k) for each stage of the plan, from the given terms.
  void accepted_by_stage(QualityTerms& at, const SamplingPlan& p, double by_stage[3]) {
    by_stage[0] = at.never_accepted() ? 0.0 : at.of(p.n1).at_most(p.a1);
    if (p.stages == 2) by_stage[1] = scorer_.acceptance(at, p);
    if (p.stages == 3) {
      SamplingPlan cut = p;
      cut.stages = 2, cut.r2 = static_cast<Count>(p.a2 + 1), cut.n3 = cut.a3 = 0;
      by_stage[1] = scorer_.acceptance(at, cut);
      by_stage[2] = scorer_.acceptance(at, p);
    }
  }

  // h and the ATI of the plan at the terms' quality, formed by the analysis
  // library from the engine's acceptances, so they are the doubles it gives.
  analysis::LotStream stream(QualityTerms& at, const SamplingPlan& p) {
    double by_stage[3] = {0, 0, 0};
    accepted_by_stage(at, p, by_stage);
    const int inspected[3] = {p.n1, p.n1 + p.n2, p.n1 + p.n2 + p.n3};
    return analysis::lot_stream(by_stage, inspected, p.stages, problem_.lot);
  }

  // Whether the AOQ p h(p) (at full efficiency) is at most the AOQL asked for at
  // every quality, to within 1e-6: first on a grid from the terms kept for the
  // search, starting where the last plan failed, then between the grid's points by
  // the bound b h(a) on [a, b] (h never rises), with fresh evaluations wherever
  // that bound does not settle it.
  bool aoq_within(const SamplingPlan& plan) {
    constexpr double TOLERANCE = 1e-6, NARROWEST = 1e-9;
    const double limit = *problem_.aoql;
    std::vector<double> h(grid_.size(), -1.0);
    const auto passes = [&](std::size_t k) {
      h[k] = stream(at_grid(k), plan).h;
      return grid_[k] * h[k] <= limit;
    };
    if (witness_ < grid_.size() && !passes(witness_)) return false;
    for (std::size_t k = 0; k < grid_.size(); ++k) {
      if (h[k] < 0 && !passes(k)) {
        witness_ = k;
        return false;
      }
    }
    struct Interval {
      double a, b, ha;
    };
    std::vector<Interval> open;
    for (std::size_t k = 0; k + 1 < grid_.size(); ++k)
      if (grid_[k + 1] * h[k] > limit + TOLERANCE) open.push_back({grid_[k], grid_[k + 1], h[k]});
    if (open.empty()) return true;
    SamplingPlan p = plan;
    p.efficiency = efficiency_;
    analysis::RectifyingInspection lots(p, problem_.lot);
    while (!open.empty()) {
      const Interval top = open.back();
      open.pop_back();
      if (top.b * top.ha <= limit + TOLERANCE || top.b - top.a < NARROWEST) continue;
      const double middle = (top.a + top.b) / 2, hm = lots.uninspected_share(middle, fraction_);
      if (middle * hm > limit) return false;
      open.push_back({middle, top.b, hm});
      open.push_back({top.a, middle, top.ha});
    }
    return true;
  }

  // A lower bound on a two-stage plan's ATI at the average from the fast sum:
  // its ATI less a margin far beyond its rounding.
  double least_two_stage_ati(const SamplingPlan& p) {
    QualityTerms& at = average();
    if (at.never_accepted()) return problem_.lot;
    const double first = at.of(p.n1).at_most(p.a1);
    const double accepted = std::max(first, scorer_.fast_acceptance(at, p));
    return first * p.n1 + (accepted - first) * (p.n1 + p.n2) + std::max(0.0, 1.0 - accepted) * problem_.lot -
           fast_margin_;
  }

  // The ATI at the average from the search's terms.
  double ati(const SamplingPlan& p) {
    QualityTerms& at = average();
    if (at.never_accepted()) return problem_.lot;
    return stream(at, p).ati;
  }

  // A_max for plans of at most `total` units. The limit at the LTPD bounds it
  // directly. The AOQ p h(p) at most L at a quality p0 needs h(p0) <= L / p0, and
  // h(p0) >= OC(p0) (1 - total / N): the OC at p0 is at most L / (p0 (1 - total / N)),
  // for every p0 above the average; a few are tried. The p_minor floor of 1e-10
  // per unit can shift the sums by about 1.5e-6 over 15,000 units: a margin covers it.
  double acceptance_bound(int total) {
    constexpr double NP_MARGIN = 1e-5;
    const UnitProbabilities& a = average().units();
    const double good = a.p_minor + a.p_major;
    if (average().never_accepted() || good <= 0) return 1.0;
    double bound = 1.0;
    if (problem_.ltpd) {
      const UnitProbabilities& l = scorer_.at_ltpd().units();
      bound = most_accepted(total, good, l.p_minor + l.p_major, problem_.beta / 100.0);
    } else if (total < problem_.lot) {
      for (double factor : {1.25, 1.6, 2.0, 3.0, 5.0}) {
        const double p0 = std::max(*problem_.aoql, problem_.average) * factor;
        if (p0 >= analysis::HIGHEST_QUALITY) break;
        const double level = *problem_.aoql / (p0 * (1.0 - double(total) / problem_.lot));
        if (level >= 1.0) continue;
        const ShareSplit split = split_by_fraction(p0, fraction_);
        const UnitProbabilities u = units_of_share(split.major, split.minor, efficiency_).units;
        bound = std::min(bound, most_accepted(total, good, u.p_minor + u.p_major, level));
      }
    }
    return std::min(1.0, bound + NP_MARGIN);
  }

  // N - (N - n1) A_max for plans of at most `total` units; and a lot with a major
  // among the first sample's units is never accepted.
  double least_ati(int first, int total) {
    const double bound = std::min(acceptance_bound(std::min(total, problem_.lot)), no_major(first));
    return problem_.lot - (problem_.lot - first) * bound;
  }

  // P(no major among n units) at the average, raised or lowered by a margin far
  // beyond its difference from the engine's sums of the terms without a major.
  static constexpr double NO_MAJOR_MARGIN = 1e-9;
  double no_major(int n) const { return std::min(1.0, scorer_.at_aql().no_major(n) + NO_MAJOR_MARGIN); }
  double no_major_below(int n) const { return std::max(0.0, scorer_.at_aql().no_major(n) - NO_MAJOR_MARGIN); }

  // The most a plan of at most `total` units may accept at the average after a
  // first stage that accepts P1 = p1: at most A_max - P1, and, as such lots have
  // no major among the first `reached` units and d1 > a1, at most
  // P(no major in reached) - P1 P(no major in the `after` units after the first).
  double most_after_first(double p1, int total, int reached, int after) {
    return std::max(
        0.0, std::min(acceptance_bound_on_grid(total) - p1, no_major(reached) - p1 * no_major_below(after)));
  }

  // A lower bound on the ATI of plans still to come that is above the best.
  bool beyond(double lower_bound) const { return beyond_by(lower_bound, slack_); }
  bool beyond_by(double lower_bound, double slack) const {
    return best_ && lower_bound > best_->ati + tie_ + slack;
  }

  // In the far tail of the first count, where the lots without a major and with
  // d1 >= r1 have a chance T below TAIL at the average: a plan of
  // a larger r1 that holds the limit still holds it when those lots are rejected
  // instead (it then accepts no more at any quality), which makes it a plan of
  // this r1 with an ATI at most T N larger. So the search of this r1 also looks
  // for plans within T N of the best (every bound is let be that much above it)
  // and notes whether it met one; when it met none, no larger r1 has a better
  // plan. P2 is summed as second_sample_chance sums it, one term more each r1.
  void start_r1(SampleTerms& first, int a1, int r1, double& q) {
    if (r1 - 1 <= first.size() && r1 - 1 > a1) q += first.exactly(r1 - 1);
    const double tail = std::max(0.0, average().no_major(first.size()) - first.at_most(r1 - 1));
    slack_ = tail < TAIL ? tail * problem_.lot + tie_ : 0.0;
    near_miss_ = false;
  }
  static constexpr double TAIL = 1e-3;
  double largest_slack() const { return TAIL * problem_.lot + tie_; }
  bool larger_r1_may_pass() const { return slack_ == 0.0 || near_miss_; }

  void offer(const SamplingPlan& plan) {
    InspectedPlan candidate;
    candidate.scored = scorer_.score(plan);
    candidate.ati = ati(candidate.scored.plan);
    if (slack_ > 0 && (!best_ || candidate.ati <= best_->ati + tie_ + slack_)) near_miss_ = true;
    if (!best_ || less_inspection(candidate, *best_, problem_.lot)) best_ = candidate;
  }

  // The accept number at `field` from `highest` down: a smaller one only raises
  // the ATI (the plan accepts less at the average), so it is offered only while it
  // can still tie.
  // least_ati, when given, bounds the plan's ATI from below more cheaply.
  template <class LeastAti = std::nullptr_t>
  void offer_downwards(SamplingPlan& p, Count SamplingPlan::*field, int highest, int lowest,
                       const LeastAti& least_ati = nullptr) {
    for (int a = highest; a >= lowest; --a) {
      p.*field = static_cast<Count>(a);
      if (field == &SamplingPlan::a1) p.r1 = static_cast<Count>(a + 1);
      if constexpr (!std::is_same_v<LeastAti, std::nullptr_t>)
        if (beyond(least_ati(p))) break;
      if (beyond(ati(p))) break;
      offer(p);
    }
  }

  // Each n from 2 to last while it may still give a better plan (every lot has
  // its first sample inspected): first in steps of about an eighth of n, then of
  // a sixty-fourth, then the rest. The best plan improves with
  // n about as fast in such steps as one by one, so each pass finds a plan close
  // to its best for a fraction of the cost, and prunes the next; steps much
  // longer than that meet large samples with a poor best, which cost far more.
  // Which plan is best does not depend on the order.
  template <class Search>
  void each_in_strides(int last, const Search& search) {
    std::vector<bool> searched(static_cast<std::size_t>(last) + 1, false);
    for (const int share : {8, 64, 0})
      for (int n = 2; n <= last && !beyond(n); n += share > 0 ? std::max(1, n / share) : 1)
        if (!searched[n]) searched[n] = true, search(n);
  }

  // One stage: for each n, the largest accept number that holds the limit (the
  // ATI falls as it rises). Every lot has its n units inspected.
  void one_stage() {
    const int last = std::min(limits_.max_sample, problem_.lot);
    // The largest accept number never falls as n grows (the plan accepts less at
    // every quality): it is looked for from one above the last n's.
    int guess = 0;
    for (int n = 2; n <= last; ++n) {
      if (beyond(n)) break;
      if (best_ && beyond(least_ati(n, n))) continue;
      SamplingPlan p = one_stage_plan(n, 0);
      if (!holds(p)) continue;
      const int top = std::min(limits_.max_accept, n - 1);
      const int highest =
          largest_holding_near(0, guess + 1, top, [&](int a) { return holds(one_stage_plan(n, a)); });
      guess = highest;
      offer_downwards(p, &SamplingPlan::a1, highest, 0);
    }
  }

  // Two stages. For fixed n1, a1, r1 and a2 the limit holds from some n2 on, and
  // the ATI never falls as n2 grows (fewer lots pass at the second stage, and those
  // that do leave fewer units uninspected): that least n2 is the only one to try.
  // It never falls as a2 rises, nor, at a2 = r1 - 1, as r1 rises.
  void two_stages() {
    const int last = std::min(limits_.max_sample, problem_.lot - 1);
    each_in_strides(last, [&](int n1) { two_stage_first(n1); });
  }

  void two_stage_first(int n1) {
    if (best_ && beyond(least_ati(n1, n1 + limits_.max_sample))) return;
    SampleTerms& first = average().of(n1);
    const int top_a1 = std::min(limits_.max_accept, n1 - 1);
    for (int a1 = -1; a1 <= top_a1; ++a1) {
      if (a1 >= 0 && !holds(one_stage_plan(n1, a1))) break;  // so does every plan starting so
      const double p1 = first.at_most(a1);
      const int cap = std::min(limits_.max_sample, problem_.lot - n1);
      // No plan of this n1 and a1 can be better than the best when no n2 is left.
      // Where the far tail of the first count lets the search look at plans a
      // little above the best, their n2 may be a little wider.
      const std::optional<SecondSizes> sizes = second_sizes(n1, p1, cap, 0.0);
      if (!sizes) continue;
      const std::optional<SecondSizes> tail_sizes = second_sizes(n1, p1, cap, largest_slack());
      double q = 0.0;
      last_r1_n2_.assign(limits_.max_accept + 1, 1);
      for (int r1 = a1 + 2; r1 <= limits_.max_accept + 1; ++r1) {
        start_r1(first, a1, r1, q);
        const SecondSizes& window = slack_ > 0 ? *tail_sizes : *sizes;
        if (!two_stage_second(n1, a1, r1, q, std::max(0.0, 1.0 - p1 - q), window)) break;
        if (!larger_r1_may_pass()) break;
        if (r1 - 1 >= n1) break;  // a larger r1 changes nothing but narrows a2
      }
      slack_ = 0.0;
    }
  }

  // The second samples a plan of n1 and a1 may have and still be better than
  // the best, with the given slack above it. Its ATI is
  //   N - (N - n1) A + (A - P1) n2 = N - (N - n1) P1 - (A - P1) (N - n1 - n2),
  // with A its acceptance at the average and P1 = P(d1 <= a1). It falls as A
  // rises (n1 + n2 <= N), and A - P1 is at most most_after_first: for n2 in
  // [u, v] it is at least N - (N - n1) P1 - most_after_first(n1 + v, ...) (N - n1 - u).
  struct SecondSizes {
    int least, most;
  };
  std::optional<SecondSizes> second_sizes(int n1, double p1, int cap, double slack) {
    if (!best_) return SecondSizes{1, cap};
    constexpr int STEP = 32;
    const double lot = problem_.lot;
    // Whether every n2 from u to v is out.
    const auto out = [&](int u, int v) {
      const double gain = most_after_first(p1, n1 + v, n1 + u, v);
      return beyond_by(lot - (lot - n1) * p1 - gain * (lot - n1 - u), slack);
    };
    if (out(1, cap)) return std::nullopt;
    SecondSizes sizes{1, cap};
    while (out(sizes.least, std::min(cap, sizes.least + STEP - 1)))
      if ((sizes.least += STEP) > cap) return std::nullopt;
    int top = sizes.least + (cap - sizes.least) / STEP * STEP;  // the last step's first n2
    while (top > sizes.least && out(top, std::min(cap, top + STEP - 1))) top -= STEP;
    sizes.most = std::min(cap, top + STEP - 1);
    return sizes;
  }

  // acceptance_bound at the next multiple of 32 units at or above total, kept:
  // it never falls as the plans may have more units.
  double acceptance_bound_on_grid(int total) {
    constexpr int GRID = 32;
    const std::size_t k = static_cast<std::size_t>((total + GRID - 1) / GRID);
    if (k >= bound_on_grid_.size()) bound_on_grid_.resize(k + 1, -1.0);
    if (bound_on_grid_[k] < 0) bound_on_grid_[k] = acceptance_bound(std::min<int>(k * GRID, problem_.lot));
    return bound_on_grid_[k];
  }

  // The least n2 the last n1 searched had at a1, r1 and the first a2 + a2_step.
  int& n2_of_last_n1(int a1, int r1, int a2_step) {
    auto& by_r1 = n2_of_last_n1_;
    if (static_cast<int>(by_r1.size()) <= a1 + 1) by_r1.resize(a1 + 2);
    auto& by_a2 = by_r1[a1 + 1];
    if (static_cast<int>(by_a2.size()) <= r1) by_a2.resize(r1 + 1);
    auto& n2 = by_a2[r1];
    if (static_cast<int>(n2.size()) <= a2_step) n2.resize(a2_step + 1, 0);
    return n2[a2_step];
  }

  // Returns false when no larger r1 can give a better plan either.
  bool two_stage_second(int n1, int a1, int r1, double q, double rejected_first, const SecondSizes& sizes) {
    // No n2 outside sizes can give a plan better than the best.
    const int cap = sizes.most;
    SamplingPlan p = plan_of_stages(2);
    p.n1 = static_cast<Count>(n1), p.a1 = static_cast<Count>(a1), p.r1 = static_cast<Count>(r1);
    const int first_a2 = std::max(a1, r1 - 1);
    int previous = 1;
    // Where the least n2 is looked for first: one below the last n1's at this a1,
    // r1 and a2 (a larger first sample accepts less, so its least n2 is usually
    // a little smaller); else the last a2's, one step on.
    int guess = 1, step = 0;
    for (int a2 = first_a2; a2 <= limits_.max_accept; ++a2) {
      const bool first = a2 == first_a2;
      p.a2 = static_cast<Count>(a2), p.r2 = static_cast<Count>(a2 + 1);
      // a2 < n1 + n2; and the least n2 never falls as a2 rises, nor at this a2 as
      // r1 rises
      const int low = std::max({previous, a2 - n1 + 1, last_r1_n2_[a2], sizes.least});
      if (beyond(n1 + q * low)) return !first;  // as below, before any n2 is tried
      if (beyond(n1 + rejected_first * (problem_.lot - n1) + q * low)) return true;
      // The ATI never falls as n2 grows: at the least n2 it may have, it bounds all.
      p.n2 = static_cast<Count>(low);
      if (beyond(least_two_stage_ati(p))) continue;
      int& remembered = n2_of_last_n1(a1, r1, a2 - first_a2);
      if (remembered > 0) guess = remembered - 1;
      const std::optional<int> n2 = least_holding_near(low, guess, cap, [&](int size) {
        p.n2 = static_cast<Count>(size);
        return holds(p);
      });
      if (!n2) return !first;  // a larger a2, or r1 with its first a2, accepts more
      remembered = last_r1_n2_[a2] = *n2;
      if (!first) step = *n2 - previous;
      previous = *n2;
      guess = *n2 + step;
      p.n2 = static_cast<Count>(*n2);
      if (beyond(n1 + q * *n2)) return !first;  // grows with a2, and with r1 at its first a2
      if (beyond(n1 + rejected_first * (problem_.lot - n1) + q * *n2)) return true;  // grows with a2
      if (!beyond(least_two_stage_ati(p))) offer(p);
    }
    return true;
  }

  // Three stages of n units each. For fixed n, a1, r1, a2 and r2 the largest a3
  // that holds the limit gives the least ATI; the limit fails for every larger r2
  // once it fails at a3 = r2 - 1, and for every larger a2 (and r1) once the plan
  // cut after its second stage fails it.
  void three_stages() {
    const int last = std::min(limits_.max_sample, problem_.lot / 3);
    each_in_strides(last, [&](int n) { three_stage_first(n); });
  }

  void three_stage_first(int n) {
    if (best_ && beyond(least_ati(n, 3 * n))) return;
    SampleTerms& terms = average().of(n);
    const int top_a1 = std::min(limits_.max_accept, n - 1);
    // The counts that can reach the third stage.
    const int highest_count = std::min({limits_.max_accept, 3 * n - 1, 2 * n});
    for (int a1 = -1; a1 <= top_a1; ++a1) {
      if (a1 >= 0 && !holds(one_stage_plan(n, a1))) break;
      // Lots accepted after the first stage cost at least 2n: the ATI is at least
      // N - (N - n) P1 - (A - P1) (N - 2n), with A - P1 at most most_after_first, as
      // in second_sizes. Even in the far tail of the first count.
      const double p1 = terms.at_most(a1), lot = problem_.lot;
      const double gain = most_after_first(p1, 3 * n, 2 * n, n);
      if (beyond_by(lot - (lot - n) * p1 - gain * (lot - 2 * n), largest_slack())) continue;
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
        if (beyond(n * (1 + q2))) break;  // grows with r1
        if (!three_stage_second(n, a1, r1, q2, at_average, at_ltpd)) break;
        if (!larger_r1_may_pass()) break;
        if (r1 - 1 >= n) break;
      }
      slack_ = 0.0;
    }
  }

  // With n, a1, r1 and a2 fixed, the most a plan can accept at the third stage at
  // the average and still meet the consumer's point. Such lots have no major in
  // 3n units, a1 < d1 < r1 and a2 < d1 + d2 = s, and the plan accepts some set of
  // them, at most beta - P(accepted by stage 2) at the LTPD. Between the average and
  // the LTPD their likelihood ratio falls as k = s + d3 grows, so (Neyman-Pearson)
  // no set, nor any random choice of lots, accepts more at the average than
  // accepting every k up to a threshold t and a share of k = t + 1 that uses up
  // what is left at the LTPD; accepting every k up to t is the plan with r2 at
  // its widest and a3 = t. From the fast sums, with margins.
  double most_at_third_stage(const ThirdStagePaths& at_average, const ThirdStagePaths& at_ltpd, double by_two,
                             double by_two_at_ltpd, int a2, int top_a3) {
    constexpr double MARGIN = 1e-9;  // far beyond the fast sums' error
    const double limit = problem_.beta / 100 + MARGIN;
    const int widest_r2 = at_average.highest_count() + 1;
    // Paths with s above a3 cannot pass the third stage: r2 beyond a3 + 1 changes nothing.
    const auto accepted = [&](const ThirdStagePaths& at, double by_two_there, int a3) {
      return a3 <= a2 ? by_two_there : at.acceptance(by_two_there, a2, std::min(widest_r2, a3 + 1), a3);
    };
    const auto meets = [&](int a3) { return accepted(at_ltpd, by_two_at_ltpd, a3) <= limit; };
    if (a2 + 1 > top_a3) return 0.0;
    // t = a2: no k is accepted in full.
    const int t = meets(a2 + 1) ? largest_holding_near(a2 + 1, third_threshold_ + 1, top_a3, meets) : a2;
    third_threshold_ = t;
    const double at_t = accepted(at_average, by_two, t) - by_two;
    if (t == top_a3) return std::max(0.0, at_t) + MARGIN;
    const double ltpd_t = accepted(at_ltpd, by_two_at_ltpd, t),
                 ltpd_next = accepted(at_ltpd, by_two_at_ltpd, t + 1);
    const double next = accepted(at_average, by_two, t + 1) - by_two;
    const double share =
        ltpd_next - ltpd_t > MARGIN ? std::min(1.0, (limit - ltpd_t) / (ltpd_next - ltpd_t - MARGIN)) : 1.0;
    return std::max(0.0, at_t + std::max(0.0, share) * (next - at_t)) + MARGIN;
  }

  // The plan with the least a3 of its r2 accepts no more than any plan with a
  // larger a2 (at its least r2 and a3) or a larger r2: once it fails the limit,
  // they do too. For fixed n, a1, r1 and a2 the largest a3 that holds never rises
  // with r2 (the plan accepts more at every a3).
  static SamplingPlan two_stage_cut(const SamplingPlan& p) {
    SamplingPlan cut = p;
    cut.stages = 2, cut.r2 = static_cast<Count>(p.a2 + 1), cut.n3 = cut.a3 = 0;
    return cut;
  }

  // A lower bound on the ATI of a three-stage plan from the fast sums: their
  // ATI, less a margin far beyond their rounding. Without them, the engine's.
  double fast_ati(const std::optional<ThirdStagePaths>& paths, double first_accepted, double by_two,
                  const SamplingPlan& p) {
    if (!paths) return ati(p);
    const double accepted = paths->acceptance(by_two, p.a2, p.r2, p.a3);
    const int n = p.n1;
    return first_accepted * n + (by_two - first_accepted) * 2 * n + (accepted - by_two) * 3 * n +
           (1.0 - accepted) * problem_.lot - fast_margin_;
  }

  bool three_stage_second(int n, int a1, int r1, double q2, const std::optional<ThirdStagePaths>& at_average,
                          const std::optional<ThirdStagePaths>& at_ltpd) {
    SampleTerms& terms = average().of(n);
    const double first_accepted = terms.at_most(a1);
    const double rejected_first = std::max(0.0, 1.0 - first_accepted - q2);
    // Lots that go on cost at least 2n, those rejected at once N.
    if (beyond(first_accepted * n + rejected_first * problem_.lot + q2 * 2 * n)) return true;
    const int top_a2 = std::min(limits_.max_accept, 2 * n - 1);
    const int top_a3 = std::min(limits_.max_accept, 3 * n - 1);
    SamplingPlan p = plan_of_stages(3);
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
      const double by_two = scorer_.acceptance(average(), two_stage_cut(p));  // r2 does not change it
      // Lots accepted by the second stage cost n or 2n, rejected at the first N, and
      // all others at least 3n, whatever r2 and a3 are.
      if (beyond(first_accepted * n + (by_two - first_accepted) * 2 * n + rejected_first * problem_.lot +
                 std::max(0.0, 1.0 - by_two - rejected_first) * 3 * n))
        continue;
      // Lots accepted at the second stage cost 2n, at the third 3n.
      if (at_ltpd && at_average) {
        const double most = most_at_third_stage(*at_average, *at_ltpd, by_two, by_two_at_ltpd, a2, top_a3);
        const double lot = problem_.lot;
        if (beyond(lot - (lot - n) * first_accepted - (by_two - first_accepted) * (lot - 2 * n) -
                   most * (lot - 3 * n) - fast_margin_))
          continue;
      }
      int highest = top_a3;
      // Beyond 2n + 1 a larger r2 changes nothing but narrows a3.
      const int first_r2 = std::max(r1, a2 + 2);
      for (int r2 = first_r2; r2 <= std::min(top_a3 + 1, 2 * n + 1); ++r2) {
        // From the fast sums, so the bounds from it are lowered by a margin far
        // beyond their rounding.
        const double q3 = at_average ? at_average->third_sample_chance(a2, r2)
                                     : PlanScorer::third_sample_chance(terms, terms, a1, r1, a2, r2);
        if (beyond(n * (1 + q2 + q3) - fast_margin_)) break;  // grows with r2
        p.r2 = static_cast<Count>(r2);
        // Lots decided by the second stage cost n or 2n if accepted, N if rejected;
        // those that go on at least 3n.
        const double rejected = std::max(0.0, 1.0 - by_two - q3);
        // And the ATI never falls as a3 falls: at the largest a3 still possible it
        // bounds every plan of this r2.
        p.a3 = static_cast<Count>(std::max(highest, r2 - 1));
        const auto least_holds = [&] {
          SamplingPlan least = p;
          least.a3 = static_cast<Count>(r2 - 1);
          return holds_three(least);
        };
        if (beyond(first_accepted * n + (by_two - first_accepted) * 2 * n + q3 * 3 * n +
                   rejected * problem_.lot - fast_margin_) ||
            beyond(fast_ati(at_average, first_accepted, by_two, p))) {
          if (r2 == first_r2 && !least_holds()) return a2 > a1;
          continue;
        }
        // The largest a3 of the last r2 usually holds; else the least one tells
        // whether any does.
        if (!holds_three(p)) {
          if (!least_holds()) {
            if (r2 == first_r2) return a2 > a1;
            break;
          }
          highest = largest_holding(r2 - 1, std::max(highest, r2 - 1) - 1, [&](int a3) {
            p.a3 = static_cast<Count>(a3);
            return holds_three(p);
          });
        } else {
          highest = std::max(highest, r2 - 1);
        }
        offer_downwards(p, &SamplingPlan::a3, highest, r2 - 1, [&](const SamplingPlan& plan) {
          return fast_ati(at_average, first_accepted, by_two, plan);
        });
      }
    }
    return true;
  }

  // The reported figures come from the analysis library, as the chart shows them.
  InspectedPlan confirmed(const InspectedPlan& found) const {
    InspectedPlan plan = found;
    DesignedPlan& d = plan.scored;
    analysis::PlanAnalysis analysis(d.plan);
    d.acceptance_at_aql = analysis.acceptance(problem_.average, fraction_);
    d.asn_at_aql = analysis.average_sample_number(problem_.average, fraction_).value_or(d.asn_at_aql);
    if (problem_.ltpd) {
      d.acceptance_at_ltpd = analysis.acceptance(*problem_.ltpd, fraction_);
      d.asn_at_ltpd = analysis.average_sample_number(*problem_.ltpd, fraction_).value_or(d.asn_at_ltpd);
    }
    analysis::RectifyingInspection lots(d.plan, problem_.lot);
    plan.ati = lots.ati(problem_.average, fraction_);
    plan.aoql = lots.aoql(fraction_);
    return plan;
  }

  const InspectionProblem problem_;
  const DesignLimits limits_;
  PlanScorer scorer_;
  const double tie_;
  const double fast_margin_;  // ATIs from fast sums are lowered by this, far beyond their rounding
  const double fraction_;
  const double efficiency_;
  const std::vector<double> ln_integers_;
  std::vector<double> grid_;                               // qualities the AOQ is first checked at
  std::vector<std::unique_ptr<QualityTerms>> grid_terms_;  // their terms, made when first needed
  std::size_t witness_ = SIZE_MAX;                         // where the last plan's AOQ passed the limit
  std::optional<InspectedPlan> best_;
  // The least n2 at each a2 of the last r1 of this n1 and a1. A larger r1 sends
  // the lots with d1 = r1 to the second sample instead of rejecting them, so at
  // the same a2 and n2 it accepts more at every quality: its least n2 is no less.
  std::vector<int> last_r1_n2_;
  int third_threshold_ = 0;            // the last t of most_at_third_stage, where the next is looked for
  std::vector<double> bound_on_grid_;  // acceptance_bound_on_grid, by multiple of 32; -1: not yet
  // The least n2 of the last n1 searched, by a1 + 1, r1 and a2 less the first a2
  // (0: none): where the search for the next n1's starts.
  std::vector<std::vector<std::vector<int>>> n2_of_last_n1_;
  double slack_ = 0.0;  // in the far tail of the first count (see start_r1)
  bool near_miss_ = false;
};

}  // namespace

void check_inspection_problem(const InspectionProblem& p) {
  const auto within = [](double value, double low, double high) { return value >= low && value <= high; };
  const bool limit_ok = p.ltpd.has_value() != p.aoql.has_value() &&
                        (!p.ltpd || (*p.ltpd > p.average && *p.ltpd < 100 && p.beta > 0 && p.beta < 100)) &&
                        (!p.aoql || (*p.aoql > 0 && *p.aoql < 100 && p.efficiency == 100));
  if (!(p.average > 0 && p.average < 100) || p.lot < 2 || !limit_ok || !within(p.major, 0, 100) ||
      !within(p.efficiency, 10, 100))
    throw std::invalid_argument("a least-inspection requirement outside its range");
}

InspectionResult least_inspection(int stages, const InspectionProblem& problem, const DesignLimits& limits) {
  check_inspection_problem(problem);
  if (stages < 1 || stages > 3 || limits.max_sample < 2 || limits.max_sample > MAX_SAMPLE_SIZE ||
      limits.max_accept < 0 || limits.max_accept > MAX_ACCEPT_NUMBER)
    throw std::invalid_argument("least_inspection: a family or limit the dialog does not have");
  InspectionSearch search(problem, limits);
  return search.run(stages);
}

}  // namespace lotvista::design
