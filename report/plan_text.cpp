/*
 * Joins name=value pairs with single spaces, adding later stages only when the plan has them;
 * three stages end at a3, since there is no third reject number.
 */
#include "report/plan_text.h"

namespace lotvista {

std::string plan_text(const SamplingPlan& p) {
  const auto field = [](const char* name, int value) {
    return std::string(name) + "=" + std::to_string(value);
  };
  std::string text = field("n1", p.n1) + " " + field("a1", p.a1) + " " + field("r1", p.r1);
  if (p.stages >= 2) text += " " + field("n2", p.n2) + " " + field("a2", p.a2) + " " + field("r2", p.r2);
  if (p.stages == 3) text += " " + field("n3", p.n3) + " " + field("a3", p.a3);
  return text;
}

}  // namespace lotvista
