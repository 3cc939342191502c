// A plan in one short line, as its answers to the dialog.
#pragma once

#include <string>

#include "records.h"

namespace lotvista {

// "n1=80 a1=1 r1=4 n2=80 a2=4 r2=5": the plan's answers as the dialog asks them.
std::string plan_text(const SamplingPlan& plan);

}  // namespace lotvista
