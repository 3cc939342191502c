// The least producer's risk with a plan (least_alpha_step), against every plan
// of small families: the most any plan meeting the consumer's point accepts at
// the AQL, as the analysis library computes it, gives the least step at which
// the producer's point holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/plan_analysis.h"
#include "analysis/risk_points.h"
#include "design/search/plan_search.h"
#include "tests/support/problem_plans.h"

namespace lotvista::design {
namespace {

constexpr double PER_PERCENT = 100;  // steps of a hundredth of a percent
constexpr long LOOSEST = 9999;

struct AlphaCase {
  std::string what;
  DesignProblem problem;
  DesignLimits limits;
};

// The most that a plan of the family meeting the consumer's point accepts at
// the AQL, over every plan; none when no plan meets it.
std::optional<double> most_accepted_at_aql(int stages, const DesignProblem& p, const DesignLimits& limits) {
  std::optional<double> most;
  const double fraction = p.major / 100;
  testing::for_each_problem_plan(stages, p, limits, [&](const SamplingPlan& plan) {
    analysis::PlanAnalysis a(plan);
    if (!analysis::meets_consumer(a.acceptance(p.ltpd, fraction), p.beta)) return;
    const double accepted = a.acceptance(p.aql, fraction);
    if (!most || accepted > *most) most = accepted;
  });
  return most;
}

// The least step from `from` to LOOSEST at which that plan meets the
// producer's point, counted one by one.
std::optional<long> least_step_of(std::optional<double> most, long from) {
  if (!most) return std::nullopt;
  for (long k = from; k <= LOOSEST; ++k)
    if (analysis::meets_producer(*most, static_cast<double>(k) / PER_PERCENT)) return k;
  return std::nullopt;
}

DesignProblem problem(double aql, double ltpd, double major, double efficiency, double beta,
                      bool equal = false) {
  DesignProblem p;
  p.aql = aql, p.ltpd = ltpd, p.major = major, p.efficiency = efficiency, p.beta = beta,
  p.equal_stages = equal;
  return p;
}

const AlphaCase kCases[] = {
    {"26.45 % / 34.38 %, 1 % major, 70 % efficiency", problem(26.45, 34.38, 1, 70, 10), {20, 8}},
    {"10 % / 40 %", problem(10, 40, 0, 100, 10), {16, 999}},
    {"15 % / 45 %, equal stages", problem(15, 45, 0, 100, 10, true), {20, 999}},
    {"5 % / 30 %, 10 % major", problem(5, 30, 10, 100, 10), {16, 999}},
    {"20 % / 30 %, beta 5, accept numbers up to 4", problem(20, 30, 0, 100, 5), {20, 4}},
    {"2 % / 10 %, 30 % major, 60 % efficiency, beta 20", problem(2, 10, 30, 60, 20), {20, 6}},
    // Of samples of 2 and 3 units, 2/1 passes 75 % at the AQL: 2/0, the first
    // plan met, passes 25 %, and 3/1 50 %.
    {"50 % / 96 %, samples up to 3: a larger a1 of the first n1", problem(50, 96, 0, 100, 10), {3, 999}},
};

// Requirements drawn from a fixed seed over AQLs of 0.5 to 40 %, LTPDs up to
// four times them, majors, efficiencies, consumer's risks, lots and equal
// stages, in small limits.
std::vector<AlphaCase> random_cases(unsigned seed, int count) {
  std::mt19937 random(seed);
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<>(low, high)(random);
  };
  std::vector<AlphaCase> cases;
  for (int k = 0; k < count; ++k) {
    DesignProblem p;
    p.aql = std::round(std::exp(uniform(std::log(0.5), std::log(40))) * 100) / 100;
    p.ltpd = std::round(std::min(95.0, p.aql * std::exp(uniform(std::log(1.1), std::log(4)))) * 100) / 100;
    p.major = uniform(0, 1) < 0.5 ? 0 : std::round(uniform(0, 30));
    p.efficiency = uniform(0, 1) < 0.5 ? 100 : std::round(uniform(50, 100));
    p.beta = std::round(uniform(1, 30));
    p.equal_stages = uniform(0, 1) < 0.2;
    if (uniform(0, 1) < 0.2) p.lot = static_cast<int>(uniform(10, 60));
    const DesignLimits limits{std::uniform_int_distribution<>(10, 24)(random),
                              std::uniform_int_distribution<>(2, 8)(random)};
    char what[200];
    std::snprintf(what, sizeof what,
                  "seed %u, requirement %d: %g %% / %g %%, %g %% major, %g %% efficiency, beta %g%s, lot %d, "
                  "samples up to %d, accept numbers up to %d",
                  seed, k, p.aql, p.ltpd, p.major, p.efficiency, p.beta, p.equal_stages ? ", equal" : "",
                  p.lot.value_or(0), limits.max_sample, limits.max_accept);
    cases.push_back({what, p, limits});
  }
  return cases;
}

// From the least step itself, from above it and from just below it; each
// family with a plan also has none one step below the least, and one there.
// Returns whether the family has a plan at the loosest step.
bool expect_least_step(int stages, const AlphaCase& c) {
  DesignLimits limits = c.limits;
  if (stages == 3)
    limits.max_sample = std::min(limits.max_sample, 10), limits.max_accept = std::min(limits.max_accept, 9);
  const std::string what = c.what + ", " + std::to_string(stages) + " stages";
  const std::optional<double> most = most_accepted_at_aql(stages, c.problem, limits);
  const std::optional<long> least = least_step_of(most, 1);
  EXPECT_EQ(least_alpha_step(stages, c.problem, 1, LOOSEST, PER_PERCENT, limits), least) << what;
  if (!least) return false;
  for (const long from : {*least - 1, *least + 1, *least + 250}) {
    if (from < 1 || from > LOOSEST) continue;
    EXPECT_EQ(least_alpha_step(stages, c.problem, from, LOOSEST, PER_PERCENT, limits),
              least_step_of(most, from))
        << what << ", from step " << from;
  }
  DesignProblem at = c.problem;
  at.alpha = static_cast<double>(*least) / PER_PERCENT;
  EXPECT_TRUE(search_family(stages, at, limits).plan.has_value()) << what;
  if (*least > 1) {
    at.alpha = static_cast<double>(*least - 1) / PER_PERCENT;
    EXPECT_FALSE(search_family(stages, at, limits).plan.has_value()) << what;
  }
  return true;
}

TEST(LeastAlpha, EqualsTheMostAnyPlanMeetingTheConsumersPointAccepts) {
  for (int stages = 1; stages <= 3; ++stages) {
    int found = 0;
    for (const AlphaCase& c : kCases) found += expect_least_step(stages, c);
    EXPECT_GE(found, 4) << stages << " stages";
  }
}

TEST(LeastAlpha, EqualsTheMostAnyPlanAcceptsOverRandomRequirements) {
  constexpr unsigned seed = 41;
  for (int stages = 1; stages <= 3; ++stages) {
    int found = 0;
    for (const AlphaCase& c : random_cases(seed, 40)) found += expect_least_step(stages, c);
    EXPECT_GE(found, 15) << "seed " << seed << ", " << stages << " stages: too few families with a plan";
  }
}

}  // namespace
}  // namespace lotvista::design
