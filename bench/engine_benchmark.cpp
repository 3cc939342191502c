// Literal against fast evaluation on the same plans, and the fast evaluator on the
// plans that are heaviest for it. Run: out/bench/bench/engine_benchmark (see HACKING.md)
#include <benchmark/benchmark.h>

#include "dialog/evaluate_share.h"
#include "engine/multi_stage.h"
#include "engine/plan_evaluator.h"
#include "engine/unit_probabilities.h"
#include "records.h"

namespace lotvista {
namespace {

SamplingPlan two_stage_plan(Count n1, Count a1, Count r1, Count n2, Count a2) {
  SamplingPlan p;
  p.stages = 2;
  p.n1 = n1, p.a1 = a1, p.r1 = r1, p.n2 = n2, p.a2 = a2, p.r2 = static_cast<Count>(a2 + 1);
  p.efficiency = 0.95;
  return p;
}

SamplingPlan three_stage_plan(Count a1, Count r1, Count a2, Count r2, Count a3) {
  SamplingPlan p;
  p.stages = 3;
  p.n1 = p.n2 = p.n3 = 5000;
  p.a1 = a1, p.r1 = r1, p.a2 = a2, p.r2 = r2, p.a3 = a3;
  p.efficiency = 1.0;
  return p;
}

// One step as the step loop runs it: the five shares of one total percentage.
double one_step(const SamplingPlan& plan, PlanEvaluator& evaluator, double percentage) {
  UnitProbabilities units;
  double total = 0.0;
  for (int share = 0; share < SHARE_COUNT; ++share) {
    const ShareSplit split = split_by_share(percentage, share);
    total += evaluate_share(split.major, split.minor, plan.efficiency, evaluator, units);
  }
  return total;
}

const double kPercentage = 5.0;

UnitProbabilities moderate_units() {
  UnitProbabilities units;
  SamplingPlan plan = two_stage_plan(1000, 50, 200, 1000, 150);
  PlanEvaluator evaluator(plan);
  const ShareSplit split = split_by_share(kPercentage, 2);  // 25 % major
  evaluate_share(split.major, split.minor, plan.efficiency, evaluator, units);
  return units;
}

void BM_ModerateTwoStage_Literal(benchmark::State& state) {
  const UnitProbabilities units = moderate_units();
  for (auto _ : state) benchmark::DoNotOptimize(accept_two_stage(150, 1000, 50, 200, 1000, units));
}
BENCHMARK(BM_ModerateTwoStage_Literal)->Unit(benchmark::kMicrosecond);

void BM_ModerateTwoStage_Fast(benchmark::State& state) {
  const UnitProbabilities units = moderate_units();
  PlanEvaluator evaluator(two_stage_plan(1000, 50, 200, 1000, 150));
  for (auto _ : state) benchmark::DoNotOptimize(evaluator.accept(units));
}
BENCHMARK(BM_ModerateTwoStage_Fast)->Unit(benchmark::kMicrosecond);

void BM_SmallTwoStage_Literal(benchmark::State& state) {
  const UnitProbabilities units = moderate_units();
  for (auto _ : state) benchmark::DoNotOptimize(accept_two_stage(4, 80, 1, 4, 80, units));
}
BENCHMARK(BM_SmallTwoStage_Literal)->Unit(benchmark::kMicrosecond);

void BM_SmallTwoStage_Fast(benchmark::State& state) {
  const UnitProbabilities units = moderate_units();
  PlanEvaluator evaluator(two_stage_plan(80, 1, 4, 80, 4));
  for (auto _ : state) benchmark::DoNotOptimize(evaluator.accept(units));
}
BENCHMARK(BM_SmallTwoStage_Fast)->Unit(benchmark::kMicrosecond);

// n1 = n2 = n3 = 5000, a1 = -1, r1 = 32767, a2 = 999, r2 = 32767, a3 = 999:
// about 10^11 pairs of logarithms per literal evaluation.
void BM_WorstCasePlan_SetupAndOneStep(benchmark::State& state) {
  const SamplingPlan plan = three_stage_plan(-1, 32767, 999, 32767, 999);
  for (auto _ : state) {
    PlanEvaluator evaluator(plan);
    benchmark::DoNotOptimize(one_step(plan, evaluator, kPercentage));
  }
}
BENCHMARK(BM_WorstCasePlan_SetupAndOneStep)->Unit(benchmark::kMillisecond);

// a2 = -1 with a3 = 999 makes the nested sums largest for the fast evaluator:
// about 500,000 products per evaluation.
void BM_DeepestNestedPlan_SetupAndOneStep(benchmark::State& state) {
  const SamplingPlan plan = three_stage_plan(-1, 32767, -1, 32767, 999);
  for (auto _ : state) {
    PlanEvaluator evaluator(plan);
    benchmark::DoNotOptimize(one_step(plan, evaluator, kPercentage));
  }
}
BENCHMARK(BM_DeepestNestedPlan_SetupAndOneStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lotvista

BENCHMARK_MAIN();
