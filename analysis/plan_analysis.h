// What a plan does at a given incoming quality: the lot acceptance probability
// and the average sample number, for any fraction of the nonconforming units that
// is major. Acceptance is computed exactly as the console program computes one
// share of a step: the same split of the percentage, the same unit probabilities
// and the same engine, so at a share of MAJOR_SHARES it is the same double.
#pragma once

#include <optional>

#include "analysis/average_sample_number.h"
#include "engine/plan_evaluator.h"
#include "records.h"

namespace lotvista::analysis {

// The most units the plan can take: the sum of its sample sizes.
int largest_sample(const SamplingPlan& plan);

class PlanAnalysis {
 public:
  explicit PlanAnalysis(const SamplingPlan& plan);
  PlanAnalysis(const PlanAnalysis&) = delete;
  PlanAnalysis& operator=(const PlanAnalysis&) = delete;

  const SamplingPlan& plan() const { return plan_; }

  // From 0 to 1, at an incoming total nonconformance percentage of which the
  // fraction major_fraction (0 to 1) is major.
  double acceptance(double percentage, double major_fraction);
  // The same as an expected first-pass yield in percent.
  double yield(double percentage, double major_fraction) { return acceptance(percentage, major_fraction) * 100; }
  // Units inspected per lot; nothing where no unit is conforming.
  std::optional<double> average_sample_number(double percentage, double major_fraction);
  int largest_sample() const { return analysis::largest_sample(plan_); }

 private:
  SamplingPlan plan_;
  PlanEvaluator evaluator_;
  AverageSampleNumber asn_;
};

}  // namespace lotvista::analysis
