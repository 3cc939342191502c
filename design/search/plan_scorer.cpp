/*
 * Judges sampling plans at two quality levels, each with its own store of sample terms looked up
 * by sample size. Full scoring uses the engine's sums throughout, while the yes-or-no tests of
 * two-stage plans try a faster sum first and fall back to the engine's near a limit. Stages of
 * equal size may share one terms object, so the order in which terms are extended and pointers to
 * them taken matters.
 */
#include "design/search/plan_scorer.h"

#include <algorithm>

#include "analysis/plan_analysis.h"
#include "analysis/risk_points.h"
#include "design/search/fast_sums.h"
#include "engine/probability_clamp.h"
#include "engine/stage_sums.h"

namespace lotvista::design {
namespace {

// The share of majors comes as a percentage and is passed on as a fraction, 10 becoming 0.1; the
// quality level itself stays a percentage.
ShareUnits units_at(double percentage, const DesignProblem& problem) {
  const ShareSplit split = split_by_fraction(percentage, problem.major / 100.0);
  return units_of_share(split.major, split.minor, efficiency_fraction(problem.efficiency));
}

}  // namespace

// Members are built in the order of their declaration, so the logarithms must stay declared ahead
// of the two stores that read them.
PlanScorer::PlanScorer(const DesignProblem& problem, const DesignLimits& limits)
    : problem_(problem),
      ln_integers_(ln_of_integers_up_to(2 * limits.max_sample)),
      aql_(units_at(problem.aql, problem), 2 * limits.max_sample, ln_integers_),
      ltpd_(units_at(problem.ltpd, problem), 2 * limits.max_sample, ln_integers_) {}

bool PlanScorer::meets_producer(double acceptance_at_aql) const {
  return analysis::meets_producer(acceptance_at_aql, problem_.alpha);
}

bool PlanScorer::meets_consumer(double acceptance_at_ltpd) const {
  return analysis::meets_consumer(acceptance_at_ltpd, problem_.beta);
}

double PlanScorer::acceptance(QualityTerms& at, const SamplingPlan& p) {
  if (at.never_accepted()) return 0.0;
  SampleTerms& first = at.of(p.n1);
  if (p.stages == 1) return first.at_most(p.a1);
  if (p.stages == 2) return two_stage_sum(p.a2, p.a1, p.r1, first, at.of(p.n2));
  return three_stage_sum(p, first, at.of(p.n2), at.of(p.n3));
}

// Takes two-stage plans only; the stage count is not looked at.
double PlanScorer::fast_acceptance(QualityTerms& at, const SamplingPlan& p) {
  if (at.never_accepted()) return 0.0;
  SampleTerms& second = at.of(p.n2);
  return fast_acceptance_with(at.of(p.n1), p, [&second](int last) { return second.at_most_through(last); });
}

namespace {

// Clear of the limit by this much (as a probability), the faster sum decides.
constexpr double CLEAR = 1e-9;
// The error bound is about 3.6e-12, so a hundred times it, about 3.6e-10, still fits inside the
// band.
static_assert(CLEAR > 100 * PlanScorer::FAST_SUM_ERROR, "the band must cover the faster sum's error");

}  // namespace

// With alpha 5 the level is 0.95: a fast sum of 0.9500000005 lies inside the band and gives no
// answer, while 0.951 gives true.
std::optional<bool> PlanScorer::producer_clear(double fast) const {
  const double level = 1.0 - problem_.alpha / 100.0;
  if (fast >= level + CLEAR) return true;
  if (fast <= level - CLEAR) return false;
  return std::nullopt;
}

// The mirror of the producer's test, since here a low acceptance is the good result.
std::optional<bool> PlanScorer::consumer_clear(double fast) const {
  const double limit = problem_.beta / 100.0;
  if (fast <= limit - CLEAR) return true;
  if (fast >= limit + CLEAR) return false;
  return std::nullopt;
}

bool PlanScorer::producer_holds(const SamplingPlan& p) {
  if (const std::optional<bool> clear = producer_clear(fast_acceptance(aql_, p))) return *clear;
  return meets_producer(acceptance(aql_, p));
}

bool PlanScorer::consumer_holds(const SamplingPlan& p) {
  if (const std::optional<bool> clear = consumer_clear(fast_acceptance(ltpd_, p))) return *clear;
  return meets_consumer(acceptance(ltpd_, p));
}

// Adds the first sample's terms strictly between a1 and r1: a1 = 0 and r1 = 3 add counts 1 and 2.
// An a1 of -1 starts at 0, and an empty range gives 0.
double PlanScorer::second_sample_chance(SampleTerms& first, int a1, int r1) {
  const int low = std::max(a1 + 1, 0);
  const int high = std::min(r1 - 1, first.size());
  double p2 = 0.0;
  if (low > high) return p2;
  const double* t = first.terms_through(high);
  for (int i = low; i <= high; ++i) p2 += t[i];
  return p2;
}

double PlanScorer::third_sample_chance(SampleTerms& first, SampleTerms& second, int a1, int r1, int a2,
                                       int r2) {
  const int low = std::max(a1 + 1, 0);
  const int high = std::min(r1 - 1, first.size());
  double p3 = 0.0;
  if (low > high) return p3;
  const int n2 = second.size();
  // The second count reaches highest when the first is lowest, so this covers each j the loops
  // read.
  const int reach = std::min(std::max(r2 - 1 - low, 0), n2);
  // Extending the terms after t1 is taken could leave t1 stale when both are one object, so the
  // second's are extended first.
  second.terms_through(reach);  // first and second may be one object
  const double* t1 = first.terms_through(high);
  const double* t2 = second.terms_through(reach);
  for (int i = low; i <= high; ++i) {
    // With a2 = 2 and r2 = 5, a first count of 1 needs 2 to 3 in the second sample, and a first
    // count of 2 needs 1 to 2.
    const int j_low = std::max(a2 - i + 1, 0);
    const int j_high = std::min(r2 - i - 1, n2);
    double range = 0.0;
    for (int j = j_low; j <= j_high; ++j) range += t2[j];
    p3 += t1[i] * range;
  }
  return p3;
}

// Each later sample counts by the chance that it is taken: n1 = n2 = 50 with a chance of 0.2 gives
// 60.
double PlanScorer::asn(QualityTerms& at, const SamplingPlan& p) {
  if (p.stages == 1 || at.never_accepted()) return p.n1;
  SampleTerms& first = at.of(p.n1);
  const double p2 = second_sample_chance(first, p.a1, p.r1);
  if (p.stages == 2) return p.n1 + p.n2 * p2;
  return p.n1 + p.n2 * p2 + p.n3 * third_sample_chance(first, at.of(p.n2), p.a1, p.r1, p.a2, p.r2);
}

// Any efficiency in the given plan is overwritten by the problem's before the sums run.
DesignedPlan PlanScorer::score(const SamplingPlan& plan) {
  DesignedPlan d;
  d.plan = plan;
  d.plan.efficiency = efficiency_fraction(problem_.efficiency);
  d.acceptance_at_aql = acceptance(aql_, d.plan);
  d.acceptance_at_ltpd = acceptance(ltpd_, d.plan);
  d.asn_at_aql = asn(aql_, d.plan);
  d.asn_at_ltpd = asn(ltpd_, d.plan);
  d.largest_sample = analysis::largest_sample(plan);
  return d;
}

}  // namespace lotvista::design
