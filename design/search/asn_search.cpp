#include "design/search/asn_search.h"

#include <algorithm>
#include <cmath>

#include "analysis/plan_analysis.h"
#include "analysis/risk_points.h"
#include "design/search/family_units.h"
#include "design/search/first_sample_order.h"
#include "design/search/likelihood_ratio.h"
#include "design/search/monotone_search.h"
#include "design/search/plan_order.h"

namespace lotvista::design {

AsnSearch::AsnSearch(const DesignProblem& problem, const DesignLimits& limits, const Progress& progress,
                     AsnRuleCounts* counts)
    : problem_(problem), limits_(limits), progress_(progress), pruned_(counts), scorer_(problem, limits) {
  beta_ = problem.beta / 100.0;
  set_level(problem.alpha);
}

// The producer's level for a risk of alpha percent, and the caps on n1 it sets.
void AsnSearch::set_level(double alpha) {
  const UnitProbabilities& a = scorer_.at_aql().units();
  level_ = 1.0 - alpha / 100.0;
  if (a.p_major > 0 && level_ - MARGIN > 0) {
    // Acceptance at the AQL is at most (1 - p_major)^n1 (A3): n1 beyond this
    // fails. (A level within the margin of 0 bounds nothing.)
    const double n = std::log(level_ - MARGIN) / std::log1p(-a.p_major);
    major_limit_ = static_cast<int>(std::min(n, 1e6));
  }
  accept_limit_ = accept_limit_cap();
}

// Every rule prunes only plans that fail the producer's point at the level of
// its time, or plans of no larger acceptance at the AQL than one kept, or
// (those of the ASN) of a larger ASN than one kept. Looking for the least
// alpha, the level only rises and no plan is kept, so each pruning holds at
// every later level too: a plan the search passed over fails at the last level,
// and none it did not pass over meets it.
std::optional<long> AsnSearch::least_alpha_step(int stages, long from, long to, double per_percent) {
  alpha_steps_ = AlphaSteps{from, to, per_percent};
  run(stages);
  return least_step_;
}

// A plan met the consumer's point and the step asked for: the least step at
// which it passes (meets_producer, as the search of that step judges it), and
// the level of the step below, which only a plan passing more can meet.
void AsnSearch::tighten_alpha(double acceptance_at_aql) {
  AlphaSteps& steps = *alpha_steps_;
  const auto alpha_at = [&](long k) { return static_cast<double>(k) / steps.per_percent; };
  long low = steps.from - 1, high = steps.asked;  // fails at low (or is none), passes at high
  while (high - low > 1) {
    const long middle = low + (high - low) / 2;
    (analysis::meets_producer(acceptance_at_aql, alpha_at(middle)) ? high : low) = middle;
  }
  least_step_ = high;
  steps_done_ = high == steps.from;  // and the level rises past every plan's
  steps.asked = high - 1;
  scorer_.set_alpha(alpha_at(steps.asked));
  set_level(alpha_at(steps.asked));
}

// The largest n1 whose P(no major, d1 <= the largest accept number) at the AQL
// is not short of the level: every accepted lot has no major among its first
// n1 units, and its count there is at most an accept number of the plan, all
// of them within the dialog's limit, so its acceptance is at most that (A3);
// and that falls as n1 grows (A1), so a bisection finds where. Above the
// largest sample when every n1 may pass.
int AsnSearch::accept_limit_cap() {
  const int largest = limits_.max_sample;
  if (scorer_.at_aql().never_accepted() || level_ - MARGIN <= 0) return largest + 1;
  const auto may_pass = [&](int n1) {
    return scorer_.at_aql().of(n1).at_most(limits_.max_accept) >= level_ - MARGIN;
  };
  if (may_pass(largest)) return largest + 1;
  int low = 1, high = largest;  // low may pass (at most one unit: no count above the limit), high fails
  if (!may_pass(low)) return 0;
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (may_pass(middle) ? low : high) = middle;
  }
  return low;
}

FamilyResult AsnSearch::run(int stages) {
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
  if (major_limit_ < limits_.max_sample) pruned_(AsnRule::majors_cap_first_sample);
  if (accept_limit_ < std::min(limits_.max_sample, major_limit_)) pruned_(AsnRule::accept_limit_caps_first_sample);
  const int largest_total = std::min(limits_.max_sample * stages, lot_);
  if (const auto why = too_few_units(largest_total, stages, problem_.equal_stages)) {
    result.why = *why;
    return result;
  }
  smallest_total_ = smallest_separating_total(largest_total);
  if (smallest_total_ > 2 * stages) pruned_(AsnRule::fewest_units);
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
    const double most_units =
        stages == 2 ? first_sample_limit() + limits_.max_sample : 3.0 * std::min(first_sample_limit(), lot_ / 3);
    for (ceiling_ = least_alpha() ? 1e300 : std::max(2.0, smallest_total_ / 2.0); !best_; ceiling_ *= 1.5) {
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

// The smallest number of units on which the likelihood-ratio test, holding the
// producer's point, meets the consumer's (A4: no plan deciding on fewer units
// can). Past `largest` when none up to it does.
int AsnSearch::smallest_separating_total(int largest) const {
  const UnitProbabilities& a = scorer_.at_aql().units();
  const UnitProbabilities& l = scorer_.at_ltpd().units();
  const double pa = a.p_minor + a.p_major;
  const double pl = l.p_minor + l.p_major;
  if (scorer_.at_ltpd().never_accepted() || pl >= 1.0) return 1;
  const auto separates = [&](int n) { return least_accepted_by_any_test(n, pa, pl, level_) <= beta_ + NP_MARGIN; };
  if (!separates(largest)) return largest + 1;
  int low = 0, high = largest;  // low fails (0 units), high separates
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (separates(middle) ? high : low) = middle;
  }
  return high;
}

std::string AsnSearch::reason_for_none(int stages) const {
  if (major_limit_ < limits_.max_sample)
    return "with majors, no sample larger than " + std::to_string(major_limit_) +
           " passes the AQL, and none up to it meets both points";
  if (stages == 1 && smallest_total_ > limits_.max_sample / 2)
    return "it needs more units than the dialog's limits leave room for";
  return "no plan within the dialog's limits meets both points";
}

void AsnSearch::report(int stages, int first, int last) const {
  if (!progress_) return;
  progress_({stages, first, last, best_ ? std::optional<double>(best_->asn_at_aql) : std::nullopt});
}

int AsnSearch::first_sample_limit() const {
  return std::min({limits_.max_sample, major_limit_, accept_limit_, lot_ - 1});
}

// The most units a later sample can add to the first n1.
int AsnSearch::later_sample_limit(int n1) const { return std::min(limits_.max_sample, lot_ - n1); }

// Of plans whose stages all have n units: the most they accept at the AQL
// after the first stage (stages 2), or at the third (stages 3). Such a lot has
// no major among the first 2n units and at most the largest accept number
// counted there: accepted at the second stage, d1 + d2 is at most a2; at the
// third, d1 + d2 is at most d1 + d2 + d3, at most a3 (A3, and every accept
// number within the dialog's limit). So the plan accepts at most P(d1 <= a1)
// plus P(no major and that count in 2n units); and what the third stage
// accepts has no major and that count in 3n units too (beyond the terms kept,
// 2 n units serve). Each falls as n grows and does not depend on the plan's
// numbers. Without majors the bound's own sums give them: each within a
// relative BOUND_SUM_ERROR of the engine's (bound_terms.h), so raised by twice
// that and BOUND_SUM_FLOOR it is above the engine's, without the engine's
// terms of every 2n (each of whose coefficients takes a sum of its own).
double AsnSearch::later_stages_accept_at_most(int n, int stages) {
  const int units = stages * n <= 2 * limits_.max_sample ? stages * n : 2 * n;
  if (!no_majors_) return scorer_.at_aql().of(units).at_most(limits_.max_accept);
  const int last = std::min(limits_.max_accept, units);
  return bound_aql_.at_most_through(units, last)[last] * (1 + 2 * BOUND_SUM_ERROR) + BOUND_SUM_FLOOR;
}

// Whether no plan whose stages all have n units, and every accept number within
// the dialog's limit, can meet both points (A7): the most of Pa(AQL) - lambda
// Pa(LTPD) over every rule on the counts so limited, with a margin far beyond
// its rounding, short of the level less lambda beta at some lambda, each point
// taken a margin wide as the plans' own judgement may be.
bool AsnSearch::count_rules_rule_out(int n, int stages) {
  constexpr double BOUND_MARGIN = 1e-7;
  if (scorer_.at_ltpd().never_accepted()) return false;
  const AcceptLimitBound bound(scorer_.at_aql().of(n), stages, limits_.max_accept, scorer_.at_aql().units(),
                               scorer_.at_ltpd().units());
  return bound.rules_out(count_rules_price_, level_ - MARGIN, beta_ + MARGIN, BOUND_MARGIN);
}

// No plan with a larger ASN is looked for.
double AsnSearch::best_asn() const { return best_ ? std::min(best_->asn_at_aql, ceiling_) : ceiling_; }

// The producer's point needs P2 >= level - P(d1 <= a1) (all that goes on can at
// best pass, A3), and an ASN within the best allows P2 <= (best - n1) / n2 for
// the fewest later units n2 the plan can have (A2): together a least P(d1 <= a1).
bool AsnSearch::first_stage_passes_too_few(double first_accepts, double largest_p2) const {
  return first_accepts + largest_p2 < level_ - MARGIN;
}

// Whether the plan meets both points.
bool AsnSearch::offer(const SamplingPlan& plan) {
  if (steps_done_) return false;
  const DesignedPlan scored = scorer_.score(plan);
  if (!scorer_.meets(scored)) return false;
  if (least_alpha()) {
    tighten_alpha(scored.acceptance_at_aql);
    return true;
  }
  // Above the ceiling the search is not complete: a plan there waits for a
  // search with a higher one.
  if (scored.asn_at_aql > ceiling_ + TIE) return true;
  if (!best_ || better_plan(scored, *best_)) best_ = scored;
  return true;
}

// The reported values come from the plan's own evaluation by the analysis
// library, as the chart and the console program would show them.
DesignedPlan AsnSearch::confirmed(const DesignedPlan& found) const {
  DesignedPlan plan = found;
  analysis::PlanAnalysis analysis(plan.plan);
  const double fraction = problem_.major / 100.0;
  plan.acceptance_at_aql = analysis.acceptance(problem_.aql, fraction);
  plan.acceptance_at_ltpd = analysis.acceptance(problem_.ltpd, fraction);
  plan.asn_at_aql = analysis.average_sample_number(problem_.aql, fraction).value_or(plan.asn_at_aql);
  plan.asn_at_ltpd = analysis.average_sample_number(problem_.ltpd, fraction).value_or(plan.asn_at_ltpd);
  return plan;
}

void AsnSearch::each_first_sample(int stages, int first, int last, std::initializer_list<double> likely,
                                  const std::function<void(int)>& search_one) {
  const auto past_asn = [&](int n) {
    // Looking for the least alpha, the caps on n1 fall as the level rises.
    if (least_alpha() && (steps_done_ || n > first_sample_limit())) return true;
    return n > best_asn() + TIE && pruned_(AsnRule::first_sample_past_asn);  // the ASN is at least n1 (A2)
  };
  likely_first_samples(first, last, smallest_total_, likely, past_asn, [&](int n) {
    report(stages, n, best_ ? static_cast<int>(best_asn()) : last);
    search_one(n);
  });
}

// The chance of the far tail (A5): of no major and d1 >= r1 among the first
// stage's units at the AQL (to far within the margin: the terms of every count
// add up to P(no major)).
void AsnSearch::start_r1(SampleTerms& first_at_aql, int r1) {
  const double tail = scorer_.at_aql().no_major(first_at_aql.size()) - first_at_aql.at_most(r1 - 1);
  tail_state_.start(tail, 1.0, MARGIN);
}

// The least r1 that is in the far tail or whose P(no major, d1 < r1) at the
// AQL is not short of the level: every smaller r1, whatever a1 is, is out of
// the far tail (no slack) and fails the producer's point (A3), as
// first_rejects_too_many finds it r1 by r1. Both conditions hold from some r1
// on (the chance grows with r1, the tail falls), so a gallop finds where.
// Past the largest r1 when none is.
int AsnSearch::least_r1_reaching_level(SampleTerms& first_at_aql) {
  const int largest = limits_.max_accept + 1;
  const double no_major = scorer_.at_aql().no_major(first_at_aql.size());
  FarTail tail;
  // Both conditions only hold more as P(d1 < r1) grows (first_count).
  const auto reaches = [&](int r1) {
    const int last = std::min(r1 - 1, first_at_aql.size());
    return first_count(first_at_aql, bound_aql_, last).decides([&](double passing) {
      tail.start(no_major - passing, 1.0, MARGIN);
      return tail.in_tail() || passing >= level_ - MARGIN;
    });
  };
  return least_holding(1, largest, reaches).value_or(largest + 1);
}

// Without majors the bound's sum is within a relative BOUND_SUM_ERROR of the
// engine's (bound_terms.h), and within BOUND_SUM_FLOOR where terms fall below
// the smallest normal doubles; with majors, or for a1 = -1 (no count passes),
// the engine's sum is taken.
AsnSearch::FirstCount AsnSearch::first_count(SampleTerms& terms, BoundTerms& bound, int a1) {
  if (!no_majors_ || a1 < 0) {
    const double exact = terms.at_most(a1);
    return {terms, a1, exact, exact};
  }
  const double fast = bound.at_most_through(terms.size(), a1)[a1];
  return {terms, a1, fast * (1 - 2 * BOUND_SUM_ERROR) - BOUND_SUM_FLOOR,
          fast * (1 + 2 * BOUND_SUM_ERROR) + BOUND_SUM_FLOOR};
}

// One stage: the first n1 for which the smallest a1 meeting the producer's point
// also meets the consumer's.
void AsnSearch::one_stage() {
  const int last = std::min({limits_.max_sample, major_limit_, accept_limit_, lot_});
  // Looking for the least alpha, the caps on n1 fall as the level rises.
  const auto within = [&](int n1) { return n1 <= std::min({last, major_limit_, accept_limit_}) && !steps_done_; };
  for (int n1 = std::max(2, smallest_total_); within(n1) && !best_; ++n1) {
    if (n1 % 64 == 0) report(1, n1, last);
    SampleTerms& at_aql = scorer_.at_aql().of(n1);
    const int top = std::min(limits_.max_accept, n1 - 1);
    for (int a1 = 0; a1 <= top; ++a1) {
      if (!scorer_.meets_producer(at_aql.at_most(a1))) continue;
      SamplingPlan p;
      p.stages = 1;
      p.n1 = static_cast<Count>(n1), p.a1 = static_cast<Count>(a1), p.r1 = static_cast<Count>(a1 + 1);
      // Looking for the least alpha, a larger a1 passes more at the AQL, until
      // the consumer's point fails.
      if (offer(p) && least_alpha()) continue;
      // A larger a1 only lets more lots pass at the LTPD (A1).
      if (a1 < top) pruned_(AsnRule::one_stage_least_a1);
      break;
    }
  }
}

}  // namespace lotvista::design
