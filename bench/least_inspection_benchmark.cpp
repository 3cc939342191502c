// The searches for plans of least total inspection, each family at lots of
// 1,000, 10,000 and 100,000 units, under the consumer's point (a loose one and a
// tight one) and under an AOQL.
// Pin to one core for steady figures: taskset -c 2 out/bench/bench/least_inspection_benchmark
#include <benchmark/benchmark.h>

#include "design/least_inspection.h"

namespace {

using namespace lotvista::design;

void search(benchmark::State& state, InspectionProblem problem) {
  const int stages = static_cast<int>(state.range(0));
  problem.lot = static_cast<int>(state.range(1));
  for (auto _ : state) {
    const InspectionResult result = least_inspection(stages, problem);
    benchmark::DoNotOptimize(result);
    if (!result.plan) state.SkipWithError("no plan");
  }
}

void lots(benchmark::internal::Benchmark* b) {
  for (int stages = 1; stages <= 3; ++stages)
    for (int lot : {1000, 10000, 100000}) b->Args({stages, lot});
  b->ArgNames({"stages", "lot"})->Unit(benchmark::kMillisecond);
}

// A process average of 1 % and the consumer's point at 5 % / 10 %.
void BM_LeastInspection_Average1Ltpd5(benchmark::State& state) {
  InspectionProblem p;
  p.average = 1.0;
  p.ltpd = 5.0;
  search(state, p);
}
BENCHMARK(BM_LeastInspection_Average1Ltpd5)->Apply(lots);

// A process average of 1 % and the consumer's point at 1.5 % / 10 %: among the
// longest searches of the grid the tests and docs use.
void BM_LeastInspection_Average1Ltpd1_5(benchmark::State& state) {
  InspectionProblem p;
  p.average = 1.0;
  p.ltpd = 1.5;
  search(state, p);
}
BENCHMARK(BM_LeastInspection_Average1Ltpd1_5)->Apply(lots);

// A process average of 1 % and an AOQL of 2 %.
void BM_LeastInspection_Average1Aoql2(benchmark::State& state) {
  InspectionProblem p;
  p.average = 1.0;
  p.aoql = 2.0;
  search(state, p);
}
BENCHMARK(BM_LeastInspection_Average1Aoql2)->Apply(lots);

}  // namespace
