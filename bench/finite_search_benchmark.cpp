// The smallest plans for one isolated lot (lotvista-design --finite) beside the
// process's, one family at a time on one core: lots of 1,000, 10,000 and
// 100,000 at AQL 1 % / LTPD 5 % and at the tighter 0.5 % / 2 %, and a family
// without a plan, where majors decide (2 % / 3 %, 5 % major, lots of 1,000).
// Target: as fast as the process search for lots of 1,000 and more, and each
// family under a second. Run: out/bench/bench/finite_search_benchmark (see
// HACKING.md)
#include <benchmark/benchmark.h>

#include "design/search/plan_search.h"

namespace lotvista::design {
namespace {

DesignProblem problem(double aql, double ltpd, int lot, bool finite, double major = 0) {
  DesignProblem p;
  p.aql = aql, p.ltpd = ltpd, p.lot = lot, p.finite = finite, p.major = major;
  return p;
}

void BM_Family(benchmark::State& state, double aql, double ltpd, double major, bool finite) {
  const int stages = static_cast<int>(state.range(0));
  const DesignProblem p = problem(aql, ltpd, static_cast<int>(state.range(1)), finite, major);
  for (auto _ : state) benchmark::DoNotOptimize(search_family(stages, p));
}

void families(benchmark::internal::Benchmark* b) {
  for (const int lot : {1000, 10000, 100000})
    for (const int stages : {1, 2, 3}) b->Args({stages, lot});
  b->ArgNames({"stages", "lot"})->Unit(benchmark::kMillisecond);
}

void no_plan(benchmark::internal::Benchmark* b) {
  for (const int stages : {1, 2, 3}) b->Args({stages, 1000});
  b->ArgNames({"stages", "lot"})->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_Family, lot_1_5, 1.0, 5.0, 0.0, true)->Apply(families);
BENCHMARK_CAPTURE(BM_Family, process_1_5, 1.0, 5.0, 0.0, false)->Apply(families);
BENCHMARK_CAPTURE(BM_Family, lot_05_2, 0.5, 2.0, 0.0, true)->Apply(families);
BENCHMARK_CAPTURE(BM_Family, process_05_2, 0.5, 2.0, 0.0, false)->Apply(families);
BENCHMARK_CAPTURE(BM_Family, lot_no_plan_2_3_majors, 2.0, 3.0, 5.0, true)->Apply(no_plan);

}  // namespace
}  // namespace lotvista::design
