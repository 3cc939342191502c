// The step loop: incoming total nonconformance percentages, one per entry, each
// evaluated for the five major shares, shown as expected first-pass yields and
// appended to the results file. A negative entry, the end of the input, or the
// 99th new step ends it.
#pragma once

#include "dialog/session.h"
#include "records.h"

namespace lotvista {

void run_step_loop(Session& session, const SamplingPlan& plan);

}  // namespace lotvista
