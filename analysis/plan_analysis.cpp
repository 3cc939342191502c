/*
 * Splits the given percentage into major and minor shares, then hands the split to the acceptance
 * engine or the sample number calculation.
 */
#include "analysis/plan_analysis.h"

#include "engine/unit_probabilities.h"

namespace lotvista::analysis {

PlanAnalysis::PlanAnalysis(const SamplingPlan& plan) : plan_(plan), evaluator_(plan), asn_(plan) {}

double PlanAnalysis::acceptance(double percentage, double major_fraction) {
  const ShareSplit split = split_by_fraction(percentage, major_fraction);
  return evaluator_.accept(units_of_share(split.major, split.minor, plan_.efficiency));
}

std::optional<double> PlanAnalysis::average_sample_number(double percentage, double major_fraction) {
  const ShareSplit split = split_by_fraction(percentage, major_fraction);
  return asn_.at(split.major, split.minor);
}

int largest_sample(const SamplingPlan& plan) {
  // Sizes of stages beyond plan.stages are left out; two stages of 80 give 160 whatever n3 holds.
  return plan.n1 + (plan.stages >= 2 ? plan.n2 : 0) + (plan.stages == 3 ? plan.n3 : 0);
}

}  // namespace lotvista::analysis
