#include "dialog/evaluate_share.h"

#include "engine/unit_probabilities.h"

namespace lotvista {

double evaluate_share(double major_percentage, double minor_percentage, double efficiency,
                      PlanEvaluator& evaluator, UnitProbabilities& units) {
  const ShareUnits share = units_of_share(major_percentage, minor_percentage, efficiency);
  units = share.units;
  switch (share.outcome) {
    case ShareOutcome::always_accepted:
      return 1.0;
    case ShareOutcome::never_accepted:
      return 0.0;
    case ShareOutcome::evaluate:
      break;
  }
  return evaluator.accept(units);
}

}  // namespace lotvista
