// Acceptance probability of a whole plan, evaluated many times for one plan.
//
// The literal operations of binomial.h and multi_stage.h recompute every coefficient
// and every term on every use; for some plans the dialog accepts that is about 10^11
// pairs of logarithms per evaluation. PlanEvaluator removes only redundant work, so
// its result is the same double, bit for bit, as the literal operation's:
//   - ln 1 .. ln n for the plan's largest sample size, computed once;
//   - ln C(n, k) per sample size, kept for the plan (SampleTerms);
//   - the terms T(n, i) and their running sums, once per evaluation (SampleTerms);
//   - loop counts whose term is exactly zero are skipped: counts outside a sample
//     and remaining allowances below zero, since adding +0.0 to a non-negative sum
//     changes nothing.
// With accept numbers of at most 999 an evaluation touches at most 1000 counts of
// each sample and at most about 500,000 products, whatever the reject numbers.
#pragma once

#include <vector>

#include "engine/sample_terms.h"
#include "engine/unit_probabilities.h"
#include "records.h"

namespace lotvista {

class PlanEvaluator {
 public:
  explicit PlanEvaluator(const SamplingPlan& plan);
  PlanEvaluator(const PlanEvaluator&) = delete;
  PlanEvaluator& operator=(const PlanEvaluator&) = delete;

  // prob_at_most(a1, n1), accept_two_stage(a2, n2, a1, r1, n1) or
  // accept_three_stage(plan), by the plan's number of stages.
  double accept(const UnitProbabilities& units);

  // The acceptance of one share as the step loop takes it: 1.0 when nothing is
  // nonconforming, 0.0 when no conforming unit is left, accept(units) otherwise.
  double accept(const ShareUnits& share);

 private:
  SamplingPlan plan_;
  bool counts_stay_in_range_;  // no 16-bit count arithmetic of the plan wraps
  std::vector<double> ln_integers_;
  SampleTerms first_;
  SampleTerms second_;
  SampleTerms third_;
};

}  // namespace lotvista
