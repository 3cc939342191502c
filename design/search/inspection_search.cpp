#include "design/search/inspection_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "analysis/plan_analysis.h"
#include "analysis/risk_points.h"
#include "design/search/count_rule_bound.h"
#include "design/search/family_units.h"
#include "design/search/likelihood_ratio.h"
#include "design/search/plan_order.h"
#include "engine/unit_probabilities.h"
#include "platform/format.h"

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

}  // namespace

InspectionSearch::InspectionSearch(const InspectionProblem& problem, const DesignLimits& limits,
                                   InspectionRuleCounts* counts, const Progress& progress)
    : problem_(problem),
      limits_(limits),
      pruned_(counts),
      progress_(progress),
      scorer_(scoring_problem(problem), limits),
      tie_(1e-9 * problem.lot),
      fast_margin_(1e-8 * problem.lot),
      ati_rounding_(1e-10 * problem.lot),
      fraction_(problem.major / 100.0),
      efficiency_(efficiency_fraction(problem.efficiency)),
      ln_integers_(ln_of_integers_up_to(limits.max_sample)) {
  if (problem.aoql) {
    // Qualities from the AOQL up: below it the AOQ, at most p, cannot pass it.
    // Close together up to four times the AOQL, where the AOQ of a plan near the
    // limit peaks; wider apart above, where it has fallen well below it.
    constexpr int NEAR = 24, FAR = 12;
    const double from = *problem.aoql, middle = std::min(4 * from, analysis::HIGHEST_QUALITY);
    std::vector<double> grid;
    for (int k = 0; k < NEAR; ++k) grid.push_back(from * std::pow(middle / from, double(k) / NEAR));
    for (int k = 0; k < FAR; ++k)
      grid.push_back(middle * std::pow(analysis::HIGHEST_QUALITY / middle, double(k) / FAR));
    grid.push_back(analysis::HIGHEST_QUALITY);
    grid_terms_.resize(grid.size());
    aoq_check_.emplace(std::move(grid), *problem.aoql);
    second_terms_.resize(static_cast<std::size_t>(limits.max_sample) + 1);
  }
}

InspectionResult InspectionSearch::run(int stages) {
  InspectionResult result;
  result.stages = stages;
  if (const auto why = too_few_units(problem_.lot, stages, false)) {
    result.why = *why;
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

// A_max for plans of at most `total` units (I2, I3): the limit at the LTPD
// bounds it directly; for the AOQL the OC at p0 is at most L / (p0 (1 - total /
// N)) for every p0 above the average, and a few are tried.
double InspectionSearch::acceptance_bound(int total) {
  const UnitProbabilities& a = average().units();
  const double good = a.p_minor + a.p_major;
  if (average().never_accepted() || good <= 0) return 1.0;
  double bound = 1.0;
  if (problem_.ltpd) {
    const UnitProbabilities& l = scorer_.at_ltpd().units();
    bound = most_accepted_by_any_test(total, good, l.p_minor + l.p_major, problem_.beta / 100.0);
  } else if (total < problem_.lot) {
    for (double factor : {1.25, 1.6, 2.0, 3.0, 5.0}) {
      const double p0 = std::max(*problem_.aoql, problem_.average) * factor;
      if (p0 >= analysis::HIGHEST_QUALITY) break;
      const double level = *problem_.aoql / (p0 * (1.0 - double(total) / problem_.lot));
      if (level >= 1.0) continue;
      const ShareSplit split = split_by_fraction(p0, fraction_);
      const UnitProbabilities u = units_of_share(split.major, split.minor, efficiency_).units;
      bound = std::min(bound, most_accepted_by_any_test(total, good, u.p_minor + u.p_major, level));
    }
  }
  return std::min(1.0, bound + LIKELIHOOD_RATIO_MARGIN);
}

// N - (N - n1) A_max for plans of at most `total` units, A_max no more than
// P(no major among the first sample) (I2). Under an AOQL A_max takes five
// tests over every count of the units: it is taken at the next multiple of 32
// units, kept (acceptance_bound_on_grid), not made again for each n1. At the
// LTPD it takes one, at `total` itself, where it prunes more.
double InspectionSearch::least_ati(int first, int total) {
  const int units = std::min(total, problem_.lot);
  const double a_max = problem_.aoql ? acceptance_bound_on_grid(units) : acceptance_bound(units);
  const double bound = std::min(a_max, no_major(first));
  return problem_.lot - (problem_.lot - first) * bound;
}

// The least ATI of a plan of `stages` stages of n units each that meets the
// consumer's point (I6), lowered by a margin far beyond its rounding, sought
// until it passes `enough`; 0 where it does not apply.
double InspectionSearch::count_rules_ati(int n, int stages, double enough) {
  if (!count_rules_apply()) return 0.0;
  const CountRuleBound bound = count_rule_bound(n, stages);
  if (price_ <= 0) price_ = problem_.lot;
  return bound.largest(price_, count_rules_level(), enough + fast_margin_) - fast_margin_;
}

bool InspectionSearch::count_rules_apply() {
  return problem_.ltpd && !average().never_accepted() && !scorer_.at_ltpd().never_accepted();
}

CountRuleBound InspectionSearch::count_rule_bound(int n, int stages) {
  return CountRuleBound(average().of(n), stages, problem_.lot, average().units(), scorer_.at_ltpd().units(),
                        average().no_major(n));
}

// The consumer's risk as a probability, a margin above it beyond the engine's
// rounding of the acceptance at the LTPD.
double InspectionSearch::count_rules_level() const { return problem_.beta / 100 + 1e-9; }

// A first plan of three stages, to prune with from the start: where the bound
// of I6 is least over a coarse set of n, the rule on the counts that attains
// it (at a price a little higher where that one fails the limit), made a plan
// of the family. The search still tries every plan it could be beaten by.
void InspectionSearch::three_stage_start(int last) {
  if (!count_rules_apply()) return;
  constexpr double NO_LIMIT = std::numeric_limits<double>::infinity();
  int start = 0;
  double least = 0;
  for (int n = 2; n <= last; n += std::max(1, n / 16)) {
    const double bound = count_rules_ati(n, 3, NO_LIMIT);
    if (start == 0 || bound < least) start = n, least = bound;
  }
  if (start == 0) return;
  const CountRuleBound bound = count_rule_bound(start, 3);
  double price = price_;
  bound.largest(price, count_rules_level(), NO_LIMIT);
  const int top_a1 = std::min(limits_.max_accept, start - 1),
            top_a2 = std::min(limits_.max_accept, 2 * start - 1);
  const int top_a3 = std::min(limits_.max_accept, 3 * start - 1);
  for (const double factor : {1.0, 1.02, 1.05, 1.1, 1.2, 1.4, 2.0}) {
    CountRuleBound::Rule rule;
    bound.at(price * factor, count_rules_level(), &rule);
    SamplingPlan p;
    p.stages = 3;
    p.n1 = p.n2 = p.n3 = static_cast<Count>(start);
    // A lot going on with a count the last stage rejects is rejected at once.
    const int last_accepted = rule.accept_number(3);
    const int a1 = std::clamp(rule.accept_number(1), -1, top_a1);
    if (a1 + 2 > limits_.max_accept + 1) continue;
    const int r1 =
        std::clamp(std::min(rule.reject_number(1), last_accepted + 1), a1 + 2, limits_.max_accept + 1);
    const int a2 = std::clamp(rule.accept_number(2), a1, top_a2);
    const int lowest_r2 = std::max(r1, a2 + 2), highest_r2 = std::min(top_a3 + 1, 2 * start + 1);
    if (lowest_r2 > highest_r2) continue;
    const int r2 = std::clamp(std::min(rule.reject_number(2), last_accepted + 1), lowest_r2, highest_r2);
    const int a3 = std::clamp(rule.accept_number(3), r2 - 1, top_a3);
    p.a1 = static_cast<Count>(a1), p.r1 = static_cast<Count>(r1), p.a2 = static_cast<Count>(a2);
    p.r2 = static_cast<Count>(r2), p.a3 = static_cast<Count>(a3);
    if (holds(p)) offer(p);
  }
}

// P(no major among n units) at the average, raised or lowered by a margin far
// beyond its difference from the engine's sums of the terms without a major.
double InspectionSearch::no_major(int n) const {
  return std::min(1.0, scorer_.at_aql().no_major(n) + NO_MAJOR_MARGIN);
}
double InspectionSearch::no_major_below(int n) const {
  return std::max(0.0, scorer_.at_aql().no_major(n) - NO_MAJOR_MARGIN);
}

// The most a plan of at most `total` units may accept at the average after a
// first stage that accepts P1 = p1: at most A_max - P1, and, as such lots have
// no major among the first `reached` units and d1 > a1, at most
// P(no major in reached) - P1 P(no major in the `after` units after the first).
double InspectionSearch::most_after_first(double p1, int total, int reached, int after) {
  return std::max(
      0.0, std::min(acceptance_bound_on_grid(total) - p1, no_major(reached) - p1 * no_major_below(after)));
}

// acceptance_bound at the next multiple of 32 units at or above total, kept:
// it never falls as the plans may have more units.
double InspectionSearch::acceptance_bound_on_grid(int total) {
  constexpr int GRID = 32;
  const std::size_t k = static_cast<std::size_t>((total + GRID - 1) / GRID);
  if (k >= bound_on_grid_.size()) bound_on_grid_.resize(k + 1, -1.0);
  if (bound_on_grid_[k] < 0) bound_on_grid_[k] = acceptance_bound(std::min<int>(k * GRID, problem_.lot));
  return bound_on_grid_[k];
}

// The far tail of r1 (I4), with P2 summed as second_sample_chance sums it, one
// term more each r1.
void InspectionSearch::start_r1(SampleTerms& first, int a1, int r1, double& q) {
  if (r1 - 1 <= first.size() && r1 - 1 > a1) q += first.exactly(r1 - 1);
  tail_state_.start(average().no_major(first.size()) - first.at_most(r1 - 1), problem_.lot, tie_);
}

// A plan that holds the limit, with its ATI at the average where the caller has
// it. Only what ranks plans is formed here (the ATI, the ASN at the average, the
// sizes): the best plan is scored in full once, in confirmed().
void InspectionSearch::offer(const SamplingPlan& plan, std::optional<double> plan_ati) {
  InspectedPlan candidate;
  candidate.scored.plan = plan;
  candidate.ati = plan_ati ? *plan_ati : ati(plan);
  if (tail_state_.in_tail() && (!best_ || candidate.ati <= best_->ati + tie_ + tail_state_.slack()))
    tail_state_.met_near_plan();
  // An ATI above the best's by more than the tie ranks the plan after it
  // whatever its ASN (plan_order.h).
  if (best_ && std::fabs(candidate.ati - best_->ati) > tie_ && candidate.ati > best_->ati) return;
  // The ASN does not depend on the last accept number: a search that tries
  // several after the same stages has it already.
  const SamplingPlan asn_plan = without_last_accept(plan);
  if (!same_plan(last_asn_.plan, asn_plan)) last_asn_ = {asn_plan, scorer_.asn_at_aql(plan)};
  candidate.scored.asn_at_aql = last_asn_.value;
  candidate.scored.largest_sample = analysis::largest_sample(plan);
  if (!best_ || less_inspection(candidate, *best_, problem_.lot)) best_ = candidate;
}

// A plan of the far tail whose ATI is at least `least`, a fast sum's ATI less
// fast_margin_, so at most least + 2 fast_margin_ (the margin is far beyond
// the fast sum's error either way). When `least` lies above the best by more
// than the tie, the plan can neither be better nor tie (I2), and offering it
// could only tell the far tail that a plan near the best was met (I4): where
// the far tail knows that already, or the plan's ATI is within the slack at
// most, that is done here without its ATI. A plan left out this way leaves
// the loop over its accept number going on to smaller ones, which are no
// better (I2) and are judged the same way.
bool InspectionSearch::near_by_fast_ati(double least) {
  if (!best_ || !tail_state_.in_tail()) return false;
  const double top = best_->ati + tie_;
  if (least <= top) return false;
  if (!tail_state_.met() && least + 2 * fast_margin_ > top + tail_state_.slack()) return false;
  tail_state_.met_near_plan();
  return pruned_(InspectionRule::near_plan_by_fast_ati);
}

// The accept number at `field` from `highest` down: a smaller one only raises
// the ATI (I2), so it is offered only while it can still tie. least_ati, when
// given, bounds the plan's ATI from below more cheaply.
void InspectionSearch::offer_downwards(SamplingPlan& p, Count SamplingPlan::*field, int highest, int lowest,
                                       const AtiBound& least_ati) {
  for (int a = highest; a >= lowest; --a) {
    p.*field = static_cast<Count>(a);
    if (field == &SamplingPlan::a1) p.r1 = static_cast<Count>(a + 1);
    const double least = least_ati ? least_ati(p) : 0.0;
    if (least_ati && beyond(least)) {
      if (a > lowest) pruned_(InspectionRule::smaller_accept_past_ati);
      break;
    }
    if (least_ati && near_by_fast_ati(least)) continue;
    const double plan_ati = ati(p);
    if (beyond(plan_ati)) {
      if (a > lowest) pruned_(InspectionRule::smaller_accept_past_ati);
      break;
    }
    offer(p, plan_ati);
  }
}

bool InspectionSearch::same_plan(const SamplingPlan& a, const SamplingPlan& b) {
  return a.stages == b.stages && a.n1 == b.n1 && a.a1 == b.a1 && a.r1 == b.r1 && a.n2 == b.n2 &&
         a.a2 == b.a2 && a.r2 == b.r2 && a.n3 == b.n3 && a.a3 == b.a3;
}

// The plan without its last stage's accept number (and, of two stages, the
// reject number that follows it), on which the ASN does not depend.
SamplingPlan InspectionSearch::without_last_accept(SamplingPlan p) {
  if (p.stages == 2) p.a2 = p.r2 = 0;
  if (p.stages == 3) p.a3 = 0;
  return p;
}

SamplingPlan InspectionSearch::one_stage_plan(int n, int a) {
  SamplingPlan p;
  p.stages = 1;
  p.n1 = static_cast<Count>(n), p.a1 = static_cast<Count>(a), p.r1 = static_cast<Count>(a + 1);
  return p;
}

void InspectionSearch::report(int stages, int first, int last) const {
  if (progress_) progress_({stages, first, last, best_ ? std::optional<double>(best_->ati) : std::nullopt});
}

// The reported figures come from the analysis library, as the chart shows them.
InspectedPlan InspectionSearch::confirmed(const InspectedPlan& found) {
  InspectedPlan plan = found;
  DesignedPlan& d = plan.scored;
  d = scorer_.score(found.scored.plan);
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

}  // namespace lotvista::design
