// The plan in words, for the chart's title: "Two-stage plan: n1 = 80, a1 = 1,
// r1 = 4; n2 = 80, a2 = 4; testing efficiency 95.0%". The last stage needs no
// reject number: it rejects above its accept number.
#pragma once

#include <string>

#include "records.h"

namespace lotvista::chart {

std::string plan_title(const SamplingPlan& plan);

// The plan in short, for a legend: each stage as n/a/r, the last as n/a, then the
// efficiency: "80/1/4 + 80/4, 95%", "132/3, 100%".
std::string plan_short_form(const SamplingPlan& plan);

}  // namespace lotvista::chart
