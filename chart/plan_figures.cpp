#include "chart/plan_figures.h"

#include <algorithm>
#include <cstdio>

#include "chart/axis.h"

namespace lotvista::chart {

std::vector<Share> file_shares() {
  std::vector<Share> shares;
  for (int k = 0; k < SHARE_COUNT; ++k) shares.push_back({MAJOR_SHARES[k] * 100, MAJOR_SHARES[k], k, k});
  return shares;
}

Share share_of(double percent) {
  for (const Share& share : file_shares())
    if (share.percent == percent) return share;
  return {percent, percent / 100, std::nullopt, 0};
}

std::string share_text(const Share& share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", share.percent);
  return text;
}

PlanFigures figure_plan(const std::string& name, const ResultsData& data, const std::vector<Share>& shares,
                        const analysis::Requirements& requirements) {
  PlanFigures figures{name, data, distinct_rows(data.rows), {}};
  analysis::PlanAnalysis plan(data.plan);
  for (const Share& share : shares) {
    const double fraction = share.fraction;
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
    share.curve = analysis::sample_curve(analysis, share.share.fraction, top, required);
}

}  // namespace lotvista::chart
