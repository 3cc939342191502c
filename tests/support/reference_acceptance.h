// An independent reference for the yields the tests expect: the acceptance
// probability of a plan computed in long double, straight from the decision rules,
// with the binomial coefficients from lgammal. It shares nothing with the engine:
// no logarithm tables, no clamping, no floor for p_minor (a p_minor of 0 is taken
// as it is), and it walks every count of every sample.
#pragma once

#include <cmath>
#include <vector>

#include "records.h"

namespace lotvista::testing {

// P(no major unit and exactly d minor units among n), for d = 0 .. n.
inline std::vector<long double> reference_sample_terms(int n, long double p_minor, long double p_major) {
  const long double q = 1.0L - p_minor - p_major;
  std::vector<long double> terms(static_cast<std::size_t>(n) + 1, 0.0L);
  for (int d = 0; d <= n; ++d) {
    if (p_minor == 0.0L) {
      terms[d] = d == 0 ? std::pow(q, static_cast<long double>(n)) : 0.0L;
      continue;
    }
    const long double ln_c = std::lgamma(n + 1.0L) - std::lgamma(d + 1.0L) - std::lgamma(n - d + 1.0L);
    terms[d] = std::exp(ln_c + d * std::log(p_minor) + (n - d) * std::log(q));
  }
  return terms;
}

// Lot acceptance probability at the given incoming total percentage and share.
inline long double reference_acceptance(const SamplingPlan& plan, double percentage, int share) {
  const long double total = static_cast<long double>(percentage) / 100.0L * plan.efficiency;
  const long double p_major = total * static_cast<long double>(MAJOR_SHARES[share]);
  const long double p_minor = total - p_major;
  if (p_minor + p_major >= 1.0L) return 0.0L;
  const auto first = reference_sample_terms(plan.n1, p_minor, p_major);
  const auto second = reference_sample_terms(plan.stages >= 2 ? plan.n2 : 0, p_minor, p_major);
  const auto third = reference_sample_terms(plan.stages == 3 ? plan.n3 : 0, p_minor, p_major);
  long double accepted = 0.0L;
  for (int d1 = 0; d1 <= plan.n1; ++d1) {
    if (d1 <= plan.a1) {
      accepted += first[d1];
      continue;
    }
    if (plan.stages == 1 || d1 >= plan.r1) continue;  // rejected at stage 1
    for (int d2 = 0; d2 <= plan.n2; ++d2) {
      const int after_two = d1 + d2;
      const long double path = first[d1] * second[d2];
      if (after_two <= plan.a2) {
        accepted += path;
        continue;
      }
      if (plan.stages == 2 || after_two >= plan.r2) continue;  // rejected at stage 2
      for (int d3 = 0; d3 <= plan.n3; ++d3) {
        if (after_two + d3 <= plan.a3) accepted += path * third[d3];
      }
    }
  }
  return accepted;
}

}  // namespace lotvista::testing
