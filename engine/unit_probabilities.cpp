/*
 * Turns nonconformance percentages into the per-unit probabilities and logarithms the engine
 * takes, and marks the cases that need no engine. units_of_share scales percentages to fractions
 * and units_of classifies them, after which settled_acceptance gives 1, 0 or no value.
 */
#include "engine/unit_probabilities.h"

#include <cmath>

namespace lotvista {

ShareSplit split_by_share(double percentage, int share) {
  return split_by_fraction(percentage, MAJOR_SHARES[share]);
}

ShareSplit split_by_fraction(double percentage, double major_fraction) {
  const double major = major_fraction * percentage;
  return {major, percentage - major};
}

ShareUnits units_of(double p_minor, double p_major) {
  ShareUnits result{ShareOutcome::evaluate, {}};
  UnitProbabilities& u = result.units;
  u.p_major = p_major;
  u.p_minor = p_minor;
  if (p_major + p_minor >= 1.0) {
    result.outcome = ShareOutcome::never_accepted;
    return result;
  }
  // Tests the arguments, since the floor below makes u.p_minor nonzero. There is no return, so q
  // and the logarithms are still set.
  if (p_major == 0.0 && p_minor == 0.0) result.outcome = ShareOutcome::always_accepted;
  if (u.p_minor < P_MINOR_FLOOR) u.p_minor = P_MINOR_FLOOR;
  u.ln_minor = std::log(u.p_minor);
  u.q = 1.0 - u.p_minor - u.p_major;
  // Raising p_minor can use up the last conforming fraction even when the sum passed the test
  // above.
  if (u.q <= 0.0) {
    result.outcome = ShareOutcome::never_accepted;
    return result;
  }
  u.ln_q = std::log(u.q);
  return result;
}

std::optional<double> settled_acceptance(const ShareUnits& share) {
  switch (share.outcome) {
    case ShareOutcome::always_accepted:
      return 1.0;
    case ShareOutcome::never_accepted:
      return 0.0;
    case ShareOutcome::evaluate:
      break;
  }
  return std::nullopt;
}

double efficiency_fraction(double percent) { return percent * 0.01; }

ShareUnits units_of_share(double major_percentage, double minor_percentage, double efficiency) {
  // The argument order switches here: units_of takes minor first.
  return units_of(minor_percentage * 0.01 * efficiency, major_percentage * 0.01 * efficiency);
}

}  // namespace lotvista
