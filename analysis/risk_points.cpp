#include "analysis/risk_points.h"

namespace lotvista::analysis {
namespace {

// The search runs on the grid of half-hundredths, j * 0.005: it finds the first
// grid point whose yield is at or below the level. Of that point and the one
// before, one is a whole hundredth, and that one has the crossing within 0.005.
constexpr int GRID_PER_PERCENT = 200;

double grid(int j) { return j / static_cast<double>(GRID_PER_PERCENT); }

}  // namespace

std::optional<double> quality_at_yield(PlanAnalysis& plan, double major_fraction, double level) {
  return quality_at_yield([&](double percentage) { return plan.yield(percentage, major_fraction); }, level);
}

std::optional<double> quality_at_yield(const std::function<double(double)>& yield, double level) {
  const auto at_or_below = [&](int j) { return yield(grid(j)) <= level; };
  int high = static_cast<int>(HIGHEST_QUALITY * GRID_PER_PERCENT);
  if (!at_or_below(high)) return std::nullopt;
  if (at_or_below(0)) return 0.0;
  int low = 0;  // above the level at low, at or below it at high
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (at_or_below(middle) ? high : low) = middle;
  }
  return grid(high % 2 == 0 ? high : low);
}

RiskPoints risk_points(PlanAnalysis& plan, double major_fraction, double alpha, double beta) {
  return {quality_at_yield(plan, major_fraction, 100.0 - alpha), quality_at_yield(plan, major_fraction, 50.0),
          quality_at_yield(plan, major_fraction, beta)};
}

RiskPoints risk_points(const std::function<double(double)>& yield, double alpha, double beta) {
  return {quality_at_yield(yield, 100.0 - alpha), quality_at_yield(yield, 50.0), quality_at_yield(yield, beta)};
}

Assessment assess(PlanAnalysis& plan, double major_fraction, const Requirements& requirements) {
  return assess([&](double percentage) { return plan.acceptance(percentage, major_fraction); }, requirements);
}

Assessment assess(const std::function<double(double)>& acceptance, const Requirements& requirements) {
  Assessment result;
  if (requirements.aql) {
    const double at_aql = acceptance(*requirements.aql);
    result.accepted_at_aql = at_aql * 100;
    result.meets = result.meets && meets_producer(at_aql, requirements.alpha);
  }
  if (requirements.ltpd) {
    const double at_ltpd = acceptance(*requirements.ltpd);
    result.accepted_at_ltpd = at_ltpd * 100;
    result.meets = result.meets && meets_consumer(at_ltpd, requirements.beta);
  }
  return result;
}

}  // namespace lotvista::analysis
