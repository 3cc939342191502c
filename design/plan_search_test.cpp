// The plan search against known binomial designs, and against a plain exhaustive
// search of whole small families: pruning must never lose the best plan.
#include "design/plan_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "analysis/plan_analysis.h"
#include "analysis/risk_points.h"
#include "design/plan_scorer.h"

namespace lotvista::design {
namespace {

// Also decides equality in expect_search_equals_exhaustive: the fields printed here are the ones
// on which two plans must agree.
std::string text(const SamplingPlan& p) {
  return std::to_string(p.stages) + " stages: " + std::to_string(p.n1) + "/" + std::to_string(p.a1) + "/" +
         std::to_string(p.r1) + " " + std::to_string(p.n2) + "/" + std::to_string(p.a2) + "/" + std::to_string(p.r2) +
         " " + std::to_string(p.n3) + "/" + std::to_string(p.a3);
}

// All four values are percentages, so a major of 10 becomes the fraction 0.1 in expect_meets_both.
// The risks, the lot and equal_stages keep their defaults unless with or in_lots_of sets them.
DesignProblem problem(double aql, double ltpd, double major = 0.0, double efficiency = 100.0) {
  DesignProblem p;
  p.aql = aql;
  p.ltpd = ltpd;
  p.major = major;
  p.efficiency = efficiency;
  return p;
}

// The engine, through the analysis library, confirms both points.
void expect_meets_both(const DesignProblem& problem, const DesignedPlan& found) {
  analysis::PlanAnalysis plan(found.plan);
  const double fraction = problem.major / 100;
  EXPECT_TRUE(analysis::meets_producer(plan.acceptance(problem.aql, fraction), problem.alpha)) << text(found.plan);
  EXPECT_TRUE(analysis::meets_consumer(plan.acceptance(problem.ltpd, fraction), problem.beta)) << text(found.plan);
  // Compared without a tolerance: the figures stored with the plan must equal the analysis
  // library's to the last bit.
  EXPECT_EQ(found.acceptance_at_aql, plan.acceptance(problem.aql, fraction));
  EXPECT_EQ(found.acceptance_at_ltpd, plan.acceptance(problem.ltpd, fraction));
}

TEST(PlanSearch, OneStageEqualsTheKnownSmallestBinomialPlans) {
  const struct {
    double aql, ltpd;
    int n1, a1;
  } known[] = {{1.0, 5.0, 132, 3}, {0.5, 3.0, 221, 3}, {2.0, 8.0, 98, 4}};
  for (const auto& k : known) {
    const DesignProblem p = problem(k.aql, k.ltpd);
    const FamilyResult result = search_family(1, p);
    ASSERT_TRUE(result.plan.has_value()) << k.aql << " " << k.ltpd << ": " << result.why;
    EXPECT_EQ(result.plan->plan.n1, k.n1) << k.aql << " " << k.ltpd;
    EXPECT_EQ(result.plan->plan.a1, k.a1) << k.aql << " " << k.ltpd;
    // One stage must always decide, so no count may lie between the numbers: with a1 = 3, a fourth
    // nonconforming unit rejects.
    EXPECT_EQ(result.plan->plan.r1, k.a1 + 1);
    expect_meets_both(p, *result.plan);
  }
}

// Every plan of a family within small limits, judged by the same scorer, best
// kept by the same order: no pruning, no shortcut.
std::optional<DesignedPlan> exhaustive(int stages, const DesignProblem& problem, const DesignLimits& limits) {
  PlanScorer scorer(problem, limits);
  std::optional<DesignedPlan> best;
  const auto consider = [&](const SamplingPlan& plan) {
    // A plan whose largest sample equals the lot is still allowed.
    if (problem.lot && analysis::largest_sample(plan) > *problem.lot) return;
    if (!scorer.meets_producer(scorer.acceptance(scorer.at_aql(), plan))) return;
    if (!scorer.meets_consumer(scorer.acceptance(scorer.at_ltpd(), plan))) return;
    const DesignedPlan scored = scorer.score(plan);
    // A plan that is not better leaves the earlier one in place, so the loop order would show
    // wherever better_plan does not separate two plans.
    if (!best || better_plan(scored, *best)) best = scored;
  };
  const int N = limits.max_sample, A = limits.max_accept;
  SamplingPlan p;
  p.stages = static_cast<Count>(stages);
  for (int n1 = 2; n1 <= N; ++n1) {
    p.n1 = static_cast<Count>(n1);
    // An accept number of -1 means the first stage cannot accept, as no count is below 0. A single
    // stage has no later chance, so it starts at 0. The upper end is n1 - 1, because no count
    // among n1 units can exceed n1.
    for (int a1 = stages == 1 ? 0 : -1; a1 <= std::min(A, n1 - 1); ++a1) {
      p.a1 = static_cast<Count>(a1);
      if (stages == 1) {
        p.r1 = static_cast<Count>(a1 + 1);
        consider(p);
        continue;
      }
      if (stages == 2) {
        for (int n2 = 1; n2 <= N; ++n2) {
          if (problem.equal_stages && n2 != n1) continue;
          p.n2 = static_cast<Count>(n2);
          for (int a2 = a1; a2 <= std::min(A, n1 + n2 - 1); ++a2) {
            p.a2 = static_cast<Count>(a2), p.r2 = static_cast<Count>(a2 + 1);
            // Starting at a1 + 2 leaves at least one count that goes on to stage 2; ending at a2 +
            // 1 keeps r1 no larger than r2. With a1 = 0 and a2 = 2, r1 is 2 or 3. With a2 = a1 the
            // range is empty and no plan is tried.
            for (int r1 = a1 + 2; r1 <= a2 + 1; ++r1) {
              p.r1 = static_cast<Count>(r1);
              consider(p);
            }
          }
        }
        continue;
      }
      // Three-stage plans have equal samples whatever equal_stages says, so n1 alone sets all
      // three and the loops below run over the decision numbers.
      p.n2 = p.n3 = p.n1;
      for (int a3 = 0; a3 <= std::min(A, 3 * n1 - 1); ++a3) {
        p.a3 = static_cast<Count>(a3);
        // Choosing a3 and r2 first bounds the rest: r2 is at most a3 + 1, a2 at most r2 - 2 so
        // that some count reaches stage 3, and r1 at most r2. With a1 = 0 and a3 = 2, r2 = 2
        // allows one plan (a2 = 0, r1 = 2) and r2 = 3 allows four (a2 of 0 or 1, r1 of 2 or 3),
        // given enough units and accept numbers.
        for (int r2 = a1 + 2; r2 <= a3 + 1; ++r2) {
          p.r2 = static_cast<Count>(r2);
          for (int a2 = a1; a2 <= std::min({A, 2 * n1 - 1, r2 - 2}); ++a2) {
            p.a2 = static_cast<Count>(a2);
            for (int r1 = a1 + 2; r1 <= r2; ++r1) {
              p.r1 = static_cast<Count>(r1);
              consider(p);
            }
          }
        }
      }
    }
  }
  return best;
}

struct SmallCase {
  const char* what;
  DesignProblem problem;
  DesignLimits limits;
};

// True when the family has a plan.
bool expect_search_equals_exhaustive(int stages, const SmallCase& c) {
  const FamilyResult searched = search_family(stages, c.problem, c.limits);
  const std::optional<DesignedPlan> all = exhaustive(stages, c.problem, c.limits);
  EXPECT_EQ(searched.plan.has_value(), all.has_value()) << c.what << ", " << stages << " stages: " << searched.why;
  // Two empty answers agree, yet return false so that the tests do not count them as found. This
  // also stops before a missing plan is read when only one side has one.
  if (!all || !searched.plan) return false;
  EXPECT_EQ(text(searched.plan->plan), text(all->plan)) << c.what << ", " << stages << " stages";
  expect_meets_both(c.problem, *searched.plan);
  return true;
}

DesignProblem with(DesignProblem p, double alpha, double beta, bool equal = false) {
  p.alpha = alpha, p.beta = beta, p.equal_stages = equal;
  return p;
}

DesignProblem in_lots_of(DesignProblem p, int lot) {
  p.lot = lot;
  return p;
}

// The limits are the largest sample of a stage and the largest accept number. With 40 units a
// stage even three stages draw at most 120, so 999 never binds and the units drawn bound the
// accept numbers; the case with a limit of 3 is where that limit matters.
const SmallCase kSmallCases[] = {
    {"10 % / 40 %", problem(10, 40), {40, 999}},
    {"2 % / 30 %, 10 % major", problem(2, 30, 10), {40, 999}},
    {"5 % / 30 %, 10 % major: no sample passes the AQL often enough", problem(5, 30, 10), {40, 999}},
    {"8 % / 35 % at 80 % efficiency, loose risks", with(problem(8, 35, 0, 80), 10, 20), {40, 999}},
    {"15 % / 45 %, equal stages", with(problem(15, 45), 5, 10, true), {40, 999}},
    {"4 % / 30 %, accept numbers up to 3", problem(4, 30), {40, 3}},
    {"1 % / 40 %, 50 % major, samples up to 25", problem(1, 40, 50), {25, 999}},
    {"2 % / 10 %: nothing fits in 20 units", problem(2, 10), {20, 999}},
    {"10 % / 40 %, lots of 36: the lot caps the samples", in_lots_of(problem(10, 40), 36), {40, 999}},
};

// Most cases have a plan in each family, so the comparison is not of two empty answers.
TEST(PlanSearch, OneStageEqualsExhaustiveSearch) {
  // Each true adds one, so this counts the cases in which both searches found a plan.
  int found = 0;
  for (const SmallCase& c : kSmallCases) found += expect_search_equals_exhaustive(1, c);
  EXPECT_GE(found, 5);
}

TEST(PlanSearch, TwoStagesEqualExhaustiveSearch) {
  int found = 0;
  for (const SmallCase& c : kSmallCases) found += expect_search_equals_exhaustive(2, c);
  EXPECT_GE(found, 5);
}

TEST(PlanSearch, ThreeStagesEqualExhaustiveSearch) {
  int found = 0;
  // Taken by value, as the limit is changed below and the shared table is const.
  for (SmallCase c : kSmallCases) {
    // The exhaustive search nests five loops for three stages, and their ranges grow with n1. At
    // 12 units a stage a plan draws at most 36.
    c.limits.max_sample = std::min(c.limits.max_sample, 12);
    found += expect_search_equals_exhaustive(3, c);
  }
  EXPECT_GE(found, 5);
}

}  // namespace
}  // namespace lotvista::design
