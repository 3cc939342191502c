// Acceptance and average sample number of any plan of the searched families at the
// AQL and the LTPD, from sample terms kept for the whole search. The acceptance is
// the engine's sum over the engine's terms, the same double as the console
// program's for the plan; the ASN is that of the chart, from the same terms.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "design/search/fast_sums.h"
#include "design/search/plan_search.h"
#include "design/search/quality_terms.h"
#include "engine/probability_clamp.h"

namespace lotvista::design {

class PlanScorer {
 public:
  PlanScorer(const DesignProblem& problem, const DesignLimits& limits);
  PlanScorer(const PlanScorer&) = delete;
  PlanScorer& operator=(const PlanScorer&) = delete;

  // Terms are kept for samples of up to twice the limits' largest (the last two
  // stages of a three-stage plan together).
  QualityTerms& at_aql() { return aql_; }
  QualityTerms& at_ltpd() { return ltpd_; }
  const QualityTerms& at_aql() const { return aql_; }
  const QualityTerms& at_ltpd() const { return ltpd_; }

  // The plan's fields; efficiency is set here.
  DesignedPlan score(const SamplingPlan& plan);

  double acceptance(QualityTerms& at, const SamplingPlan& plan);
  // The ASN at the AQL alone, as score() gives it.
  double asn_at_aql(const SamplingPlan& plan) { return asn(aql_, plan); }
  bool meets_producer(double acceptance_at_aql) const;
  // The producer's risk judged from here on (percent).
  void set_alpha(double alpha) { problem_.alpha = alpha; }
  bool meets_consumer(double acceptance_at_ltpd) const;

  // Acceptance summed faster, in another order (several running sums at once,
  // or over the paths to the third stage): sums of at most 16,000 non-negative
  // products of at most three of the engine's terms, each rounded at most twice
  // more than the engine's. Each such sum and the engine's err from the exact
  // value by at most (16,000 + 2) 2^-53 of the total, at most 1, so the two are
  // within FAST_SUM_ERROR.
  static constexpr double FAST_SUM_ERROR = 2 * 16002 * 0x1p-53;
  double fast_acceptance(QualityTerms& at, const SamplingPlan& two_stage_plan);
  // The same sum from the first sample's terms and the second sample's clamped
  // sums P(at most k), k up to last, as second_at_most_through(last) gives them
  // (from the engine's terms or elsewhere).
  template <class SecondAtMost>
  static double fast_acceptance_with(SampleTerms& first, const SamplingPlan& p,
                                     const SecondAtMost& second_at_most_through) {
    const double head = first.at_most(p.a1);
    const int lowest = std::max(p.a1 + 1, 0);
    const int highest = std::min({p.r1 - 1, first.size(), static_cast<int>(p.a2)});
    const int n2 = p.n2;
    if (lowest > highest) return clamp_probability(head);
    // The first sample's terms are reached before the second's pointer is
    // taken, so taking its own after it reaches nothing new: the two may be one.
    first.terms_through(highest);
    const double* b = second_at_most_through(std::min(p.a2 - lowest, n2));
    const double* e = first.terms_through(highest);
    return clamp_probability(head + capped_convolution(e, b, lowest, highest, p.a2, n2));
  }
  // Whether a fast sum decides the producer's (or the consumer's) point: clear of
  // the limit by far more than FAST_SUM_ERROR, as the engine's sum would; nothing
  // within that band.
  std::optional<bool> producer_clear(double fast_acceptance_at_aql) const;
  std::optional<bool> consumer_clear(double fast_acceptance_at_ltpd) const;
  // meets_producer(acceptance(at_aql(), plan)) and meets_consumer(acceptance(
  // at_ltpd(), plan)) for a two-stage plan: decided by the faster sum where it
  // is clear of the limit by far more than its error, by the engine's otherwise.
  bool producer_holds(const SamplingPlan& two_stage_plan);
  bool consumer_holds(const SamplingPlan& two_stage_plan);
  bool meets(const DesignedPlan& plan) const {
    return meets_producer(plan.acceptance_at_aql) && meets_consumer(plan.acceptance_at_ltpd);
  }

  // P(the second sample is taken): no major in n1 and a1 < d1 < r1.
  static double second_sample_chance(SampleTerms& first, int a1, int r1);
  // P(the third is taken): in addition no major in n2 and a2 < d1 + d2 < r2.
  static double third_sample_chance(SampleTerms& first, SampleTerms& second, int a1, int r1, int a2, int r2);

 private:
  double asn(QualityTerms& at, const SamplingPlan& plan);

  DesignProblem problem_;
  std::vector<double> ln_integers_;
  QualityTerms aql_;
  QualityTerms ltpd_;
};

}  // namespace lotvista::design
