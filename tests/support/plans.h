// Plans for tests, field by field in the order of the sampling tables.
#pragma once

#include "records.h"

namespace lotvista::testing {

inline SamplingPlan plan_of(int stages, int n1, int a1, int r1, int n2 = 0, int a2 = 0, int r2 = 0, int n3 = 0,
                            int a3 = 0, double efficiency = 1.0) {
  SamplingPlan p;
  p.stages = static_cast<Count>(stages);
  p.n1 = static_cast<Count>(n1), p.a1 = static_cast<Count>(a1), p.r1 = static_cast<Count>(r1);
  p.n2 = static_cast<Count>(n2), p.a2 = static_cast<Count>(a2), p.r2 = static_cast<Count>(r2);
  p.n3 = static_cast<Count>(n3), p.a3 = static_cast<Count>(a3);
  p.efficiency = efficiency;
  return p;
}

}  // namespace lotvista::testing
