#include "analysis/curve_sampling.h"

#include <algorithm>
#include <cmath>

namespace lotvista::analysis {
namespace {

struct Sample {
  double percentage;
  double yield;
};

// Appends the samples strictly inside (a, b), in order.
void refine(PlanAnalysis& plan, double major_fraction, const Sample& a, const Sample& b,
            const SamplingOptions& options, std::vector<Sample>& out) {
  const double drop = std::fabs(a.yield - b.yield);
  // The curve never rises, so it stays between the yields at the ends, and so
  // does the chord: they cannot be farther apart than the ends are.
  if (drop <= options.tolerance || b.percentage - a.percentage <= options.narrowest) return;
  const double middle = a.percentage + (b.percentage - a.percentage) / 2;
  const Sample m{middle, plan.yield(middle, major_fraction)};
  // A short stretch of a smooth curve whose midpoint is on its chord is nearly
  // straight; with the midpoint added, what remains is a quarter of that.
  if (drop <= options.widest_drop && std::fabs(m.yield - (a.yield + b.yield) / 2) <= options.tolerance) {
    out.push_back(m);
    return;
  }
  refine(plan, major_fraction, a, m, options, out);
  out.push_back(m);
  refine(plan, major_fraction, m, b, options, out);
}

}  // namespace

std::vector<CurvePoint> sample_curve(PlanAnalysis& plan, double major_fraction, double top,
                                     const std::vector<double>& required, const SamplingOptions& options) {
  std::vector<double> start;
  for (int k = 0; k <= options.grid_intervals; ++k) start.push_back(top * k / options.grid_intervals);
  for (double x : required)
    if (x >= 0.0 && x <= top) start.push_back(x);
  std::sort(start.begin(), start.end());
  start.erase(std::unique(start.begin(), start.end()), start.end());

  std::vector<Sample> samples;
  for (double x : start) samples.push_back({x, plan.yield(x, major_fraction)});
  std::vector<Sample> all;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    if (k > 0) refine(plan, major_fraction, samples[k - 1], samples[k], options, all);
    all.push_back(samples[k]);
  }
  std::vector<CurvePoint> points;
  points.reserve(all.size());
  for (const Sample& s : all)
    points.push_back({s.percentage, s.yield, plan.average_sample_number(s.percentage, major_fraction)});
  return points;
}

}  // namespace lotvista::analysis
