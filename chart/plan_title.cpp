/*
 * Writes a sampling plan as text, in full for a title and in short for a legend. Both forms choose
 * by the number of stages, so that the fields of stages the plan lacks are not read, and both turn
 * the efficiency from a fraction into a percentage.
 */
#include "chart/plan_title.h"

#include <cstdio>

namespace lotvista::chart {

std::string plan_title(const SamplingPlan& plan) {
  const auto stage = [](int k, int n, int a) {
    return "n" + std::to_string(k) + " = " + std::to_string(n) + ", a" + std::to_string(k) + " = " + std::to_string(a);
  };
  const auto reject = [](int k, int r) { return ", r" + std::to_string(k) + " = " + std::to_string(r); };
  std::string title;
  // Any number of stages other than 1 or 2 is written as three.
  switch (plan.stages) {
    case 1:
      title = "One-stage plan: " + stage(1, plan.n1, plan.a1);
      break;
    case 2:
      title = "Two-stage plan: " + stage(1, plan.n1, plan.a1) + reject(1, plan.r1) + "; " + stage(2, plan.n2, plan.a2);
      break;
    default:
      title = "Three-stage plan: " + stage(1, plan.n1, plan.a1) + reject(1, plan.r1) + "; " +
              stage(2, plan.n2, plan.a2) + reject(2, plan.r2) + "; " + stage(3, plan.n3, plan.a3);
      break;
  }
  char efficiency[32];
  // One decimal is kept even when it is zero: 0.95 gives "95.0%", unlike the short form.
  std::snprintf(efficiency, sizeof efficiency, "%.1f%%", plan.efficiency * 100.0);
  return title + "; testing efficiency " + efficiency;
}

std::string plan_short_form(const SamplingPlan& plan) {
  const auto n = [](int value) { return std::to_string(value); };
  std::string text;
  switch (plan.stages) {
    case 1:
      text = n(plan.n1) + "/" + n(plan.a1);
      break;
    case 2:
      text = n(plan.n1) + "/" + n(plan.a1) + "/" + n(plan.r1) + " + " + n(plan.n2) + "/" + n(plan.a2);
      break;
    default:
      text = n(plan.n1) + "/" + n(plan.a1) + "/" + n(plan.r1) + " + " + n(plan.n2) + "/" + n(plan.a2) + "/" +
             n(plan.r2) + " + " + n(plan.n3) + "/" + n(plan.a3);
      break;
  }
  char efficiency[32];
  std::snprintf(efficiency, sizeof efficiency, "%.1f", plan.efficiency * 100.0);
  std::string percent = efficiency;
  // Drops a zero decimal: "95.0" becomes "95", while "97.5" stays. The length is checked first
  // because size() - 2 would wrap around on a shorter string and compare would throw.
  if (percent.size() > 2 && percent.compare(percent.size() - 2, 2, ".0") == 0) percent.resize(percent.size() - 2);
  return text + ", " + percent + "%";
}

}  // namespace lotvista::chart
