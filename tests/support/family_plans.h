// Every plan of a family within small limits, for the exhaustive searches the
// plan searches are checked against: the families of design/plan_search.h, each
// plan once, with no pruning.
#pragma once

#include <algorithm>
#include <string>

#include "records.h"

namespace lotvista::testing {

// Every field of the plan, "2 stages: 60/0/4 82/3/4 0/0", for comparing plans.
inline std::string plan_fields(const SamplingPlan& p) {
  return std::to_string(p.stages) + " stages: " + std::to_string(p.n1) + "/" + std::to_string(p.a1) + "/" +
         std::to_string(p.r1) + " " + std::to_string(p.n2) + "/" + std::to_string(p.a2) + "/" +
         std::to_string(p.r2) + " " + std::to_string(p.n3) + "/" + std::to_string(p.a3);
}

// Calls visit with one plan object that is changed in place between calls, so a visitor that keeps
// a plan must copy it.
template <class Visit>
void for_each_family_plan(int stages, int max_sample, int max_accept, const Visit& visit) {
  const int N = max_sample, A = max_accept;
  SamplingPlan p;
  p.stages = static_cast<Count>(stages);
  for (int n1 = 2; n1 <= N; ++n1) {
    p.n1 = static_cast<Count>(n1);
    // With more than one stage, -1 means that no count is accepted at the first stage.
    for (int a1 = stages == 1 ? 0 : -1; a1 <= std::min(A, n1 - 1); ++a1) {
      p.a1 = static_cast<Count>(a1);
      if (stages == 1) {
        p.r1 = static_cast<Count>(a1 + 1);
        visit(p);
        continue;
      }
      if (stages == 2) {
        for (int n2 = 1; n2 <= N; ++n2) {
          p.n2 = static_cast<Count>(n2);
          for (int a2 = a1; a2 <= std::min(A, n1 + n2 - 1); ++a2) {
            p.a2 = static_cast<Count>(a2), p.r2 = static_cast<Count>(a2 + 1);
            // Starting at a1 + 2 leaves at least one count that goes on to the second stage: a1 =
            // 0 and a2 = 2 give r1 = 2 and 3. When a2 equals a1 the loop is empty.
            for (int r1 = a1 + 2; r1 <= a2 + 1; ++r1) {
              p.r1 = static_cast<Count>(r1);
              visit(p);
            }
          }
        }
        continue;
      }
      // Three-stage plans take the same sample size at each stage, so only n1 varies.
      p.n2 = p.n3 = p.n1;
      for (int a3 = 0; a3 <= std::min(A, 3 * n1 - 1); ++a3) {
        p.a3 = static_cast<Count>(a3);
        for (int r2 = a1 + 2; r2 <= a3 + 1; ++r2) {
          p.r2 = static_cast<Count>(r2);
          // The bound r2 - 2 keeps a count open for the third stage: with a1 = 0 and r2 = 3, a2
          // runs over 0 and 1, given large enough limits.
          for (int a2 = a1; a2 <= std::min({A, 2 * n1 - 1, r2 - 2}); ++a2) {
            p.a2 = static_cast<Count>(a2);
            for (int r1 = a1 + 2; r1 <= r2; ++r1) {
              p.r1 = static_cast<Count>(r1);
              visit(p);
            }
          }
        }
      }
    }
  }
}

}  // namespace lotvista::testing
