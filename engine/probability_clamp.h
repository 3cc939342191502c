// Every probability the engine returns is clamped to [0, 1]. Both comparisons are
// strict, so exactly 0.0 and 1.0 pass unchanged; a NaN, which no valid unit
// probabilities produce, becomes 0.0.
#pragma once

namespace lotvista {

inline double clamp_probability(double p) {
  if (p > 1.0) return 1.0;
  if (p < 0.0) return 0.0;
  if (p != p) return 0.0;  // NaN
  return p;
}

}  // namespace lotvista
