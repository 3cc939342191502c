// The plan search against known binomial designs, and against a plain exhaustive
// search of whole small families: pruning must never lose the best plan.
#include "design/search/plan_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "analysis/plan_analysis.h"
#include "analysis/risk_points.h"
#include "design/search/asn_rules.h"
#include "design/search/plan_scorer.h"
#include "tests/support/family_plans.h"
#include "tests/support/plan_order.h"
#include "tests/support/problem_plans.h"

namespace lotvista::design {
namespace {

// What is not set here keeps the defaults of DesignProblem: risks of 5 and 10 percent, no lot, n2
// free, a stream of lots.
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
  EXPECT_TRUE(analysis::meets_producer(plan.acceptance(problem.aql, fraction), problem.alpha)) << testing::plan_fields(found.plan);
  EXPECT_TRUE(analysis::meets_consumer(plan.acceptance(problem.ltpd, fraction), problem.beta)) << testing::plan_fields(found.plan);
  // Compared as exact doubles, with no tolerance: the scorer must reproduce the engine's sum bit
  // for bit, so a reordered summation in the search's reported figures fails here even when the
  // plan is right.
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
    // ASSERT leaves the test at once, so the lines below dereference a plan that exists.
    ASSERT_TRUE(result.plan.has_value()) << k.aql << " " << k.ltpd << ": " << result.why;
    EXPECT_EQ(result.plan->plan.n1, k.n1) << k.aql << " " << k.ltpd;
    EXPECT_EQ(result.plan->plan.a1, k.a1) << k.aql << " " << k.ltpd;
    EXPECT_EQ(result.plan->plan.r1, k.a1 + 1);
    expect_meets_both(p, *result.plan);
  }
}

using testing::RankedPlan;

// Every plan of the family judged by the analysis library (the console
// program's acceptance, the chart's ASN), which shares no code with the
// search's scorer.
std::optional<RankedPlan> exhaustive_by_analysis(int stages, const DesignProblem& p, const DesignLimits& limits) {
  std::optional<RankedPlan> best;
  const double fraction = p.major / 100;
  testing::for_each_problem_plan(stages, p, limits, [&](const SamplingPlan& plan) {
    analysis::PlanAnalysis a(plan);
    // The acceptances are tested before the averages are asked for, so the sample numbers are
    // worked out just for plans that meet both points.
    if (!analysis::meets_producer(a.acceptance(p.aql, fraction), p.alpha)) return;
    if (!analysis::meets_consumer(a.acceptance(p.ltpd, fraction), p.beta)) return;
    const RankedPlan r{plan, a.average_sample_number(p.aql, fraction).value_or(0),
                   a.average_sample_number(p.ltpd, fraction).value_or(0), analysis::largest_sample(plan)};
    // A plan replaces the best one only when it ranks before it, so the result does not rest on
    // the order in which the plans are visited as long as the ranking separates them.
    if (!best || testing::ranks_before(r, *best)) best = r;
  });
  return best;
}

// One requirement with the limits that keep its exhaustive search small; the text goes into the
// failure messages, so it should tell which case failed.
struct SmallCase {
  std::string what;
  DesignProblem problem;
  DesignLimits limits;
};

// Every plan of the family that meets both points by the engine's sums over
// the scorer's terms (far faster for these larger families), ranked by the
// analysis library's ASN and the order written apart.
std::optional<RankedPlan> exhaustive_ranked_by_analysis(int stages, const DesignProblem& p, const DesignLimits& limits) {
  // One scorer serves the whole enumeration, so the terms of a sample size are built once and
  // reused by the plans that share it.
  PlanScorer scorer(p, limits);
  std::optional<RankedPlan> best;
  const double fraction = p.major / 100;
  testing::for_each_family_plan(stages, limits.max_sample, limits.max_accept, [&](SamplingPlan plan) {
    // The enumeration is given only the two limits, so the lot and the equal stages have to be
    // filtered here; without these lines it would rank plans the search is not allowed to return.
    if (p.lot && analysis::largest_sample(plan) > *p.lot) return;
    if (p.equal_stages && stages == 2 && plan.n2 != plan.n1) return;
    // A plan that fails the producer's point is dropped before its sum at the LTPD is formed.
    if (!scorer.meets_producer(scorer.acceptance(scorer.at_aql(), plan))) return;
    if (!scorer.meets_consumer(scorer.acceptance(scorer.at_ltpd(), plan))) return;
    // The plan is a copy taken by value, so it can be changed. Percent becomes a fraction, 80 to
    // 0.8, before PlanAnalysis is built from the plan; otherwise its sample numbers would not be
    // those of the requirement's efficiency.
    plan.efficiency = p.efficiency / 100;
    analysis::PlanAnalysis a(plan);
    const RankedPlan r{plan, a.average_sample_number(p.aql, fraction).value_or(0),
                       a.average_sample_number(p.ltpd, fraction).value_or(0), analysis::largest_sample(plan)};
    if (!best || testing::ranks_before(r, *best)) best = r;
  });
  return best;
}

// True when the family has a plan.
bool expect_search_equals_exhaustive(int stages, const SmallCase& c) {
  const FamilyResult searched = search_family(stages, c.problem, c.limits);
  const std::optional<RankedPlan> all = exhaustive_ranked_by_analysis(stages, c.problem, c.limits);
  EXPECT_EQ(searched.plan.has_value(), all.has_value()) << c.what << ", " << stages << " stages: " << searched.why;
  // False covers two outcomes: neither side has a plan, which is agreement, or just one has, which
  // the expectation above has already recorded as a failure. It also keeps the dereferences below
  // from an empty optional.
  if (!all || !searched.plan) return false;
  EXPECT_EQ(testing::plan_fields(searched.plan->plan), testing::plan_fields(all->plan)) << c.what << ", " << stages << " stages";
  expect_meets_both(c.problem, *searched.plan);
  return true;
}

// Takes the requirement by value and returns the changed copy, so calls can be nested inside the
// table's initializers.
DesignProblem with(DesignProblem p, double alpha, double beta, bool equal = false) {
  p.alpha = alpha, p.beta = beta, p.equal_stages = equal;
  return p;
}

DesignProblem in_lots_of(DesignProblem p, int lot) {
  p.lot = lot;
  return p;
}

// The last pair of each row is the largest sample and the largest accept number. With samples of
// 40, three stages hold 120 units, so an accept limit of 999 does not bind, while a limit of 3
// does. Rows are also run with three stages, where samples are cut to 12.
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
    {"1 % / 60 %, lots of 3: two stages of 2 units and 1", in_lots_of(problem(1, 60), 3), {40, 999}},
    {"10 % / 61.33 %, 10 % major: a plan of the far tail of the first count", problem(10, 61.33, 10), {40, 999}},
    // Each of these holds one rule that no other requirement here holds.
    {"32.9 % / 95 %, alpha 9: the first stage's acceptance at the LTPD ends the a1 loop only past beta",
     with(problem(32.9, 95), 9, 10), {12, 4}},
    {"30.4 % / 95 %, alpha 7, beta 6, lots of 191: an r1 past the units of three stages' first",
     in_lots_of(with(problem(30.4, 95), 7, 6), 191), {13, 8}},
    {"3.08 % / 19.83 % at 56 % efficiency, alpha 13, beta 15: the least a2 at the largest n2",
     with(problem(3.08, 19.83, 0, 56), 13, 15), {20, 2}},
    {"11.18 % / 73.97 %, alpha 12, beta 6: the least a2 that passes", with(problem(11.18, 73.97), 12, 6), {12, 6}},
    {"14.54 % / 62.76 %, alpha 2, beta 14: the first stage's least acceptance at the AQL",
     with(problem(14.54, 62.76), 2, 14), {10, 8}},
    {"6.37 % / 37.36 %, alpha 2, equal stages, accept numbers up to 3: what two stages of 8 accept in all",
     with(problem(6.37, 37.36), 2, 10, true), {19, 3}},
};

// Most cases have a plan in each family, so the comparison is not of two empty answers.
TEST(PlanSearch, OneStageEqualsExhaustiveSearch) {
  // Each true adds one, so this counts the cases where both sides found a plan.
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
  // The case is copied, not referenced, because the next line narrows its limits.
  for (SmallCase c : kSmallCases) {
    // Exhaustive work grows steeply with the sample size when there are three stages. The minimum
    // keeps a smaller limit as it is: 40 becomes 12, 10 stays 10.
    c.limits.max_sample = std::min(c.limits.max_sample, 12);
    found += expect_search_equals_exhaustive(3, c);
  }
  EXPECT_GE(found, 5);
}

// Requirements drawn at random over the space the program takes: AQL 0.1 to
// 40 %, LTPD from just above it to ten times it, majors, efficiencies of 50 to
// 100 %, risks of 1 to 20 %, some lots of 20 to 100,000 units, equal stages; and
// small limits for the exhaustive search. Each names its seed.
std::vector<SmallCase> random_requirements(unsigned seed, int count) {
  // One generator feeds the whole list, so an added, removed or reordered draw changes every
  // requirement after it. The seed repeats the list with the same standard library; the
  // distributions may give other values in another one.
  std::mt19937 random(seed);
  const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<>(low, high)(random); };
  std::vector<SmallCase> cases;
  for (int k = 0; k < count; ++k) {
    DesignProblem p;
    // Drawn evenly on a logarithmic scale, so small percentages are as well covered as large ones:
    // a draw at the middle of the range gives the square root of 0.1 times 40, which is 2 percent.
    // The result is rounded to hundredths.
    p.aql = std::round(std::exp(uniform(std::log(0.1), std::log(40))) * 100) / 100;
    // The LTPD is the AQL times a factor from 1.05 to 10, also drawn on a logarithmic scale, and
    // capped at 95: an AQL of 40 times 10 would be 400.
    p.ltpd = std::round(std::min(95.0, p.aql * std::exp(uniform(std::log(1.05), std::log(10)))) * 100) / 100;
    // Rounding can bring the two together at the bottom of the range, where 0.1 times 1.05 is
    // 0.105, on the edge between 0.10 and 0.11. check_design_problem throws unless the AQL is
    // below the LTPD.
    if (p.ltpd <= p.aql) p.ltpd = p.aql + 0.01;
    // About half the requirements have no majors. The second draw is made only in the other half,
    // so requirements use different numbers of draws.
    p.major = uniform(0, 1) < 0.5 ? 0 : std::round(uniform(0, 60));
    p.efficiency = uniform(0, 1) < 0.5 ? 100 : std::round(uniform(50, 100));
    // The comma operator fixes the order: alpha is drawn before beta.
    p.alpha = std::round(uniform(1, 20)), p.beta = std::round(uniform(1, 20));
    p.equal_stages = uniform(0, 1) < 0.15;
    if (uniform(0, 1) < 0.3) p.lot = static_cast<int>(std::exp(uniform(std::log(20), std::log(100000))));
    // Braces evaluate their elements from left to right, so the sample limit is drawn before the
    // accept limit; function arguments would leave that order open.
    const DesignLimits limits{std::uniform_int_distribution<>(12, 30)(random),
                              std::uniform_int_distribution<>(2, 8)(random)};
    char what[220];
    std::snprintf(what, sizeof what,
                  "seed %u, requirement %d: %g %% / %g %%, %g %% major, %g %% efficiency, alpha %g, beta %g%s, "
                  "lot %d, samples up to %d, accept numbers up to %d",
                  seed, k, p.aql, p.ltpd, p.major, p.efficiency, p.alpha, p.beta, p.equal_stages ? ", equal" : "",
                  p.lot.value_or(0), limits.max_sample, limits.max_accept);
    cases.push_back({what, p, limits});
  }
  return cases;
}

// Shared with the test that counts the rules' prunings, so the rules are counted over the same
// requirements that are compared with the exhaustive search.
constexpr unsigned kRandomSeed = 27;
constexpr int kRandomCount = 120;

// The three-stage families are searched within 12 units a stage.
DesignLimits family_limits(int stages, DesignLimits limits) {
  if (stages == 3) limits.max_sample = std::min(limits.max_sample, 12);
  return limits;
}

void expect_random_requirements_equal_exhaustive(int stages) {
  int found = 0;
  for (const SmallCase& c : random_requirements(kRandomSeed, kRandomCount)) {
    const DesignLimits family = family_limits(stages, c.limits);
    const FamilyResult searched = search_family(stages, c.problem, family);
    const std::optional<RankedPlan> all = exhaustive_by_analysis(stages, c.problem, family);
    // A disagreement about whether a plan exists ends the function here, so below this line a plan
    // in one result means a plan in the other.
    ASSERT_EQ(searched.plan.has_value(), all.has_value()) << c.what << ", " << stages << " stages: " << searched.why;
    if (!all) continue;
    ++found;
    EXPECT_EQ(testing::plan_fields(searched.plan->plan), testing::plan_fields(all->plan))
        << c.what << ", " << stages << " stages";
  }
  // Guards against a list in which nearly every family is empty and the comparisons prove little:
  // at least 10 of the 120 requirements must have given a plan.
  EXPECT_GE(found, 10) << "seed " << kRandomSeed << ", " << stages << " stages: " << found
                       << " families with a plan to compare, too few";
}

TEST(PlanSearch, OneStageEqualsAnExhaustiveSearchOverRandomRequirements) {
  expect_random_requirements_equal_exhaustive(1);
}
TEST(PlanSearch, TwoStagesEqualAnExhaustiveSearchOverRandomRequirements) {
  expect_random_requirements_equal_exhaustive(2);
}
TEST(PlanSearch, ThreeStagesEqualAnExhaustiveSearchOverRandomRequirements) {
  expect_random_requirements_equal_exhaustive(3);
}

// Tighter requirements than a lesson's, where the bounds and shortcuts of the
// search decide almost every candidate: the plans are those the search found
// before its likelihood-ratio bounds and fast sums (which took up to 75 s for
// some of these).
struct TightCase {
  // There are no limits in a case, so these searches run with the defaults of DesignLimits, far
  // past what could be enumerated.
  DesignProblem problem;
  int stages;
  int n1, a1, r1, n2, a2, r2, n3, a3;  // n1 = 0: no plan
};
// The first row reads: take 248 units, accept at 0 nonconforming, reject at 2 or more, and at
// exactly 1 take 410 more and accept when the total is at most 2. Two-stage rows end in zeros for
// n3 and a3.
const TightCase kTightCases[] = {
    {problem(0.1, 1), 2, 248, 0, 2, 410, 2, 3, 0, 0},
    {problem(0.1, 1), 3, 251, 0, 2, 251, 1, 3, 251, 2},
    {problem(1, 2), 2, 564, 6, 13, 872, 20, 21, 0, 0},
    {problem(1, 2), 3, 505, 5, 12, 505, 12, 18, 505, 21},
    {problem(10, 15, 0, 80), 2, 222, 19, 30, 332, 54, 55, 0, 0},
    {problem(10, 15, 0, 80), 3, 188, 15, 25, 188, 34, 45, 188, 55},
    {problem(20, 25), 2, 277, 58, 76, 413, 154, 155, 0, 0},
    {problem(20, 25), 3, 236, 48, 66, 236, 101, 114, 236, 158},
    {problem(0.5, 1), 2, 1136, 6, 13, 1729, 20, 21, 0, 0},
    {problem(0.5, 1), 3, 1013, 5, 13, 1013, 12, 18, 1013, 21},
    {problem(0.05, 0.2), 2, 2218, 1, 4, 2812, 5, 6, 0, 0},
    {problem(0.05, 0.2), 3, 2104, 1, 4, 2104, 3, 6, 2104, 6},
    {problem(1, 1.5), 2, 1955, 21, 32, 2975, 60, 61, 0, 0},
    {problem(1, 1.5), 3, 1678, 17, 29, 1678, 38, 48, 1678, 61},
    {problem(5, 10, 10, 90), 2, 0, 0, 0, 0, 0, 0, 0, 0},
    {problem(5, 10, 10, 90), 3, 0, 0, 0, 0, 0, 0, 0, 0},
    // In the far tail of the first count at 86 % efficiency: a search whose
    // slack there is halved settles for 2574/72/104 2574/149/174 2574/235.
    {with(problem(3.06, 3.94, 0, 86), 1, 9), 3, 2638, 74, 110, 2638, 155, 180, 2638, 240},
};

TEST(PlanSearch, TightRequirementsKeepTheirKnownBestPlans) {
  for (const TightCase& k : kTightCases) {
    const std::string what = std::to_string(k.problem.aql) + " / " + std::to_string(k.problem.ltpd) + ", " +
                             std::to_string(k.stages) + " stages";
    const FamilyResult result = search_family(k.stages, k.problem);
    // A row with n1 = 0 expects no plan, and finding one there is a failure too.
    ASSERT_EQ(result.plan.has_value(), k.n1 > 0) << what << ": " << result.why;
    if (!result.plan) continue;
    const SamplingPlan& p = result.plan->plan;
    // With two stages the third stage is read as zeros, whatever the plan holds there, to match
    // the table's rows.
    const int found[] = {p.n1, p.a1, p.r1, p.n2, p.a2, p.r2, k.stages == 3 ? p.n3 : 0, k.stages == 3 ? p.a3 : 0};
    const int expected[] = {k.n1, k.a1, k.r1, k.n2, k.a2, k.r2, k.n3, k.a3};
    EXPECT_TRUE(std::equal(std::begin(found), std::end(found), std::begin(expected)))
        << what << ": the best plan changed to " << testing::plan_fields(p) << ", ASN " << result.plan->asn_at_aql
        << " at the AQL. If the table's plan has a smaller ASN there and meets both points (lotvista-chart shows "
           "both), the search lost it; if the new one is smaller, the table is to be updated";
    expect_meets_both(k.problem, *result.plan);
  }
}

// Each rule's name, in the order of AsnRule.
const char* const kAsnRuleNames[] = {
    "fewest_units", "majors_cap_first_sample", "accept_limit_caps_first_sample", "count_rules_rule_out_n",
    "first_sample_past_asn",
    "one_stage_least_a1",
    "first_accepts_too_many", "first_passes_too_few", "equal_stages_pass_too_few", "second_chance_past_asn",
    "first_rejects_too_many", "reject_past_units", "far_tail_ends_r1", "second_sample_cap", "second_majors_cap",
    "consumer_fails_at_cap", "second_bound_ends_r1", "second_bound_at_cap", "second_bound_least_n2",
    "second_sample_range_empty", "consumer_fails_at_producer_cap", "a2_range_fails_aql", "first_passing_a2_best",
    "later_stages_pass_too_few", "later_stages_bound",
    "later_stages_bound_ends_r1", "third_consumer_fails", "third_chance_too_small", "third_stage_accept_limit",
    "least_r2_for_aql",
    "third_chance_past_asn", "a2_skip_without_majors", "third_stage_bound", "consumer_fails_beyond_r2",
    "first_passing_r2_best"};
// Stops the build when a rule is added without a name or the reverse. It compares only the counts,
// so two names in the wrong order would pass and label a failure wrongly.
static_assert(std::size(kAsnRuleNames) == static_cast<std::size_t>(AsnRule::count));

// Every rule prunes somewhere among the requirements of the tests above, so
// each is held by the comparisons that would fail were it unsound.
TEST(PlanSearch, EveryRulePrunesOverTheSuitesRequirements) {
  // Zeroed once and then added to by each search below, so a rule needs to prune in just one of
  // them.
  AsnRuleCounts counts{};
  for (int stages = 1; stages <= 3; ++stages) {
    for (SmallCase c : kSmallCases) {
      // The same cut as in the three-stage comparison, so a pruning counted here happened in a
      // search whose result is compared.
      if (stages == 3) c.limits.max_sample = std::min(c.limits.max_sample, 12);
      // Called directly because search_family takes no counts. None of these requirements sets
      // finite, so it is the same search that search_family would choose.
      search_process_family(stages, c.problem, c.limits, {}, &counts);
    }
    for (const SmallCase& c : random_requirements(kRandomSeed, kRandomCount))
      search_process_family(stages, c.problem, family_limits(stages, c.limits), {}, &counts);
  }
  for (const TightCase& k : kTightCases) search_process_family(k.stages, k.problem, {}, {}, &counts);
  // A zero means the rule is not exercised by these requirements, and the comparisons would then
  // say nothing about whether it is sound.
  for (std::size_t k = 0; k < counts.size(); ++k) EXPECT_GT(counts[k], 0) << kAsnRuleNames[k] << " never pruned";
}

}  // namespace
}  // namespace lotvista::design
