// A linear axis of the chart: its range, its ticks at round values, and the
// mapping from values to SVG coordinates.
#pragma once

#include <string>
#include <vector>

namespace lotvista::drawing {

struct Tick {
  double value;
  std::string label;
};

// The smallest round tick value (as Axis::ticks chooses them for that top) at or
// above value; 1 for a value not above 0.
double nice_ceiling(double value);

class Axis {
 public:
  // Values from 0 to top (1 when top is not above 0) onto the pixels from `from`
  // to `to`, which may run downwards, as a y axis does.
  Axis(double top, double from, double to);

  double top() const { return top_; }
  double map(double value) const { return from_ + value / top_ * (to_ - from_); }
  // Round steps of 1, 2, 2.5 or 5 times a power of ten, at most about eight of
  // them from 0 to top; labels with just the decimals the step needs.
  std::vector<Tick> ticks() const;

 private:
  double top_;
  double from_;
  double to_;
};

}  // namespace lotvista::drawing
