// The chart's work on one results file, without the file itself: risk points,
// curves and the SVG (chart), or the risk points alone (points), for the batch
// example and for the heaviest plan the dialog accepts. Targets: under 50 ms and
// under 1 s, and the same with the curtailed ASN drawn beside the full one
// (--curtail reject). Run: out/bench/bench/chart_benchmark (see HACKING.md)
#include <benchmark/benchmark.h>

#include "analysis/plan_analysis.h"
#include "chart/chart_svg.h"
#include "chart/plan_figures.h"
#include "chart/risk_table.h"

namespace lotvista::chart {
namespace {

SamplingPlan example_plan() {
  SamplingPlan p;
  p.stages = 2;
  p.n1 = 80, p.a1 = 1, p.r1 = 4, p.n2 = 80, p.a2 = 4, p.r2 = 5;
  p.efficiency = 0.95;
  return p;
}

SamplingPlan heaviest_plan() {
  SamplingPlan p;
  p.stages = 3;
  p.n1 = p.n2 = p.n3 = 5000;
  p.a1 = -1, p.r1 = 32767, p.a2 = 999, p.r2 = 32767, p.a3 = 999;
  p.efficiency = 1.0;
  return p;
}

// A results file's contents: the 0.00 row and the given percentages.
ResultsData results_of(const SamplingPlan& plan, std::initializer_list<double> percentages) {
  ResultsData data;
  data.plan = plan;
  analysis::PlanAnalysis analysis(plan);
  data.rows.push_back({0.0, {100, 100, 100, 100, 100}, 0});
  for (double percentage : percentages) {
    ResultRow row{percentage, {}, 0};
    for (int share = 0; share < SHARE_COUNT; ++share) row.yields[share] = analysis.yield(percentage, MAJOR_SHARES[share]);
    data.rows.push_back(row);
  }
  return data;
}

const std::vector<Share> kAllShares = file_shares();

void chart_of(benchmark::State& state, const ResultsData& data,
              std::optional<analysis::Curtailment> curtail = std::nullopt) {
  const analysis::Requirements requirements;
  for (auto _ : state) {
    std::vector<PlanFigures> plans = {figure_plan("plan.csv", data, kAllShares, requirements)};
    if (curtail) add_curtailed(plans.front(), *curtail);
    const double top = chart_top(plans, std::nullopt);
    add_curves(plans.front(), top);
    benchmark::DoNotOptimize(render_chart(plans, top, requirements));
  }
}

void points_of(benchmark::State& state, const ResultsData& data) {
  const analysis::Requirements requirements{1.0, 5.0, 5.0, 10.0};
  for (auto _ : state) {
    const std::vector<PlanFigures> plans = {figure_plan("plan.csv", data, kAllShares, requirements)};
    benchmark::DoNotOptimize(points_text(plans, requirements));
  }
}

void BM_Chart_BatchExample(benchmark::State& state) { chart_of(state, results_of(example_plan(), {0.5, 1, 2.5})); }
BENCHMARK(BM_Chart_BatchExample)->Unit(benchmark::kMillisecond);

void BM_Points_BatchExample(benchmark::State& state) { points_of(state, results_of(example_plan(), {0.5, 1, 2.5})); }
BENCHMARK(BM_Points_BatchExample)->Unit(benchmark::kMillisecond);

void BM_Chart_HeaviestPlan(benchmark::State& state) { chart_of(state, results_of(heaviest_plan(), {5, 10})); }
BENCHMARK(BM_Chart_HeaviestPlan)->Unit(benchmark::kMillisecond);

void BM_Points_HeaviestPlan(benchmark::State& state) { points_of(state, results_of(heaviest_plan(), {5, 10})); }
BENCHMARK(BM_Points_HeaviestPlan)->Unit(benchmark::kMillisecond);

void BM_ChartCurtailed_BatchExample(benchmark::State& state) {
  chart_of(state, results_of(example_plan(), {0.5, 1, 2.5}), analysis::Curtailment::reject);
}
BENCHMARK(BM_ChartCurtailed_BatchExample)->Unit(benchmark::kMillisecond);

void BM_ChartCurtailed_HeaviestPlan(benchmark::State& state) {
  chart_of(state, results_of(heaviest_plan(), {5, 10}), analysis::Curtailment::reject);
}
BENCHMARK(BM_ChartCurtailed_HeaviestPlan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lotvista::chart
