/*
 * Picks a round tick step for a range and derives from it both the labelled ticks and a rounded-up
 * axis top.
 */
#include "drawing/axis.h"

#include <cmath>
#include <cstdio>

namespace lotvista::drawing {

// NaN also becomes 1, so map() has a divisor above 0 and tick_step() a valid logarithm.
Axis::Axis(double top, double from, double to) : top_(top > 0.0 ? top : 1.0), from_(from), to_(to) {}

namespace {

struct Step {
  double size;
  int decimals;  // what a label needs
};

// Takes the first round step not below an eighth of top: 2 gives 0.25 with two decimals, while 50
// gives 10 by the fallback, since 6.25 exceeds 5.
Step tick_step(double top) {
  const double rough = top / 8.0;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = 10.0 * power;
  int extra_decimals = 0;
  for (const double multiple : {1.0, 2.0, 2.5, 5.0}) {
    if (multiple * power >= rough) {
      step = multiple * power;
      extra_decimals = multiple == 2.5 ? 1 : 0;
      break;
    }
  }
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)) + extra_decimals);
  return {step, decimals};
}

}  // namespace

double nice_ceiling(double value) {
  if (!(value > 0.0)) return 1.0;
  const double step = tick_step(value).size;
  // The tolerance keeps a value already on a tick from moving up a whole step. The result is at
  // most eight steps, so ticks() finds the same step for it: 47 becomes 50, with step 10 both
  // times.
  return std::ceil(value / step - 1e-9) * step;
}

std::vector<Tick> Axis::ticks() const {
  const auto [step, decimals] = tick_step(top_);
  std::vector<Tick> ticks;
  for (int k = 0;; ++k) {
    const double value = k * step;
    if (value > top_ * (1.0 + 1e-9)) break;
    char label[32];
    std::snprintf(label, sizeof label, "%.*f", decimals, value);
    ticks.push_back({value, label});
  }
  return ticks;
}

}  // namespace lotvista::drawing
