#include "design/search/third_stage_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "design/search/plan_scorer.h"
#include "engine/stage_sums.h"
#include "engine/unit_probabilities.h"

namespace lotvista::design {
namespace {

// The fast sums over the paths to the third stage stay within the sum error the
// search allows them of the engine's, also with a3 far above every count the
// third sample is likely to show (where they stop at a count past which the terms
// are negligible), with and without majors.
TEST(ThirdStagePaths, AcceptanceIsTheEnginesWithinTheFastSumError) {
  const std::vector<double> ln = ln_of_integers_up_to(3000);
  struct Case {
    int n;
    double major, minor;
    int a1, r1, a2, r2;
  };
  const Case cases[] = {{50, 0.0, 1.5, 0, 3, 2, 5},
                        {1500, 0.0, 1.5, 15, 40, 34, 53},
                        {1500, 0.1, 1.0, 10, 25, 30, 45},
                        {400, 0.0, 20.0, 70, 95, 160, 190},
                        {3000, 0.0, 0.2, -1, 6, 8, 14}};
  for (const Case& c : cases) {
    const ShareUnits share = units_of_share(c.major, c.minor, 1.0);
    SampleTerms terms(c.n, ln), engine_terms(c.n, ln);
    terms.start_evaluation(share.units);
    engine_terms.start_evaluation(share.units);
    ThirdStagePaths paths(terms, c.a1, c.a1 + 2, 2 * c.n);
    for (int r1 = c.a1 + 3; r1 <= c.r1; ++r1) paths.widen();
    SamplingPlan p;
    p.stages = 3;
    p.n1 = p.n2 = p.n3 = static_cast<Count>(c.n);
    p.a1 = static_cast<Count>(c.a1), p.r1 = static_cast<Count>(c.r1);
    p.a2 = static_cast<Count>(c.a2), p.r2 = static_cast<Count>(c.r2);
    const double by_two = paths.accepted_by_stage_two(c.a2);
    for (const int a3 : {c.r2 - 1, c.r2 + 5, c.r2 + 60, std::min(999, 3 * c.n - 1)}) {
      p.a3 = static_cast<Count>(a3);
      const double engine = three_stage_sum(p, engine_terms, engine_terms, engine_terms);
      EXPECT_NEAR(paths.acceptance(by_two, c.a2, c.r2, a3), engine, PlanScorer::FAST_SUM_ERROR)
          << c.n << " " << c.minor << " a3 " << a3;
    }
  }
}

}  // namespace
}  // namespace lotvista::design
