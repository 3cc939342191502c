// An independent reference for plans of any number of stages: the lots walked
// forward stage by stage in long double, by the minors found so far, with each
// stage's terms from lgamma. It shares nothing with the analysis library but the
// plan record.
#pragma once

#include <cmath>
#include <vector>

#include "analysis/staged_plan.h"

namespace lotvista::testing {

// P(no major and d minors found among n units).
inline long double staged_term(int n, int d, long double minor, long double q) {
  return std::exp(std::lgamma((long double)n + 1) - std::lgamma((long double)d + 1) -
                  std::lgamma((long double)(n - d) + 1) + d * std::log(minor) + (n - d) * std::log(q));
}

struct StagedReference {
  long double acceptance = 0, asn = 0;
};

// At an incoming percentage of which the fraction `major` is major.
inline StagedReference staged_reference(const analysis::StagedPlan& plan, double percentage, double major) {
  const long double p = percentage / 100.0L * plan.efficiency, p_major = p * major, p_minor = p - p_major;
  const long double q = 1 - p_major - p_minor;
  std::vector<long double> open = {1};
  StagedReference r;
  for (const analysis::PlanStage& s : plan.stages) {
    long double entering = 0;
    for (long double x : open) entering += x;
    r.asn += s.size * entering;
    std::vector<long double> next(open.size() + s.size, 0);
    for (std::size_t d = 0; d < open.size(); ++d) {
      for (int j = 0; j <= s.size; ++j) {
        const long double chance = open[d] * staged_term(s.size, j, p_minor, q);
        const int count = static_cast<int>(d) + j;
        if (count <= s.accept)
          r.acceptance += chance;
        else if (count < s.reject)
          next[count] += chance;
      }
    }
    open = next;
  }
  return r;
}

}  // namespace lotvista::testing
