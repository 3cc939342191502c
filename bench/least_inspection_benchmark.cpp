// The searches for plans of least total inspection, each family at lots of
// 1,000, 10,000 and 100,000 units, under the consumer's point (a loose one and a
// tight one) and under an AOQL.
// Pin to one core for steady figures: taskset -c 2 out/bench/bench/least_inspection_benchmark
#include <benchmark/benchmark.h>

#include <optional>

#include "design/search/least_inspection.h"

namespace {

using namespace lotvista::design;

// A process average of 1 %, and the consumer's point at ltpd / 10 % or an AOQL.
InspectionProblem at_average_1(std::optional<double> ltpd, std::optional<double> aoql) {
  InspectionProblem p;
  p.average = 1.0;
  p.ltpd = ltpd;
  p.aoql = aoql;
  return p;
}

void BM_LeastInspection(benchmark::State& state, InspectionProblem problem) {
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

BENCHMARK_CAPTURE(BM_LeastInspection, Average1Ltpd5, at_average_1(5.0, std::nullopt))->Apply(lots);
// Among the longest searches of the grid the tests and docs use.
BENCHMARK_CAPTURE(BM_LeastInspection, Average1Ltpd1_5, at_average_1(1.5, std::nullopt))->Apply(lots);
BENCHMARK_CAPTURE(BM_LeastInspection, Average1Aoql2, at_average_1(std::nullopt, 2.0))->Apply(lots);

}  // namespace
