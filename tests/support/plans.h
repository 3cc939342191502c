// Plans for tests: each stage as {sample size, accept number, reject number} in
// the order of the sampling tables (the third stage has no reject number), then
// the efficiency as a fraction. The number of stages is the number given, and a
// stage can only be written as a stage, so a misplaced argument does not compile.
#pragma once

#include "records.h"

namespace lotvista::testing {

struct Stage {
  int n;
  int accept;
  int reject = 0;
};

namespace plan_detail {

inline SamplingPlan build(int stages, Stage first, Stage second, Stage third, double efficiency) {
  SamplingPlan p;
  p.stages = static_cast<Count>(stages);
  p.n1 = static_cast<Count>(first.n), p.a1 = static_cast<Count>(first.accept), p.r1 = static_cast<Count>(first.reject);
  p.n2 = static_cast<Count>(second.n), p.a2 = static_cast<Count>(second.accept);
  p.r2 = static_cast<Count>(second.reject);
  p.n3 = static_cast<Count>(third.n), p.a3 = static_cast<Count>(third.accept);
  p.efficiency = efficiency;
  return p;
}

}  // namespace plan_detail

inline SamplingPlan plan_of(Stage first, double efficiency = 1.0) {
  return plan_detail::build(1, first, {0, 0, 0}, {0, 0, 0}, efficiency);
}
inline SamplingPlan plan_of(Stage first, Stage second, double efficiency = 1.0) {
  return plan_detail::build(2, first, second, {0, 0, 0}, efficiency);
}
inline SamplingPlan plan_of(Stage first, Stage second, Stage third, double efficiency = 1.0) {
  return plan_detail::build(3, first, second, third, efficiency);
}

}  // namespace lotvista::testing
