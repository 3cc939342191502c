// The plan search, one family at a time on one thread, over a grid of
// requirements from a lesson's to the tightest (target: each family under 1 s,
// and under 50 ms where the LTPD is at least twice the AQL). The argument is the
// number of stages.
// Run: out/bench/bench/design_benchmark (see HACKING.md); one requirement with
// --benchmark_filter, e.g. --benchmark_filter='Aql30Ltpd33/2'.
#include <benchmark/benchmark.h>

#include "design/search/plan_search.h"

namespace lotvista::design {
namespace {

void search(benchmark::State& state, double aql, double ltpd, double major, double efficiency) {
  DesignProblem problem;
  problem.aql = aql;
  problem.ltpd = ltpd;
  problem.major = major;
  problem.efficiency = efficiency;
  const int stages = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(search_family(stages, problem));
}

#define LOTVISTA_DESIGN_BENCHMARK(name, aql, ltpd, major, efficiency)                       \
  void BM_Design_##name(benchmark::State& state) { search(state, aql, ltpd, major, efficiency); } \
  BENCHMARK(BM_Design_##name)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)

LOTVISTA_DESIGN_BENCHMARK(Aql1Ltpd5, 1.0, 5.0, 0.0, 100.0);
LOTVISTA_DESIGN_BENCHMARK(Aql1Ltpd5_TenPercentMajor, 1.0, 5.0, 10.0, 100.0);
LOTVISTA_DESIGN_BENCHMARK(Aql005Ltpd02, 0.05, 0.2, 0.0, 100.0);
LOTVISTA_DESIGN_BENCHMARK(Aql01Ltpd1, 0.1, 1.0, 0.0, 100.0);
LOTVISTA_DESIGN_BENCHMARK(Aql02Ltpd04, 0.2, 0.4, 0.0, 100.0);
LOTVISTA_DESIGN_BENCHMARK(Aql02Ltpd05_OnePercentMajor, 0.2, 0.5, 1.0, 100.0);
LOTVISTA_DESIGN_BENCHMARK(Aql05Ltpd1, 0.5, 1.0, 0.0, 100.0);
LOTVISTA_DESIGN_BENCHMARK(Aql1Ltpd15, 1.0, 1.5, 0.0, 100.0);
LOTVISTA_DESIGN_BENCHMARK(Aql1Ltpd2, 1.0, 2.0, 0.0, 100.0);
LOTVISTA_DESIGN_BENCHMARK(Aql5Ltpd10_TenPercentMajorAt90, 5.0, 10.0, 10.0, 90.0);
LOTVISTA_DESIGN_BENCHMARK(Aql10Ltpd15_At80, 10.0, 15.0, 0.0, 80.0);
LOTVISTA_DESIGN_BENCHMARK(Aql20Ltpd25, 20.0, 25.0, 0.0, 100.0);
LOTVISTA_DESIGN_BENCHMARK(Aql30Ltpd33, 30.0, 33.0, 0.0, 100.0);
LOTVISTA_DESIGN_BENCHMARK(Aql45Ltpd50, 45.0, 50.0, 0.0, 100.0);

}  // namespace
}  // namespace lotvista::design
