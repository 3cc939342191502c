#include "chart/plan_figures.h"

#include <algorithm>

#include "chart/axis.h"

namespace lotvista::chart {

PlanFigures figure_plan(const std::string& name, const ResultsData& data, const std::vector<int>& shares,
                        const analysis::Requirements& requirements) {
  PlanFigures figures{name, data, distinct_rows(data.rows), {}};
  analysis::PlanAnalysis plan(data.plan);
  for (const int share : shares) {
    const double fraction = MAJOR_SHARES[share];
    figures.shares.push_back({share, analysis::risk_points(plan, fraction, requirements.alpha, requirements.beta),
                              analysis::assess(plan, fraction, requirements), {}});
  }
  return figures;
}

double chart_top(const std::vector<PlanFigures>& plans, std::optional<double> max) {
  if (max) return *max;
  double top = 0.0;
  for (const PlanFigures& plan : plans) {
    top = std::max(top, plan.rows.empty() ? 0.0 : plan.rows.back().percentage);
    if (!plan.shares.empty())
      top = std::max(top, plan.shares.front().risk.consumer.value_or(analysis::HIGHEST_QUALITY));
  }
  return std::min(nice_ceiling(top), 100.0);
}

void add_curves(PlanFigures& plan, double top) {
  analysis::PlanAnalysis analysis(plan.data.plan);
  std::vector<double> required;
  for (const ResultRow& row : plan.rows) required.push_back(row.percentage);
  for (ShareFigures& share : plan.shares)
    share.curve = analysis::sample_curve(analysis, MAJOR_SHARES[share.share], top, required);
}

}  // namespace lotvista::chart
