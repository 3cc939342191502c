// The OC curve of an isolated lot for the batch example's plan: at every count of
// nonconforming units in a lot of 1,000, and at 200 qualities from 0 to 10 % in a
// lot of 100,000, for each of the five major shares. Target: each under a second
// on one core. And one curve of a single plan (n 125, Ac 3, every unit found, no
// majors) at 100 qualities from 0 to 10 % of a lot of 100,000, most of them
// between two whole counts, beside the process curve of the same plan. Target:
// within 0.04 ms per curve on one core. Run: out/bench/bench/finite_lot_benchmark
// (see HACKING.md)
#include <benchmark/benchmark.h>

#include "analysis/finite_lot.h"
#include "analysis/plan_analysis.h"
#include "records.h"
#include "tests/support/plans.h"

namespace lotvista::analysis {
namespace {

SamplingPlan example_plan() { return testing::plan_of({80, 1, 4}, {80, 4, 5}, 0.95); }

void BM_FiniteLot_EveryCountOf1000(benchmark::State& state) {
  const FiniteLot lot(example_plan(), 1000);
  for (auto _ : state) {
    double sum = 0;
    for (const double m : MAJOR_SHARES)
      for (long long d = 0; d <= 1000; ++d) sum += lot.at_count(d, m).acceptance;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FiniteLot_EveryCountOf1000)->Unit(benchmark::kMillisecond);

void BM_FiniteLot_200QualitiesOf100000(benchmark::State& state) {
  const FiniteLot lot(example_plan(), 100000);
  for (auto _ : state) {
    double sum = 0;
    for (const double m : MAJOR_SHARES)
      for (int k = 0; k < 200; ++k) sum += lot.at_percentage(10.0 * k / 199, m).acceptance;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FiniteLot_200QualitiesOf100000)->Unit(benchmark::kMillisecond);

SamplingPlan single_plan() { return testing::plan_of({125, 3, 4}, 1.0); }

void BM_FiniteLot_SinglePlanCurveOf100000(benchmark::State& state) {
  const FiniteLot lot(single_plan(), 100000);
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < 100; ++k) sum += lot.at_percentage(10.0 * k / 99, 0.0).acceptance;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FiniteLot_SinglePlanCurveOf100000)->Unit(benchmark::kMicrosecond);

void BM_Process_SinglePlanCurve(benchmark::State& state) {
  PlanAnalysis process(single_plan());
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < 100; ++k) sum += process.acceptance(10.0 * k / 99, 0.0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Process_SinglePlanCurve)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lotvista::analysis
