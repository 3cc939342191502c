// One major share of one step: the unit probabilities and the engine call.
#pragma once

#include "engine/plan_evaluator.h"
#include "records.h"

namespace lotvista {

// Sets units from the share's major and minor percentages (before the testing
// efficiency) and returns the lot acceptance probability. The cases without an
// engine call: nothing nonconforming gives 1.0; a total of 1 or more, or no
// conforming units left once p_minor is raised to its floor, gives 0.0.
double evaluate_share(double major_percentage, double minor_percentage, double efficiency,
                      PlanEvaluator& evaluator, UnitProbabilities& units);

}  // namespace lotvista
