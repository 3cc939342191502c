// Unit probabilities for engine tests, built the way the step loop builds them.
#pragma once

#include <cmath>

#include "records.h"

namespace lotvista {

inline UnitProbabilities units_for(double p_minor, double p_major) {
  UnitProbabilities u;
  u.p_major = p_major;
  u.p_minor = p_minor < 1e-10 ? 1e-10 : p_minor;
  u.q = 1.0 - u.p_minor - u.p_major;
  u.ln_minor = std::log(u.p_minor);
  u.ln_q = std::log(u.q);
  return u;
}

}  // namespace lotvista
