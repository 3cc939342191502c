// An independent reference for rectifying inspection: the AOQ and ATI of a plan
// over lots of N units, from the long double acceptance of the plan cut after
// each stage, and the AOQL found by a fine scan.
#pragma once

#include <utility>

#include "records.h"
#include "tests/support/reference_acceptance.h"

namespace lotvista::testing {

struct ReferenceLot {
  double aoq;  // percent
  double ati;  // units per lot
};

inline ReferenceLot reference_lot(const SamplingPlan& plan, int lot, double percentage, int share) {
  const double e = plan.efficiency;
  double by_stage[3] = {0, 0, 0};
  SamplingPlan first = plan;
  first.stages = 1, first.r1 = static_cast<Count>(plan.a1 + 1);
  by_stage[0] = plan.a1 < 0 ? 0.0 : static_cast<double>(reference_acceptance(first, percentage, share));
  if (plan.stages == 3) {
    SamplingPlan second = plan;
    second.stages = 2, second.r2 = static_cast<Count>(plan.a2 + 1);
    by_stage[1] = static_cast<double>(reference_acceptance(second, percentage, share));
  }
  by_stage[plan.stages - 1] = static_cast<double>(reference_acceptance(plan, percentage, share));
  const int inspected[3] = {plan.n1, plan.n1 + plan.n2, plan.n1 + plan.n2 + plan.n3};
  double before = 0, h = 0, units = 0;
  for (int k = 0; k < plan.stages; ++k) {
    h += (by_stage[k] - before) * (1 - double(inspected[k]) / lot);
    units += (by_stage[k] - before) * inspected[k];
    before = by_stage[k];
  }
  return {percentage * ((1 - e) + e * h), units + (1 - before) * lot};
}

// The largest AOQ on a scan in steps of `step` up to `top`, and where.
inline std::pair<double, double> scanned_aoql(const SamplingPlan& plan, int lot, int share, double top,
                                              double step = 0.001) {
  std::pair<double, double> best{0, 0};
  for (int k = 0; k * step <= top; ++k) {
    const double aoq = reference_lot(plan, lot, k * step, share).aoq;
    if (aoq > best.first) best = {aoq, k * step};
  }
  return best;
}

}  // namespace lotvista::testing
