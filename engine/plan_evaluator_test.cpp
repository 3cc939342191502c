#include "engine/plan_evaluator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "engine/binomial.h"
#include "engine/multi_stage.h"
#include "engine/sample_terms.h"
#include "engine/stage_sums.h"
#include "engine/unit_probabilities.h"
#include "tests/support/bits.h"

namespace lotvista {
namespace {

double literal_accept(const SamplingPlan& plan, const UnitProbabilities& u) {
  if (plan.stages == 1) return prob_at_most(plan.a1, plan.n1, u);
  if (plan.stages == 2) return accept_two_stage(plan.a2, plan.n2, plan.a1, plan.r1, plan.n1, u);
  return accept_three_stage(plan, u);
}

using testing::bits;

std::string describe(const SamplingPlan& p, const UnitProbabilities& u) {
  char text[256];
  std::snprintf(text, sizeof text,
                "stages %d n1 %d a1 %d r1 %d n2 %d a2 %d r2 %d n3 %d a3 %d p_minor %.17g p_major %.17g",
                p.stages, p.n1, p.a1, p.r1, p.n2, p.a2, p.r2, p.n3, p.a3, u.p_minor, u.p_major);
  return text;
}

// Unit probabilities as a step builds them: a total percentage split by one of
// the five shares, the efficiency applied, p_minor raised to its floor.
UnitProbabilities step_units(std::mt19937_64& rng) {
  static const double kPercentages[] = {0.1, 0.5, 1, 2.5, 5, 10, 20, 35, 60, 90, 99};
  const double percentage = rng() % 3 == 0 ? kPercentages[rng() % 11] : (rng() % 99000) / 1000.0 + 0.001;
  const int share = static_cast<int>(rng() % SHARE_COUNT);
  const double efficiency = rng() % 2 ? 1.0 : (10 + rng() % 91) * 0.01;
  const ShareSplit split = split_by_share(percentage, share);
  return units_of_share(split.major, split.minor, efficiency).units;
}

int pick(std::mt19937_64& rng, int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); }

// A plan that satisfies the dialog's invariants, kept small enough for the literal
// operations, with the awkward corners made frequent.
SamplingPlan random_plan(std::mt19937_64& rng) {
  SamplingPlan p;
  p.stages = static_cast<Count>(pick(rng, 1, 3));
  const int size_cap = p.stages == 3 ? 18 : 70;
  p.n1 = static_cast<Count>(pick(rng, 2, size_cap));
  p.a1 = static_cast<Count>(std::min(pick(rng, -1, p.n1 - 1), 999));
  if (p.stages == 1) {
    p.a1 = std::max<Count>(p.a1, 0);
    p.r1 = p.a1 + 1;
    return p;
  }
  const bool far_reject = rng() % 6 == 0;
  p.r1 = static_cast<Count>(far_reject ? pick(rng, p.n1 + 1, p.stages == 3 ? 200 : 32767)
                                       : pick(rng, p.a1 + 2, p.a1 + 2 + p.n1));
  p.n2 = static_cast<Count>(pick(rng, 1, size_cap));
  p.a2 = static_cast<Count>(pick(rng, p.a1, p.a1 + p.n2 + 3));
  if (rng() % 5 == 0) p.a2 = static_cast<Count>(pick(rng, -1, p.a1));  // as after the one-fourth rule
  if (p.stages == 2) {
    p.r2 = p.a2 + 1;
    return p;
  }
  p.r2 = static_cast<Count>(rng() % 5 == 0 ? pick(rng, p.a2 + 2, p.a2 + 60) : pick(rng, p.a2 + 2, p.a2 + 6));
  if (p.a2 == -1 && rng() % 2) p.r2 = 0;  // r2 = 0 with a2 = -1, as the dialog allows
  p.n3 = static_cast<Count>(pick(rng, 1, size_cap));
  p.a3 = static_cast<Count>(pick(rng, std::max(p.r2 - 1, 0), p.r2 + p.n3));
  if (rng() % 5 == 0) p.a3 = static_cast<Count>(pick(rng, 0, std::max(p.r2 - 1, 0)));
  return p;
}

void expect_same_bits(const SamplingPlan& plan, const UnitProbabilities& u, PlanEvaluator& fast) {
  const double expected = literal_accept(plan, u);
  const double got = fast.accept(u);
  ASSERT_EQ(bits(got), bits(expected)) << describe(plan, u) << " fast " << got << " literal " << expected;
}

TEST(PlanEvaluator, SweepMatchesLiteralBitForBit) {
  std::mt19937_64 rng(20261223);
  for (int plan_index = 0; plan_index < 3000; ++plan_index) {
    const SamplingPlan plan = random_plan(rng);
    PlanEvaluator fast(plan);
    for (int k = 0; k < 5; ++k) {
      expect_same_bits(plan, step_units(rng), fast);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(PlanEvaluator, AwkwardPlansMatchLiteralBitForBit) {
  auto plan = [](Count stages, Count n1, Count a1, Count r1, Count n2, Count a2, Count r2, Count n3,
                 Count a3) {
    SamplingPlan p;
    p.stages = stages;
    p.n1 = n1, p.a1 = a1, p.r1 = r1, p.n2 = n2, p.a2 = a2, p.r2 = r2, p.n3 = n3, p.a3 = a3;
    return p;
  };
  const SamplingPlan plans[] = {
      plan(1, 5000, 999, 1000, 0, 0, 0, 0, 0),       // largest one-stage sum
      plan(1, 2, 0, 1, 0, 0, 0, 0, 0),               // smallest sample
      plan(2, 2000, 999, 1001, 1, 500, 501, 0, 0),   // a2 lowered below a1 by the one-fourth rule
      plan(2, 50, -1, 0, 40, -1, 0, 0, 0),           // nothing continues, nothing accepts
      plan(2, 60, -1, 32767, 60, 20, 21, 0, 0),      // reject number far above the sample
      plan(2, 1000, 50, 200, 1000, 150, 151, 0, 0),  // the moderate benchmark plan
      plan(3, 20, 0, 3, 20, 1, 4, 20, 4),
      plan(3, 30, -1, 1, 30, -1, 0, 30, 0),       // r2 = 0 with a2 = -1
      plan(3, 40, -1, 32767, 30, -1, 2, 25, 12),  // far r1, a2 = -1
      plan(3, 25, 0, 5, 25, 2, 32767, 25, 30),    // far r2
      plan(3, 50, 0, 3, 50, 1, 200, 50, 37),      // a3 lowered by the one-fourth rule
  };
  const UnitProbabilities units[] = {
      units_of(0.0, 0.02).units,                               // the 1.00 share: p_minor at its floor
      units_of(0.0, 0.9).units,                                // terms underflow
      units_of(0.02, 0.0).units,                               // the 0.00 share
      units_of(0.4, 0.05).units,  units_of(0.97, 0.02).units,  // nearly every unit nonconforming
      units_of(1e-9, 1e-9).units,
  };
  for (const SamplingPlan& p : plans) {
    PlanEvaluator fast(p);
    for (const UnitProbabilities& u : units) {
      expect_same_bits(p, u, fast);
      if (HasFatalFailure()) return;
    }
  }
}

// Plans the dialog never produces still get the literal result, through the
// literal operations where 16-bit differences would wrap.
TEST(PlanEvaluator, PlansOutsideTheDialogLimitsMatchLiteral) {
  std::mt19937_64 rng(7);
  for (int k = 0; k < 300; ++k) {
    SamplingPlan p;
    p.stages = static_cast<Count>(pick(rng, 1, 3));
    p.n1 = static_cast<Count>(pick(rng, -3, 25));
    p.a1 = static_cast<Count>(pick(rng, -30, 30));
    p.r1 = static_cast<Count>(pick(rng, -5, 35));
    p.n2 = static_cast<Count>(pick(rng, -3, 25));
    p.a2 = static_cast<Count>(pick(rng, -30, 30));
    p.r2 = static_cast<Count>(pick(rng, -30, 35));
    p.n3 = static_cast<Count>(pick(rng, -3, 25));
    p.a3 = static_cast<Count>(pick(rng, -30, 40));
    PlanEvaluator fast(p);
    expect_same_bits(p, step_units(rng), fast);
    if (HasFatalFailure()) return;
  }
}

// Where both samples are one size, a caller may pass one terms object as both;
// the second sample then reaches counts past the first's, and the sums must
// still read live terms (under the address sanitizer a stale pointer fails).
TEST(StageSums, OneTermsObjectForBothSamplesGivesTheLiteralSum) {
  const std::vector<double> ln = ln_of_integers_up_to(3000);
  const UnitProbabilities u = units_of(0.0, 0.3).units;
  struct Case {
    int n, a1, r1, a2;
  };
  for (const Case c : {Case{3000, 2, 5, 1500}, Case{400, -1, 3, 399}, Case{50, 0, 2, 80}}) {
    SampleTerms terms(c.n, ln);
    terms.start_evaluation(u);
    const double sum = two_stage_sum(c.a2, c.a1, c.r1, terms, terms);
    EXPECT_EQ(bits(sum), bits(accept_two_stage(c.a2, c.n, c.a1, c.r1, c.n, u))) << c.n << " " << c.a2;
  }
}

// A sample's sums up to counts far past its mode are the literal sum's bits,
// whether they are asked for first, after the terms' arrays were reached further,
// or at the whole sample: the tail that no longer changes the sum is skipped.
TEST(SampleTerms, AtMostIsTheLiteralSumAtEveryCount) {
  const std::vector<double> ln = ln_of_integers_up_to(5000);
  std::mt19937_64 rng(17);
  for (int round = 0; round < 40; ++round) {
    const int n = round < 4 ? (round % 2 ? 5000 : 1) : static_cast<int>(1 + rng() % 1500);
    const UnitProbabilities u = step_units(rng);
    SampleTerms terms(n, ln);
    terms.start_evaluation(u);
    if (round % 3 == 1) terms.terms_through(std::min(n, static_cast<int>(rng() % 40)));
    std::vector<int> counts = {n + 3, 999, n, 0};
    for (int k = 0; k < 4; ++k) counts.push_back(static_cast<int>(rng() % (n + 1)));
    if (round % 2) std::reverse(counts.begin(), counts.end());
    for (const int c : counts)
      ASSERT_EQ(bits(terms.at_most(c)), bits(prob_at_most(static_cast<Count>(c), static_cast<Count>(n), u)))
          << "n " << n << " c " << c << " p_minor " << u.p_minor << " p_major " << u.p_major;
  }
}

}  // namespace
}  // namespace lotvista
