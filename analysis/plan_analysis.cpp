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

int PlanAnalysis::largest_sample() const {
  return plan_.n1 + (plan_.stages >= 2 ? plan_.n2 : 0) + (plan_.stages == 3 ? plan_.n3 : 0);
}

}  // namespace lotvista::analysis
