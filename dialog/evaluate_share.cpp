#include "dialog/evaluate_share.h"

#include <cmath>

namespace lotvista {

double evaluate_share(double major_percentage, double minor_percentage, double efficiency,
                      PlanEvaluator& evaluator, UnitProbabilities& units) {
  units.p_major = major_percentage * 0.01 * efficiency;
  units.p_minor = minor_percentage * 0.01 * efficiency;
  if (units.p_major == 0.0 && units.p_minor == 0.0) return 1.0;
  if (units.p_major + units.p_minor >= 1.0) return 0.0;
  if (units.p_minor < P_MINOR_FLOOR) units.p_minor = P_MINOR_FLOOR;
  units.ln_minor = std::log(units.p_minor);
  units.q = 1.0 - units.p_minor - units.p_major;
  if (units.q <= 0.0) return 0.0;
  units.ln_q = std::log(units.q);
  return evaluator.accept(units);
}

}  // namespace lotvista
