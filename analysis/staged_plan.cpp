/*
 * Compares, checks, converts and cuts staged plans, leaving the plan passed in unchanged.
 * Soundness is judged in plan_problem alone: the conversions and the cut do not call it, so a
 * caller runs it separately. Both staged_plan and cut_after close their result with a reject
 * number of accept + 1, the form plan_problem demands of a last stage.
 */
#include "analysis/staged_plan.h"

namespace lotvista::analysis {

bool StagedPlan::operator==(const StagedPlan& other) const {
  // The stage counts must match before the loop, which indexes both vectors by the same k.
  if (efficiency != other.efficiency || stages.size() != other.stages.size()) return false;
  for (std::size_t k = 0; k < stages.size(); ++k) {
    const PlanStage &a = stages[k], &b = other.stages[k];
    if (a.size != b.size || a.accept != b.accept || a.reject != b.reject) return false;
  }
  return true;
}

std::optional<std::string> plan_problem(const StagedPlan& plan) {
  const int count = plan.stage_count();
  if (count < 1 || count > MAX_STAGES) return "a plan has 1 to " + std::to_string(MAX_STAGES) + " stages";
  // Written as a negated range so that a NaN efficiency, which fails both comparisons, is refused
  // too.
  if (!(plan.efficiency >= 0.1 && plan.efficiency <= 1.0))
    return std::string("the efficiency is from 0.10 to 1.00");
  for (int k = 0; k < count; ++k) {
    const PlanStage& s = plan.stages[k];
    const std::string stage = "stage " + std::to_string(k + 1);
    if (s.size < 1 || s.size > MAX_SAMPLE_SIZE)
      return stage + ": the sample size is from 1 to " + std::to_string(MAX_SAMPLE_SIZE);
    if (s.accept < -1 || s.accept > MAX_ACCEPT_NUMBER)
      return stage + ": the accept number is from -1 to " + std::to_string(MAX_ACCEPT_NUMBER);
    if (s.reject <= s.accept) return stage + ": the reject number is above the accept number";
    if (k + 1 == count && s.reject != s.accept + 1)
      return stage + ": the last stage rejects above its accept number";
  }
  return std::nullopt;
}

StagedPlan staged_plan(const SamplingPlan& plan) {
  StagedPlan s;
  s.efficiency = plan.efficiency;
  s.stages.push_back({plan.n1, plan.a1, plan.r1});
  if (plan.stages >= 2) s.stages.push_back({plan.n2, plan.a2, plan.r2});
  if (plan.stages >= 3) s.stages.push_back({plan.n3, plan.a3, 0});
  // Replaces the 0 put in for a third stage, and also r1 or r2 when that stage is the last: a1 = 3
  // alone gives reject 4.
  s.stages.back().reject = s.stages.back().accept + 1;
  return s;
}

std::optional<SamplingPlan> sampling_plan(const StagedPlan& plan) {
  const int count = plan.stage_count();
  if (count < 1 || count > 3) return std::nullopt;
  SamplingPlan p;
  p.stages = static_cast<Count>(count);
  p.efficiency = plan.efficiency;
  const auto count_of = [](int value) { return static_cast<Count>(value); };
  p.n1 = count_of(plan.stages[0].size), p.a1 = count_of(plan.stages[0].accept),
  p.r1 = count_of(plan.stages[0].reject);
  if (count >= 2) {
    p.n2 = count_of(plan.stages[1].size), p.a2 = count_of(plan.stages[1].accept);
    p.r2 = count_of(plan.stages[1].reject);
  }
  // The third reject number is not carried over; staged_plan derives it again from a3.
  if (count == 3) p.n3 = count_of(plan.stages[2].size), p.a3 = count_of(plan.stages[2].accept);
  return p;
}

StagedPlan cut_after(const StagedPlan& plan, int k) {
  StagedPlan p = plan;
  // k must be from 1 to the stage count: 0 would leave no back() to write to, and a larger k would
  // append default stages.
  p.stages.resize(static_cast<std::size_t>(k));
  p.stages.back().reject = p.stages.back().accept + 1;
  return p;
}

int largest_sample(const StagedPlan& plan) {
  // A sound plan sums to at most 7 * 5000 = 35000.
  int units = 0;
  for (const PlanStage& s : plan.stages) units += s.size;
  return units;
}

}  // namespace lotvista::analysis
