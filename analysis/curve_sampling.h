// The OC curve of one share sampled densely enough to be drawn as straight lines
// between its points.
//
// It starts from an even grid over the range and the percentages that must be on
// the curve, then halves intervals until each either drops by no more than the
// tolerance (the yield never rises, so the curve then stays within the tolerance
// of the chord) or drops by at most widest_drop with its midpoint within the
// tolerance of the chord (a short, nearly straight stretch of a smooth curve; the
// midpoint is kept). The defaults keep the drawn line well within a quarter of a
// yield point of the curve.
#pragma once

#include <optional>
#include <vector>

#include "analysis/plan_analysis.h"

namespace lotvista::analysis {

struct CurvePoint {
  double percentage;
  double yield;                // expected first-pass yield, %
  std::optional<double> asn;   // average sample number; nothing without conforming units
};

struct SamplingOptions {
  int grid_intervals = 120;        // the even grid from 0 to the top
  double tolerance = 0.05;         // yield points between curve and chord
  double widest_drop = 10.0;       // yield points: wider intervals are always halved
  double narrowest = 1e-6;         // percentage points: intervals are not halved below this
};

// Points in ascending order of percentage from 0 to top, each required
// percentage in [0, top] among them.
std::vector<CurvePoint> sample_curve(PlanAnalysis& plan, double major_fraction, double top,
                                     const std::vector<double>& required, const SamplingOptions& options = {});

}  // namespace lotvista::analysis
