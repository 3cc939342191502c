// The search for plans of least total inspection against a plain exhaustive
// search of whole small families, with every plan judged by the analysis library:
// pruning must never lose the best plan.
#include "design/search/least_inspection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/plan_analysis.h"
#include "analysis/rectifying_inspection.h"
#include "analysis/risk_points.h"
#include "design/search/inspection_rules.h"
#include "design/search/plan_scorer.h"
#include "tests/support/family_plans.h"
#include "tests/support/plans.h"
#include "tests/support/reference_lots.h"

namespace lotvista::design {
namespace {

InspectionProblem consumer(double average, double ltpd, int lot, double major = 0, double efficiency = 100) {
  InspectionProblem p;
  p.average = average, p.ltpd = ltpd, p.lot = lot, p.major = major, p.efficiency = efficiency;
  return p;
}

InspectionProblem with_beta(InspectionProblem p, double beta) {
  p.beta = beta;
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

// The order between plans, written out apart from the search's: the ATI at the
// average (equal within 1e-9 of the lot), then the ASN there (within 1e-9), the
// total of the samples, then the fields in order.
bool inspects_less(const InspectedPlan& a, const InspectedPlan& b, int lot) {
  if (std::abs(a.ati - b.ati) > 1e-9 * lot) return a.ati < b.ati;
  if (std::abs(a.scored.asn_at_aql - b.scored.asn_at_aql) > 1e-9)
    return a.scored.asn_at_aql < b.scored.asn_at_aql;
  if (a.scored.largest_sample != b.scored.largest_sample)
    return a.scored.largest_sample < b.scored.largest_sample;
  const SamplingPlan &x = a.scored.plan, &y = b.scored.plan;
  const int xs[] = {x.n1, x.a1, x.r1, x.n2, x.a2, x.r2, x.n3, x.a3};
  const int ys[] = {y.n1, y.a1, y.r1, y.n2, y.a2, y.r2, y.n3, y.a3};
  for (int k = 0; k < 8; ++k)
    if (xs[k] != ys[k]) return xs[k] < ys[k];
  return false;
}

// Every plan of a family within small limits and the lot, best kept by that
// order: no pruning, no shortcut.
std::optional<InspectedPlan> exhaustive(int stages, const InspectionProblem& problem,
                                        const DesignLimits& limits) {
  std::optional<InspectedPlan> best;
  const auto consider = [&](const SamplingPlan& plan) {
    if (analysis::largest_sample(plan) > problem.lot) return;
    const std::optional<InspectedPlan> candidate = judged(problem, plan);
    if (candidate && (!best || inspects_less(*candidate, *best, problem.lot))) best = candidate;
  };
  testing::for_each_family_plan(stages, limits.max_sample, limits.max_accept, consider);
  return best;
}

struct SmallCase {
  std::string what;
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
    {"1 % average, LTPD 60 %, lots of 3: two stages of 2 units and 1", consumer(1, 60, 3), {15, 999}},
    {"1 % average, LTPD 8 %: nothing fits in 12 units", consumer(1, 8, 200), {12, 999}},
    // Each of these holds one rule that no other requirement here holds.
    {"6.12 % average, LTPD 56.23 %, 3 % major, beta 19 %, lots of 579: an r1 past the first sample's units",
     with_beta(consumer(6.12, 56.23, 579, 3), 19),
     {8, 6}},
    {"15.95 % average, LTPD 95 %, 8 % major, beta 2 %, lots of 70: the least n2 of the last a2",
     with_beta(consumer(15.95, 95, 70, 8), 2),
     {6, 6}},
};

const SmallCase kAoqlCases[] = {
    {"2 % average, AOQL 4 %, lots of 50", outgoing(2, 4, 50), {12, 6}},
    {"1 % average, AOQL 3 %, 10 % major, lots of 80", outgoing(1, 3, 80, 10), {12, 6}},
    {"4 % average, AOQL 2 %, lots of 30", outgoing(4, 2, 30), {10, 5}},
};

// The limits of each family for the exhaustive search.
DesignLimits family_limits(int stages, const SmallCase& c) {
  DesignLimits limits = c.limits;
  if (stages == 3) limits.max_sample = std::min(limits.max_sample, c.problem.aoql ? 7 : 10);
  if (stages == 2 && c.problem.aoql) limits.max_sample = std::min(limits.max_sample, 9);
  return limits;
}

// Each case within the family's limits; most have a plan, so the comparison is
// not of two empty answers.
void expect_each_case_equals_exhaustive(int stages) {
  int found = 0;
  const auto compare = [&](const SmallCase& c) {
    found += expect_search_equals_exhaustive(stages, {c.what, c.problem, family_limits(stages, c)});
  };
  std::for_each(std::begin(kConsumerCases), std::end(kConsumerCases), compare);
  std::for_each(std::begin(kAoqlCases), std::end(kAoqlCases), compare);
  EXPECT_GE(found, 5) << stages << " stages";
}

TEST(LeastInspection, OneStageEqualsExhaustiveSearch) { expect_each_case_equals_exhaustive(1); }
TEST(LeastInspection, TwoStagesEqualExhaustiveSearch) { expect_each_case_equals_exhaustive(2); }
TEST(LeastInspection, ThreeStagesEqualExhaustiveSearch) { expect_each_case_equals_exhaustive(3); }

// Requirements drawn at random: the consumer's point and the AOQL, averages of
// 0.1 to 20 %, lots of 20 to 100,000, majors and efficiencies of the whole
// range, small limits for the exhaustive search. Each names its seed.
std::vector<SmallCase> random_requirements(unsigned seed, int count) {
  std::mt19937 random(seed);
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<>(low, high)(random);
  };
  const auto log_uniform = [&](double low, double high) {
    return std::exp(uniform(std::log(low), std::log(high)));
  };
  std::vector<SmallCase> cases;
  for (int k = 0; k < count; ++k) {
    const bool aoql = k % 3 == 2;
    InspectionProblem p;
    p.average = std::round(log_uniform(0.1, aoql ? 8 : 20) * 100) / 100;
    p.lot = static_cast<int>(log_uniform(20, 100000));
    p.major = uniform(0, 1) < 0.5 ? 0 : std::round(uniform(0, 40));
    if (aoql) {
      p.aoql = std::round(p.average * uniform(1.2, 4) * 100) / 100;
    } else {
      p.ltpd = std::round(std::min(95.0, p.average * log_uniform(1.05, 10)) * 100) / 100;
      if (*p.ltpd <= p.average) p.ltpd = p.average + 0.01;
      p.beta = std::round(uniform(1, 20));
      p.efficiency = uniform(0, 1) < 0.5 ? 100 : std::round(uniform(50, 100));
    }
    const DesignLimits limits{std::uniform_int_distribution<>(8, aoql ? 10 : 15)(random),
                              std::uniform_int_distribution<>(2, 6)(random)};
    char what[200];
    std::snprintf(what, sizeof what,
                  "seed %u, requirement %d: average %g %%, %s %g %%, lot %d, %g %% major, %g %% "
                  "efficiency, beta %g, samples up to %d, accept numbers up to %d",
                  seed, k, p.average, aoql ? "AOQL" : "LTPD", aoql ? *p.aoql : *p.ltpd, p.lot, p.major,
                  p.efficiency, p.beta, limits.max_sample, limits.max_accept);
    cases.push_back({what, p, limits});
  }
  return cases;
}

constexpr unsigned kRandomSeed = 2027;
constexpr int kRandomCount = 48;

TEST(LeastInspection, EqualsExhaustiveSearchOverRandomRequirements) {
  int found = 0;
  for (const SmallCase& c : random_requirements(kRandomSeed, kRandomCount))
    for (int stages = 1; stages <= 3; ++stages)
      found += expect_search_equals_exhaustive(stages, {c.what, c.problem, family_limits(stages, c)});
  EXPECT_GE(found, 40) << "seed " << kRandomSeed << ": " << found
                       << " families with a plan to compare, too few";
}

// A lot of 106 at 94.2 % efficiency, average 4.8 % against an LTPD of 18.81 %
// at beta 4.5 %: the best three-stage plan, 28/1/7 28/4/7 28/6 (ATI 41.90),
// has an r1 that a slightly weaker bound on the chance of the second stage
// passes over for r1 = 5 (ATI 41.94). Its accept numbers are all within 7, so
// it is also the best within samples of 28 and accept numbers of 7, where every
// plan can be tried.
TEST(LeastInspection, ThreeStagesInASmallLotEqualExhaustiveSearch) {
  const SmallCase c{"a lot of 106, average 4.8 %, LTPD 18.81 %, beta 4.5 %, 94.2 % efficiency",
                    with_beta(consumer(4.8, 18.81, 106, 0, 94.2), 4.5),
                    {28, 7}};
  ASSERT_TRUE(expect_search_equals_exhaustive(3, c));
  const InspectionResult full = least_inspection(3, c.problem);
  ASSERT_TRUE(full.plan.has_value()) << full.why;
  EXPECT_EQ(testing::plan_fields(full.plan->scored.plan), "3 stages: 28/1/7 28/4/7 28/6");
}

// In lots of 1,648 at an average of 4.93 % against an LTPD of 7.83 %, three
// stages: the best plan, 240/12/35 240/27/44 240/44, ties in ATI with plans of
// larger reject numbers that take the third sample more often. A search that
// stops raising r2 too soon after such a plan (its bound on the ATI of the
// larger r2 a few per cent too low) settles for 240/12/45 240/27/45 240/44,
// which the analysis library ranks after it: the same ATI within the tie, a
// larger ASN.
TEST(LeastInspection, ThreeStagesKeepTheTyingPlanOfLeastAsn) {
  const InspectionProblem problem = consumer(4.93, 7.83, 1648);
  const InspectionResult found = least_inspection(3, problem);
  ASSERT_TRUE(found.plan.has_value()) << found.why;
  EXPECT_EQ(testing::plan_fields(found.plan->scored.plan), "3 stages: 240/12/35 240/27/44 240/44");
  const std::optional<InspectedPlan> best =
      judged(problem, testing::plan_of({240, 12, 35}, {240, 27, 44}, {240, 44}));
  const std::optional<InspectedPlan> later =
      judged(problem, testing::plan_of({240, 12, 45}, {240, 27, 45}, {240, 44}));
  ASSERT_TRUE(best && later) << "both plans meet the consumer's point";
  EXPECT_NEAR(best->ati, later->ati, 1e-9 * problem.lot);
  EXPECT_GT(later->scored.asn_at_aql, best->scored.asn_at_aql + 1e-9);
  EXPECT_TRUE(inspects_less(*best, *later, problem.lot));
}

// Two stages whose best plan a search loses when it leaves out the a2 ahead
// whose ATI at their least n2 it bounds too low: by 10 % in lots of 10,327 at
// 70.5 % efficiency, average 15.33 % against an LTPD of 27.63 % at beta 5 %;
// by 3 % in the two lots of 84,312 and 97,785, where it settles for plans on
// fewer units that inspect more. Each ATI is the analysis library's.
TEST(LeastInspection, TwoStagesKeepTheirBestPlanPastTheA2LeftOut) {
  struct Case {
    InspectionProblem problem;
    SamplingPlan best, later;
    const char* fields;
    double best_ati, later_ati;
  };
  const Case cases[] = {
      {with_beta(consumer(15.33, 27.63, 10327, 0, 70.5), 5), testing::plan_of({135, 18, 40}, {320, 70, 71}),
       testing::plan_of({129, 17, 39}, {326, 70, 71}), "2 stages: 135/18/40 320/70/71 0/0", 188.3966, 188.5601},
      {with_beta(consumer(20, 57.6, 84312), 1), testing::plan_of({23, 7, 19}, {57, 33, 34}),
       testing::plan_of({21, 6, 18}, {54, 31, 32}), "2 stages: 23/7/19 57/33/34 0/0", 27.3653, 27.3726},
      {with_beta(consumer(17.87, 50.96, 97785), 20), testing::plan_of({12, 4, 13}, {58, 28, 29}),
       testing::plan_of({10, 3, 11}, {54, 26, 27}), "2 stages: 12/4/13 58/28/29 0/0", 14.9857, 15.0219},
  };
  for (const Case& c : cases) {
    const InspectionResult found = least_inspection(2, c.problem);
    ASSERT_TRUE(found.plan.has_value()) << found.why;
    EXPECT_EQ(testing::plan_fields(found.plan->scored.plan), c.fields);
    const std::optional<InspectedPlan> best = judged(c.problem, c.best), later = judged(c.problem, c.later);
    ASSERT_TRUE(best && later) << c.fields << ": both plans meet the consumer's point";
    EXPECT_NEAR(best->ati, c.best_ati, 0.00005) << c.fields;
    EXPECT_NEAR(later->ati, c.later_ati, 0.00005) << c.fields;
    EXPECT_NEAR(found.plan->ati, best->ati, 1e-6) << c.fields;
  }
}

// In lots of 5,000 at an average of 1 % against an LTPD of 5 %, two stages:
// the best plan inspects 137.70 units a lot; a search whose far-tail slack is
// too small settles for 138.18.
TEST(LeastInspection, LargeLotKeepsItsKnownBestPlan) {
  const InspectionResult found = least_inspection(2, consumer(1, 5, 5000));
  ASSERT_TRUE(found.plan.has_value()) << found.why;
  EXPECT_EQ(testing::plan_fields(found.plan->scored.plan), "2 stages: 108/2/11 263/10/11 0/0")
      << "the plan of least inspection changed: compare its ATI at 1 % with 137.70 "
         "(analysis::RectifyingInspection)";
  EXPECT_NEAR(found.plan->ati, 137.70, 0.005);
}

struct KnownLargeLot {
  int lot;
  double average, ltpd, aoql;  // ltpd or aoql 0: not that design
  int stages;
  const char* plan;
  double ati;
};
const KnownLargeLot kLargeLots[] = {
    {10000, 1, 5, 0, 1, "1 stages: 234/7/8 0/0/0 0/0", 260.39},
    {10000, 1, 5, 0, 2, "2 stages: 109/2/11 281/11/12 0/0", 140.88},
    {10000, 1, 5, 0, 3, "3 stages: 115/2/11 115/5/11 115/10", 135.96},
    {10000, 0.5, 2, 0, 2, "2 stages: 280/2/12 672/11/12 0/0", 416.69},
    {10000, 1, 0, 2, 1, "1 stages: 157/5/6 0/0/0 0/0", 208.64},
    {10000, 1, 0, 2, 2, "2 stages: 44/1/9 468/12/13 0/0", 84.80},
    {10000, 1, 0, 2, 3, "3 stages: 94/2/9 94/4/9 94/8", 117.12},
    {10000, 0.5, 0, 1, 2, "2 stages: 87/1/9 781/10/11 0/0", 157.13},
    {100000, 1, 5, 0, 2, "2 stages: 109/2/12 386/15/16 0/0", 150.32},
    {100000, 1, 5, 0, 3, "3 stages: 126/2/12 126/6/13 126/12", 156.04},
    {100000, 0.5, 2, 0, 2, "2 stages: 343/3/15 1092/18/19 0/0", 458.66},
    {100000, 1, 0, 2, 2, "2 stages: 42/1/9 833/20/21 0/0", 104.90},
    {100000, 0.5, 0, 1, 3, "3 stages: 229/2/8 229/5/11 229/10", 322.22},
};

// The plans of least inspection in lots of 10,000 and 100,000 that the searches
// give now, which their speed-ups must keep; each ATI is checked here against
// the independent evaluation of rectifying inspection (tests/support/reference_lots.h).
TEST(LeastInspection, LargeLotsKeepTheirPlans) {
  for (const KnownLargeLot& k : kLargeLots) {
    const InspectionProblem p =
        k.ltpd > 0 ? consumer(k.average, k.ltpd, k.lot) : outgoing(k.average, k.aoql, k.lot);
    const std::string what =
        "lot " + std::to_string(k.lot) + ", average " + std::to_string(k.average) + ", " +
        (k.ltpd > 0 ? "LTPD " + std::to_string(k.ltpd) : "AOQL " + std::to_string(k.aoql)) + ", " +
        std::to_string(k.stages) + " stages";
    const InspectionResult found = least_inspection(k.stages, p);
    ASSERT_TRUE(found.plan.has_value()) << what << ": " << found.why;
    EXPECT_EQ(testing::plan_fields(found.plan->scored.plan), k.plan)
        << what << ": the plan of least inspection changed. Its ATI at the average is " << found.plan->ati
        << " against " << k.ati
        << " here: a smaller one (and the limit held, by reference_lots.h) means this "
           "table is to be updated, a larger one that the search lost the better plan";
    const testing::ReferenceLot reference =
        testing::reference_lot(found.plan->scored.plan, k.lot, k.average, 0);
    EXPECT_NEAR(found.plan->ati, reference.ati, 0.005) << what;
    EXPECT_NEAR(k.ati, reference.ati, 0.005) << what;
  }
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

// Each rule's name, in the order of InspectionRule.
const char* const kInspectionRuleNames[] = {
    "first_sample_past_ati",   "acceptance_bound_ati",    "least_accept_fails_limit",
    "smaller_accept_past_ati", "first_stage_fails_limit", "second_sizes_out",
    "far_tail_ends_r1",        "reject_past_units",       "least_second_sample_rises",
    "second_chance_past_ati",  "rejected_first_past_ati", "fast_ati_at_least_n2",
    "limit_fails_at_cap",      "limit_past_ati",          "aoq_grid_point_settled",
    "most_after_first_ati",    "third_units_past_ati",    "third_stage_ratio_bound",
    "largest_a3_past_ati",     "least_a3_fails_limit",    "near_plan_by_fast_ati",
    "count_rules_past_ati",    "later_r2_rank_after"};
static_assert(std::size(kInspectionRuleNames) == static_cast<std::size_t>(InspectionRule::count));

// Every rule prunes somewhere among the requirements of the tests above, so
// each is held by the comparisons that would fail were it unsound.
TEST(LeastInspection, EveryRulePrunesOverTheSuitesRequirements) {
  InspectionRuleCounts counts{};
  std::vector<SmallCase> cases = random_requirements(kRandomSeed, kRandomCount);
  for (const SmallCase& c : kConsumerCases) cases.push_back(c);
  for (const SmallCase& c : kAoqlCases) cases.push_back(c);
  for (int stages = 1; stages <= 3; ++stages)
    for (const SmallCase& c : cases)
      least_inspection_counted(stages, c.problem, family_limits(stages, c), &counts);
  least_inspection_counted(2, consumer(1, 5, 5000), {}, &counts);
  for (const KnownLargeLot& k : kLargeLots) {
    const InspectionProblem p =
        k.ltpd > 0 ? consumer(k.average, k.ltpd, k.lot) : outgoing(k.average, k.aoql, k.lot);
    least_inspection_counted(k.stages, p, {}, &counts);
  }
  for (std::size_t k = 0; k < counts.size(); ++k)
    EXPECT_GT(counts[k], 0) << kInspectionRuleNames[k] << " never pruned";
}

}  // namespace
}  // namespace lotvista::design
