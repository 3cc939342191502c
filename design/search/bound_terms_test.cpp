#include "design/search/bound_terms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/sample_terms.h"

namespace lotvista::design {
namespace {

UnitProbabilities minors_only(double percentage) { return units_of_share(0.0, percentage, 1.0).units; }

// The bound's sums stay within the relative error their header states of the
// engine's, on the largest samples the search asks for and at qualities where
// the terms span hundreds of orders of magnitude or underflow.
TEST(BoundTerms, SumsAreWithinTheirStatedErrorOfTheEngines) {
  const std::vector<double> ln = ln_of_integers_up_to(10000);
  for (const double p : {30.0, 0.2, 97.0, 1e-7}) {
    const UnitProbabilities u = minors_only(p);
    BoundTerms bound(u, ln);
    for (const int n : {10000, 4999, 2, 1}) {
      SampleTerms engine(n, ln);
      engine.start_evaluation(u);
      const double* fast = bound.at_most_through(n, n);
      double worst = 0.0;
      for (int k = 0; k <= n; ++k) {
        const double exact = engine.at_most(k);
        worst = std::max(worst, std::fabs(fast[k] - exact) / std::max(exact, 1e-300));
      }
      EXPECT_LE(worst, 2e-8) << "p " << p << " n " << n;
    }
  }
}

}  // namespace
}  // namespace lotvista::design
