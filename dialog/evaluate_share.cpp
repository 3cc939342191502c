/*
 * Turns one share's percentages into unit probabilities, copies those to the caller's units, and
 * returns the evaluator's acceptance for the share.
 */
#include "dialog/evaluate_share.h"

#include "engine/unit_probabilities.h"

namespace lotvista {

double evaluate_share(double major_percentage, double minor_percentage, double efficiency,
                      PlanEvaluator& evaluator, UnitProbabilities& units) {
  const ShareUnits share = units_of_share(major_percentage, minor_percentage, efficiency);
  units = share.units;
  return evaluator.accept(share);
}

}  // namespace lotvista
