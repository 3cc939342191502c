// The designs that take longest within the dialog's limits, each family timed
// once (some take minutes): least inspection near the average in lots of
// 100,000, an AOQL near the average there and one far above it with many
// majors in a lot of 86,105, a tight least-ASN requirement at a
// high AQL with equal stages, and a family without a plan where majors decide,
// with its search for the nearest change of one requirement; least inspection
// without a plan in a lot of 20, with its change; and isolated lots (--finite)
// of 435 and 10,000 units near their limits.
// Pin to one core for steady figures: taskset -c 2 out/bench/bench/slow_designs_benchmark
//
// Least inspection in lots of 100,000 on one core, the whole lotvista-design
// run with --jobs 1 (1 / 2 / 3 stages), with the bound over every rule on the
// counts of three stages, the ASN formed only for plans that tie the best, the
// larger r2 of an a2 left once they can only tie the best with more ASN, and
// two stages' a2 whose ATI at their least n2 is past the best found ahead in
// doubling steps, and so are the second sizes out at either end:
//   average 5 % / LTPD 6 %     0.11 s / 0.99 s / 0.87 s (before: 0.26 / 3.4 / 26.8 s; 2.3 / 3.1 s before the a2s, r2s)
//   average 2 % / LTPD 2.5 %   0.03 s / 0.25 s / 0.37 s (before: 0.05 / 0.77 / 4.1 s; 0.76 / 0.77 s before)
//
// Isolated lots on one core, the whole lotvista-design run with --jobs 1, with
// the second stage spread once per count of the first, the sums of the later
// stages over the open lots alone and the fewest units any rule needs:
//   lot of 435 at 90 %, 16.68 % / 28.18 %, beta 1 %   0.87 s / 0.96 s (2 / 3 stages; before: 4.1 / 12.7 s)
//   lot of 10,000, 0.5 % / 1 %, two stages             0.16 s (before: 1.46 s)
//   lot of 10,000, 0.5 % / 0.75 %, three stages        0.85 s (before: 14.8 s)
#include <benchmark/benchmark.h>

#include <optional>

#include "design/requirement_change.h"
#include "design/search/least_inspection.h"
#include "design/search/plan_search.h"

namespace {

using namespace lotvista::design;

InspectionProblem in_lots_of_100000(double average, std::optional<double> ltpd, std::optional<double> aoql) {
  InspectionProblem p;
  p.average = average, p.ltpd = ltpd, p.aoql = aoql, p.lot = 100000;
  return p;
}

void BM_LeastInspection(benchmark::State& state, InspectionProblem problem) {
  const int stages = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(least_inspection(stages, problem));
}

// With the change of one requirement that gives a plan where there is none.
void BM_LeastInspectionAndChange(benchmark::State& state, InspectionProblem problem) {
  const int stages = static_cast<int>(state.range(0));
  for (auto _ : state) {
    InspectionResult result = least_inspection(stages, problem);
    if (!result.plan) result.change = inspection_change(stages, problem);
    benchmark::DoNotOptimize(result);
  }
}

InspectionProblem in_a_lot_of_20(double average, double ltpd) {
  InspectionProblem p;
  p.average = average, p.ltpd = ltpd, p.lot = 20;
  return p;
}

void BM_LeastAsn(benchmark::State& state, DesignProblem problem) {
  const int stages = static_cast<int>(state.range(0));
  for (auto _ : state) {
    FamilyResult result = search_family(stages, problem);
    if (!result.plan) result.change = change_text(requirement_changes(stages, problem));
    benchmark::DoNotOptimize(result);
  }
}

DesignProblem asn(double aql, double ltpd, double major, double efficiency, double alpha, bool equal) {
  DesignProblem p;
  p.aql = aql, p.ltpd = ltpd, p.major = major, p.efficiency = efficiency, p.alpha = alpha, p.equal_stages = equal;
  return p;
}

// The consumer's risk of 3.2 %.
DesignProblem tight_beta(DesignProblem p) {
  p.beta = 3.2;
  return p;
}

// One isolated lot of `lot` units (--finite).
DesignProblem isolated(double aql, double ltpd, int lot, double efficiency, double beta) {
  DesignProblem p = asn(aql, ltpd, 0, efficiency, 5, false);
  p.lot = lot, p.finite = true, p.beta = beta;
  return p;
}

void once(benchmark::internal::Benchmark* b) { b->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kSecond); }
void stages(benchmark::internal::Benchmark* b, int first, int last) {
  b->DenseRange(first, last)->Iterations(1)->Unit(benchmark::kSecond);
}

BENCHMARK_CAPTURE(BM_LeastInspection, Average5Ltpd6, in_lots_of_100000(5, 6, std::nullopt))->Apply(once);
BENCHMARK_CAPTURE(BM_LeastInspection, Average2Ltpd2_5, in_lots_of_100000(2, 2.5, std::nullopt))->Apply(once);
// One core: 0.03, 0.65 and 0.72 s (two stages took 13.3 s and three 7.1 s
// while the AOQ was checked at every plan the search met, not only where its
// ATI may beat the best, at every grid point, and between them from terms made
// afresh for each plan).
BENCHMARK_CAPTURE(BM_LeastInspection, Average1Aoql1_2, in_lots_of_100000(1, std::nullopt, 1.2))->Apply(once);
// An AOQL far above the average with many majors, where the best ATI is a
// twentieth of the lot and thousands of first samples are bounded. One core:
// 0.01, 0.09 and 0.13 s (0.48, 1.3 and 1.4 s while each first sample made its
// own bound on the acceptance under the AOQL).
InspectionProblem majors_at_aoql() {
  InspectionProblem p = in_lots_of_100000(2.69, std::nullopt, 8.32);
  p.lot = 86105, p.major = 29;
  return p;
}
BENCHMARK_CAPTURE(BM_LeastInspection, Lot86105Average2_69Aoql8_32Majors29, majors_at_aoql())->Apply(once);
// No plan in a lot of 20; the nearest LTPD and the smallest lot that give one.
// One core: 0.00 s each, the lot found upwards from 20 (by halving from the
// largest lot, each step a search in a lot of hundreds or thousands: 0.04 s /
// 28 s / over 300 s).
BENCHMARK_CAPTURE(BM_LeastInspectionAndChange, NoPlanInALotOf20Average10Ltpd10_5, in_a_lot_of_20(10, 10.5))
    ->Apply(once);
// One core: 0.013 / 0.18 / 0.28 s, the producer's risk by one search (0.02 /
// 4.9 / 2.3 s by bisection, each step a search of the family).
BENCHMARK_CAPTURE(BM_LeastAsn, NoPlan26_45Ltpd34_38Majors, asn(26.45, 34.38, 1, 70, 1, false))->Apply(once);
// One core: 0.07 / 0.68 / 40 s, no plan and the nearest LTPD by bisection.
// Every stage size up to n1 = 2,552, where the first stage and the 2n units of
// equal stages hold at most the accept limit of 999, is ruled out by the most
// priced acceptance within that limit (count_rules_rule_out_n); before it, two
// stages took 0.9 s (18.5 s before the first-stage sums from the bound's
// terms, the least r1 found once for each n1, and n1 from half the fewest
// units) and three ran past 20 minutes; 1.7 s and 42 s while that bound made
// its terms by the engine's exact sums. Three stages: most of the time is the
// bisection for the nearest LTPD, where plans exist and the bound removes only
// the smaller stage sizes.
BENCHMARK_CAPTURE(BM_LeastAsn, Aql37_58Ltpd40_09EqualStages, asn(37.58, 40.09, 0, 100, 5, true))->Apply(once);
// No test on 5,000 (10,000) units meets both points, so the nearest LTPD:
// one core 0.01 / 0.62 s (1.3 s before the stage sizes ruled out, 1.7 s with
// the bound's exact terms); two stages took 42 s before, as above. Three
// stages do not end within minutes (the third stage's a3 sought for each r2).
BENCHMARK_CAPTURE(BM_LeastAsn, Aql11_71Ltpd12_48Beta3_2EqualStages, tight_beta(asn(11.71, 12.48, 0, 100, 5, true)))
    ->Apply([](benchmark::internal::Benchmark* b) { stages(b, 1, 2); });
BENCHMARK_CAPTURE(BM_LeastAsn, Lot435At90Aql16_68Ltpd28_18Beta1, isolated(16.68, 28.18, 435, 90, 1))
    ->Apply([](benchmark::internal::Benchmark* b) { stages(b, 2, 3); });
BENCHMARK_CAPTURE(BM_LeastAsn, Lot10000Aql0_5Ltpd1, isolated(0.5, 1, 10000, 100, 10))
    ->Apply([](benchmark::internal::Benchmark* b) { stages(b, 2, 2); });
BENCHMARK_CAPTURE(BM_LeastAsn, Lot10000Aql0_5Ltpd0_75, isolated(0.5, 0.75, 10000, 100, 10))
    ->Apply([](benchmark::internal::Benchmark* b) { stages(b, 3, 3); });

}  // namespace

BENCHMARK_MAIN();
