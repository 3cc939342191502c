// Entry of the sampling plan: each prompt on the console, its answer read from
// the input stream, the rules of engine/plan_rules.h applied and their messages
// shown.
#pragma once

#include "dialog/session.h"
#include "records.h"

namespace lotvista {

SamplingPlan enter_sampling_plan(Session& session);

}  // namespace lotvista
