// Entry and validation of the sampling plan. Nothing is refused and nothing is
// asked twice: a missing or out-of-range value is replaced by a fixed rule, and
// the replacement is announced. The reject number of a stage decides whether a
// further stage is asked for.
#pragma once

#include "dialog/session.h"
#include "records.h"

namespace lotvista {

SamplingPlan enter_sampling_plan(Session& session);

}  // namespace lotvista
