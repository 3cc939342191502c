#include "chart/row_check.h"

#include <algorithm>
#include <cstdio>

#include "analysis/plan_analysis.h"

namespace lotvista::chart {
namespace {

constexpr double ROUNDING = 0.005;              // half of the last decimal of a percentage or a yield
constexpr double EFFICIENCY_ROUNDING = 0.0005;  // the efficiency's one decimal of a percent, as a fraction
constexpr double SLACK = 1e-9;                  // for the rounding of the yield before it was printed

SamplingPlan with_efficiency(SamplingPlan plan, double efficiency) {
  plan.efficiency = std::clamp(efficiency, 0.10, 1.00);
  return plan;
}

}  // namespace

std::optional<RowDisagreement> first_row_off_the_plan(const ResultsData& data) {
  // The yield never rises with the percentage or the efficiency: over the entries
  // and efficiencies that show as the file's it lies between its values at the
  // two ends.
  analysis::PlanAnalysis least(with_efficiency(data.plan, data.plan.efficiency - EFFICIENCY_ROUNDING));
  analysis::PlanAnalysis most(with_efficiency(data.plan, data.plan.efficiency + EFFICIENCY_ROUNDING));
  for (const ResultRow& row : data.rows) {
    const double lowest_entry = std::max(0.0, row.percentage - ROUNDING);
    const double highest_entry = std::min(100.0, row.percentage + ROUNDING);
    for (int share = 0; share < SHARE_COUNT; ++share) {
      const double high = least.yield(lowest_entry, MAJOR_SHARES[share]);
      const double low = most.yield(highest_entry, MAJOR_SHARES[share]);
      const double yield = row.yields[share];
      if (yield < low - ROUNDING - SLACK || yield > high + ROUNDING + SLACK)
        return RowDisagreement{row.line, row.percentage, share, yield, low, high};
    }
  }
  return std::nullopt;
}

std::string disagreement_message(const std::string& file, const RowDisagreement& off) {
  char text[400];
  std::snprintf(
      text, sizeof text,
      ":%d: the row at %.2f%% is not the plan's in the file's head: at %g%% major it shows %.2f, the plan "
      "gives %.2f; the chart draws the plan's curves",
      off.line, off.percentage, MAJOR_SHARES[off.share] * 100, off.in_file, (off.low + off.high) / 2);
  return file + text;
}

}  // namespace lotvista::chart
