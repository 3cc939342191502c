// The search for one isolated lot against a plain exhaustive search of whole
// small families, each plan judged by the analysis library's type-A figures and
// ranked by the order written out here: pruning must never lose the best plan,
// and every rule of the search must be seen to prune.
#include "design/search/finite_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "analysis/finite_lot.h"
#include "analysis/plan_analysis.h"
#include "tests/support/family_plans.h"
#include "tests/support/plan_order.h"

namespace lotvista::design {
namespace {

using testing::RankedPlan;

// Serves as the reference answer: it judges each plan that for_each_family_plan visits within the
// limits and keeps the one ranks_before puts first, using none of the search's bounds. The result
// is empty when no plan meets both risks. p.lot must be set, as it is dereferenced without a
// check.
std::optional<RankedPlan> exhaustive(int stages, const DesignProblem& p, const DesignLimits& limits) {
  std::optional<RankedPlan> best;
  testing::for_each_family_plan(stages, limits.max_sample, limits.max_accept, [&](SamplingPlan plan) {
    // Plans that could need more units than the lot holds go first, before a FiniteLot is made of
    // them: two samples of 30 cannot both come from a lot of 40.
    if (analysis::largest_sample(plan) > *p.lot) return;
    // Equal stages need a test only for two stages; the three-stage search uses one n for all its
    // samples whatever this option says.
    if (p.equal_stages && stages == 2 && plan.n2 != plan.n1) return;
    // The problem holds percentages and the plan a fraction, so 70 becomes 0.7. It must be set
    // before the FiniteLot is built from the plan.
    plan.efficiency = p.efficiency / 100;
    const analysis::FiniteLot lot(plan, *p.lot);
    const auto at_aql = lot.at_percentage(p.aql, p.major / 100);
    const auto at_ltpd = lot.at_percentage(p.ltpd, p.major / 100);
    // Acceptance is a probability and the risks are percentages: alpha 5 asks for at least 95 at
    // the AQL, beta 10 for at most 10 at the LTPD. A plan exactly on either limit is kept.
    if (at_aql.acceptance * 100 < 100 - p.alpha || at_ltpd.acceptance * 100 > p.beta) return;
    const RankedPlan s{plan, at_aql.asn, at_ltpd.asn, analysis::largest_sample(plan)};
    if (!best || testing::ranks_before(s, *best)) best = s;
  });
  return best;
}

// The arguments are positional and in percent, except the lot: (40, 10, 40, 0, 70, 10, 20) means
// no majors, 70 % efficiency, alpha 10 and beta 20.
DesignProblem lot_problem(int lot, double aql, double ltpd, double major = 0, double efficiency = 100,
                          double alpha = 5, double beta = 10, bool equal = false) {
  DesignProblem p;
  p.lot = lot, p.finite = true;
  p.aql = aql, p.ltpd = ltpd, p.major = major, p.efficiency = efficiency;
  p.alpha = alpha, p.beta = beta, p.equal_stages = equal;
  return p;
}

const struct {
  const char* what;
  DesignProblem problem;
  // Largest sample, then largest accept number. The sample limit equals the lot in every row, so
  // the lot itself is what bounds the plans.
  DesignLimits limits;
  int only = 0;  // the one family to compare, or 0 for all three
} kSmallLots[] = {
    {"lot 30, 3.4 % / 30 %", lot_problem(30, 3.4, 30), {30, 5}},
    {"lot 40, 2.5 % / 20 %", lot_problem(40, 2.5, 20), {40, 4}},
    {"lot 36, 5 % / 25 %, 10 % major", lot_problem(36, 5, 25, 10), {36, 5}},
    {"lot 40, 10 % / 40 % at 70 % efficiency, loose risks", lot_problem(40, 10, 40, 0, 70, 10, 20), {40, 6}},
    {"lot 30, 10 % / 40 %, equal stages", lot_problem(30, 10, 40, 0, 100, 5, 10, true), {30, 8}},
    {"lot 40, 7.5 % / 30 %, accept numbers up to 2", lot_problem(40, 7.5, 30), {40, 2}},
    {"lot 24, 20 % / 60 %, 10 % major, alpha 20 %", lot_problem(24, 20, 60, 10, 100, 20, 10), {24, 6}},
    {"lot 24, 20 % / 60 %, 40 % major: no plan", lot_problem(24, 20, 60, 40, 100, 20, 10), {24, 6}},
    {"lot 45, 6 % / 22 %, tight risks", lot_problem(45, 6, 22, 0, 100, 2, 5), {45, 4}},
    {"lot 12, 5 % / 40 %: little room", lot_problem(12, 5, 40), {12, 999}},
    // Requirements where a bound on the ASN, or on reject numbers, decides the
    // best plan: found by weakening each rule in turn.
    {"lot 41, 20.17 % / 95 %, 10 % major, 71 % efficiency, equal stages", lot_problem(41, 20.17, 95, 10, 71, 17, 13, true), {41, 7}, 2},
    {"lot 30, 18.15 % / 27.24 %, alpha 3 %, beta 5 %", lot_problem(30, 18.15, 27.24, 0, 100, 3, 5), {30, 6}, 3},
    {"lot 11, 21.83 % / 95 %, 22 % major, equal stages", lot_problem(11, 21.83, 95, 22, 100, 12, 16, true), {11, 5}, 3},
    {"lot 52, 5 % / 35.33 % at 51 % efficiency, beta 20 %", lot_problem(52, 5, 35.33, 0, 51, 3, 20), {52, 6}, 3},
    {"lot 51, 18.99 % / 95 %, 13 % major, beta 16 %", lot_problem(51, 18.99, 95, 13, 100, 5, 16), {51, 5}, 3},
    {"lot 23, 5.42 % / 21.81 %, 17 % major, 85 % efficiency", lot_problem(23, 5.42, 21.81, 17, 85, 11, 11), {23, 7}, 2},
    {"lot 31, 21.45 % / 95 % at 98 % efficiency, alpha 4 %, beta 2 %", lot_problem(31, 21.45, 95, 0, 98, 4, 2), {31, 4}, 2},
    {"lot 20, 8.04 % / 24.08 %, 14 % major, 93 % efficiency", lot_problem(20, 8.04, 24.08, 14, 93, 12, 14), {20, 8}, 2},
};

// A requirement of a small lot, drawn at random over the space the program takes.
struct Drawn {
  std::string what;
  DesignProblem problem;
  DesignLimits limits;
};
// The draws share one generator, and a skipped branch takes no number from it, so adding, removing
// or reordering a draw changes every later requirement of the same seed.
Drawn drawn_requirement(std::mt19937& random) {
  const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<>(low, high)(random); };
  const auto chance = [&](double p) { return uniform(0, 1) < p; };
  const int lot = std::uniform_int_distribution<>(8, 40)(random);
  // Rounding to two decimals lets the %g text below give the value in full, so a failing draw can
  // be copied into the table above.
  const double aql = std::round(uniform(0.5, 25) * 100) / 100;
  // The LTPD is at least 1.5 times the AQL, up to rounding, and capped at 95: an AQL of 20 times 5
  // gives 95, not 100.
  const double ltpd = std::round(std::min(95.0, aql * uniform(1.5, 8)) * 100) / 100;
  const double major = chance(0.5) ? 0 : std::round(uniform(0, 30));
  const double efficiency = chance(0.5) ? 100 : std::round(uniform(50, 100));
  const double alpha = std::round(uniform(1, 20)), beta = std::round(uniform(1, 20));
  const bool equal = chance(0.15);
  const DesignLimits limits{lot, std::uniform_int_distribution<>(2, 6)(random)};
  char what[200];
  std::snprintf(what, sizeof what, "lot %d, %g %% / %g %%, %g %% major, %g %% efficiency, alpha %g, beta %g%s, "
                "accept numbers up to %d", lot, aql, ltpd, major, efficiency, alpha, beta,
                equal ? ", equal stages" : "", limits.max_accept);
  return {what, lot_problem(lot, aql, ltpd, major, efficiency, alpha, beta, equal), limits};
}

// The search and the exhaustive one agree on the family; true when it has a plan.
bool expect_equal_plans(int stages, const Drawn& c, FiniteRuleCounts& counts) {
  // Trying every three-stage plan grows costly quickly, so samples stop at 12. Both searches get
  // the same lowered limit, or they would answer different questions: a lot of 45 would otherwise
  // allow 15 units a stage.
  DesignLimits limits = c.limits;
  if (stages == 3) limits.max_sample = std::min(limits.max_sample, 12);
  const FamilyResult searched = search_finite_family(stages, c.problem, limits, {}, &counts);
  const std::optional<RankedPlan> all = exhaustive(stages, c.problem, limits);
  const std::string what = c.what + ", " + std::to_string(stages) + " stages";
  EXPECT_EQ(searched.plan.has_value(), all.has_value()) << what << ": " << searched.why;
  // A disagreement on whether a plan exists is already recorded above; returning here keeps the
  // comparisons below from reading an empty optional.
  if (!all || !searched.plan) return false;
  EXPECT_EQ(testing::plan_fields(searched.plan->plan), testing::plan_fields(all->plan)) << what;
  EXPECT_DOUBLE_EQ(searched.plan->asn_at_aql, all->asn_aql) << what;
  // True says only that both searches found a plan; a mismatch in the fields or the ASN fails the
  // test without changing it.
  return true;
}

// The rule counts add up over the table and the random draws, so a rule has to prune only once in
// the whole run.
TEST(FiniteSearch, EqualsAnExhaustiveSearchOfSmallLotsAndEveryRulePrunes) {
  FiniteRuleCounts counts{};
  int found = 0;
  for (const auto& c : kSmallLots)
    for (int stages = 1; stages <= 3; ++stages)
      if (c.only == 0 || c.only == stages) found += expect_equal_plans(stages, {c.what, c.problem, c.limits}, counts);
  EXPECT_GE(found, 20);  // most families have a plan, so few comparisons are of two empty answers
  // A fixed seed repeats the same run with one standard library; the distributions may draw other
  // values with another, as the standard fixes only the generator's output.
  const unsigned seed = 20261226;
  std::mt19937 random(seed);
  for (int k = 0; k < 40; ++k) {
    const Drawn c = drawn_requirement(random);
    for (int stages = 1; stages <= 3; ++stages) found += expect_equal_plans(stages, c, counts);
  }
  // The total still includes the table's plans: 60 of at most 158 comparisons, 38 from the table
  // and 120 from the draws.
  EXPECT_GE(found, 60) << "seed " << seed;
  // Indexed by the rule's number, so the names must stand in the order of FiniteRule. The
  // assertion below catches a missing name but not two swapped ones, which would blame the wrong
  // rule.
  const char* names[] = {"first_sample_past_asn",  "majors_past_sample",  "first_accepts_too_many",    "first_rejects_too_many",
                         "second_chance_past_asn", "reject_past_units",         "second_sample_cap",  "second_majors_cap",  "larger_r1_majors_cap",
                         "least_second_sample_rises", "least_second_sample_fails_aql", "first_passing_a2_best",  "larger_r1_accepts_too_many",  "second_accepts_too_many",
                         "second_rejects_too_many",   "third_chance_past_asn",  "larger_r2_past_asn",  "larger_r2_accepts_too_many",  "least_third_accept_best",
                         "least_accept_number_rises", "fewest_units"};
  static_assert(sizeof names / sizeof *names == static_cast<std::size_t>(FiniteRule::count));
  for (std::size_t k = 0; k < counts.size(); ++k) EXPECT_GT(counts[k], 0) << names[k] << " never pruned";
}

}  // namespace
}  // namespace lotvista::design
