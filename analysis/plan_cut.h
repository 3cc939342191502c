// A plan cut after one of its stages.
#pragma once

#include "records.h"

namespace lotvista::analysis {

// The plan cut after stage k (1-based): it accepts at stage k with its accept
// number there and rejects above it, so its acceptance is that of the whole plan
// by stage k. It accepts no more than the plan at any quality.
inline SamplingPlan cut_after(const SamplingPlan& plan, int k) {
  SamplingPlan p = plan;
  p.stages = static_cast<Count>(k);
  if (k == 1) {
    p.r1 = static_cast<Count>(p.a1 + 1);
    p.n2 = p.a2 = p.r2 = p.n3 = p.a3 = 0;
  } else if (k == 2) {
    p.r2 = static_cast<Count>(p.a2 + 1);
    p.n3 = p.a3 = 0;
  }
  return p;
}

}  // namespace lotvista::analysis
