// The search for plans of least total inspection against a plain exhaustive
// search of whole small families, with every plan judged by the analysis library:
// pruning must never lose the best plan.
#include "design/least_inspection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "analysis/plan_analysis.h"
#include "analysis/rectifying_inspection.h"
#include "analysis/risk_points.h"
#include "design/plan_scorer.h"
#include "tests/support/family_plans.h"
#include "tests/support/plans.h"

namespace lotvista::design {
namespace {

InspectionProblem consumer(double average, double ltpd, int lot, double major = 0, double efficiency = 100) {
  InspectionProblem p;
  p.average = average, p.ltpd = ltpd, p.lot = lot, p.major = major, p.efficiency = efficiency;
  return p;
}

InspectionProblem outgoing(double average, double aoql, int lot, double major = 0) {
  InspectionProblem p;
  p.average = average, p.aoql = aoql, p.lot = lot, p.major = major;
  return p;
}

// The plan as the analysis library judges it, or nothing when it does not hold the limit.
std::optional<InspectedPlan> judged(const InspectionProblem& problem, SamplingPlan plan) {
  plan.efficiency = problem.efficiency / 100;
  const double fraction = problem.major / 100;
  analysis::PlanAnalysis analysis(plan);
  analysis::RectifyingInspection lots(plan, problem.lot);
  if (problem.ltpd && !analysis::meets_consumer(analysis.acceptance(*problem.ltpd, fraction), problem.beta))
    return std::nullopt;
  if (problem.aoql && !lots.aoq_stays_within(*problem.aoql, analysis::HIGHEST_QUALITY, fraction))
    return std::nullopt;
  InspectedPlan judged;
  judged.scored.plan = plan;
  judged.scored.asn_at_aql = analysis.average_sample_number(problem.average, fraction).value_or(plan.n1);
  judged.scored.largest_sample = analysis::largest_sample(plan);
  judged.ati = lots.ati(problem.average, fraction);
  return judged;
}

// Every plan of a family within small limits and the lot, best kept by the same
// order: no pruning, no shortcut.
std::optional<InspectedPlan> exhaustive(int stages, const InspectionProblem& problem,
                                        const DesignLimits& limits) {
  std::optional<InspectedPlan> best;
  const auto consider = [&](const SamplingPlan& plan) {
    if (analysis::largest_sample(plan) > problem.lot) return;
    const std::optional<InspectedPlan> candidate = judged(problem, plan);
    if (candidate && (!best || less_inspection(*candidate, *best, problem.lot))) best = candidate;
  };
  testing::for_each_family_plan(stages, limits.max_sample, limits.max_accept, consider);
  return best;
}

struct SmallCase {
  const char* what;
  InspectionProblem problem;
  DesignLimits limits;
};

// True when the family has a plan.
bool expect_search_equals_exhaustive(int stages, const SmallCase& c) {
  const InspectionResult searched = least_inspection(stages, c.problem, c.limits);
  const std::optional<InspectedPlan> all = exhaustive(stages, c.problem, c.limits);
  EXPECT_EQ(searched.plan.has_value(), all.has_value())
      << c.what << ", " << stages << " stages: " << searched.why;
  if (!all || !searched.plan) return false;
  EXPECT_EQ(testing::plan_fields(searched.plan->scored.plan), testing::plan_fields(all->scored.plan))
      << c.what << ", " << stages << " stages";
  EXPECT_EQ(searched.plan->ati, all->ati) << c.what << ", " << stages << " stages";
  return true;
}

const SmallCase kConsumerCases[] = {
    {"2 % average, LTPD 20 %, lots of 60", consumer(2, 20, 60), {15, 999}},
    {"1 % average, LTPD 15 %, 10 % major, lots of 100", consumer(1, 15, 100, 10), {20, 999}},
    {"3 % average, LTPD 25 % at 90 % efficiency, accept numbers up to 4",
     consumer(3, 25, 50, 0, 90),
     {15, 4}},
    {"5 % average, LTPD 30 %, lots of 20: the lot caps the samples", consumer(5, 30, 20), {15, 999}},
    {"1 % average, LTPD 8 %: nothing fits in 12 units", consumer(1, 8, 200), {12, 999}},
};

const SmallCase kAoqlCases[] = {
    {"2 % average, AOQL 4 %, lots of 50", outgoing(2, 4, 50), {12, 6}},
    {"1 % average, AOQL 3 %, 10 % major, lots of 80", outgoing(1, 3, 80, 10), {12, 6}},
    {"4 % average, AOQL 2 %, lots of 30", outgoing(4, 2, 30), {10, 5}},
};

TEST(LeastInspection, OneStageEqualsExhaustiveSearch) {
  int found = 0;
  for (const SmallCase& c : kConsumerCases) found += expect_search_equals_exhaustive(1, c);
  for (const SmallCase& c : kAoqlCases) found += expect_search_equals_exhaustive(1, c);
  EXPECT_GE(found, 6);
}

TEST(LeastInspection, TwoStagesEqualExhaustiveSearch) {
  int found = 0;
  for (const SmallCase& c : kConsumerCases) found += expect_search_equals_exhaustive(2, c);
  for (SmallCase c : kAoqlCases) {
    c.limits.max_sample = std::min(c.limits.max_sample, 9);
    found += expect_search_equals_exhaustive(2, c);
  }
  EXPECT_GE(found, 6);
}

TEST(LeastInspection, ThreeStagesEqualExhaustiveSearch) {
  int found = 0;
  for (SmallCase c : kConsumerCases) {
    c.limits.max_sample = std::min(c.limits.max_sample, 10);
    found += expect_search_equals_exhaustive(3, c);
  }
  for (SmallCase c : kAoqlCases) {
    c.limits.max_sample = std::min(c.limits.max_sample, 7);
    found += expect_search_equals_exhaustive(3, c);
  }
  EXPECT_GE(found, 5);
}

// The textbook single plan of least inspection: with lots of 1000, a process
// average of 1 % and the consumer's point at 5 % / 10 %, every plan (n, c) that
// meets the consumer's point costs n + (1 - P_a(1 %)) (1000 - n) units a lot; the
// search finds the least of them over the whole dialog's range.
TEST(LeastInspection, OneStageIsTheLeastOfEveryPlanMeetingTheConsumersPoint) {
  const InspectionProblem problem = consumer(1, 5, 1000);
  const InspectionResult found = least_inspection(1, problem);
  ASSERT_TRUE(found.plan.has_value()) << found.why;
  double least = 1e300;
  for (int n = 2; n <= 1000; ++n) {
    for (int c = 0; c < n && c <= 60; ++c) {
      analysis::PlanAnalysis plan(testing::plan_of({n, c, c + 1}));
      if (!analysis::meets_consumer(plan.acceptance(5, 0), 10)) break;
      least = std::min(least, n + (1 - plan.acceptance(1, 0)) * (1000 - n));
    }
  }
  EXPECT_NEAR(found.plan->ati, least, 1e-9);
  EXPECT_TRUE(found.plan->aoql.has_value());
}

}  // namespace
}  // namespace lotvista::design
