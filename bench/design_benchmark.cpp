// The plan search, one family at a time: AQL 1 %, LTPD 5 % at 0 % and at 10 %
// major (target: under 2 s per family on one core) and AQL 0.1 %, LTPD 1 %.
// Run: out/bench/bench/design_benchmark (see HACKING.md)
#include <benchmark/benchmark.h>

#include "design/plan_search.h"

namespace lotvista::design {
namespace {

void search(benchmark::State& state, double aql, double ltpd, double major) {
  DesignProblem problem;
  problem.aql = aql;
  problem.ltpd = ltpd;
  problem.major = major;
  const int stages = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(search_family(stages, problem));
}

void BM_Design_Aql1Ltpd5(benchmark::State& state) { search(state, 1.0, 5.0, 0.0); }
BENCHMARK(BM_Design_Aql1Ltpd5)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

void BM_Design_Aql1Ltpd5_TenPercentMajor(benchmark::State& state) { search(state, 1.0, 5.0, 10.0); }
BENCHMARK(BM_Design_Aql1Ltpd5_TenPercentMajor)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

void BM_Design_Aql01Ltpd1(benchmark::State& state) { search(state, 0.1, 1.0, 0.0); }
BENCHMARK(BM_Design_Aql01Ltpd1)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lotvista::design
