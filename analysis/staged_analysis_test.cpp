// Plans of 1 to 7 stages: the dialog's plans give the figures they always had
// (acceptance, ASN, AOQ and ATI), bit for bit, and plans of more stages agree with closed forms, with a plain
// forward walk of the tests' own, and with the standard's published comparisons.
#include "analysis/staged_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "analysis/plan_analysis.h"
#include "analysis/plan_cut.h"
#include "analysis/rectifying_inspection.h"
#include "tests/support/bits.h"
#include "tests/support/family_plans.h"
#include "tests/support/plans.h"
#include "tests/support/reference_staged.h"

namespace lotvista::analysis {
namespace {

using testing::plan_of;

using testing::bits;

StagedPlan seven(int n, std::vector<int> accept, std::vector<int> reject, double efficiency = 1.0) {
  StagedPlan plan;
  plan.efficiency = efficiency;
  for (std::size_t k = 0; k < accept.size(); ++k) plan.stages.push_back({n, accept[k], reject[k]});
  return plan;
}

// Acceptance, every stage's cut and the ASN of the general walk against the
// dialog plan's analysis, at percentages, major fractions and efficiencies.
void expect_same_figures(const SamplingPlan& plan) {
  const StagedPlan staged = staged_plan(plan);
  ASSERT_FALSE(plan_problem(staged).has_value())
      << testing::plan_fields(plan) << ": " << *plan_problem(staged);
  StagedAnalysis general(staged);
  PlanAnalysis dialog(plan);
  const int lot = 3 * largest_sample(plan) + 7;
  RectifyingInspection rectifying(plan, lot);
  std::vector<std::unique_ptr<PlanAnalysis>> cuts;
  for (int k = 1; k <= plan.stages; ++k)
    cuts.push_back(std::make_unique<PlanAnalysis>(k == plan.stages ? plan : cut_after(plan, k)));
  for (double percentage : {0.0, 0.3, 1.0, 4.0, 12.5, 40.0, 99.0}) {
    for (double major : {0.0, 0.25, 1.0}) {
      const auto where = [&] {
        return testing::plan_fields(plan) + " e " + std::to_string(plan.efficiency) + " at " +
               std::to_string(percentage) + " major " + std::to_string(major);
      };
      ASSERT_EQ(bits(general.acceptance(percentage, major)), bits(dialog.acceptance(percentage, major)))
          << where();
      const std::vector<double> by_stage = general.accepted_by_stage(percentage, major);
      for (int k = 0; k < plan.stages; ++k)
        ASSERT_EQ(bits(by_stage[k]), bits(cuts[k]->acceptance(percentage, major)))
            << where() << " stage " << k + 1;
      ASSERT_EQ(bits(general.aoq(percentage, major, lot)), bits(rectifying.aoq(percentage, major))) << where();
      ASSERT_EQ(bits(general.stream(percentage, major, lot).ati), bits(rectifying.ati(percentage, major))) << where();
      const auto asn = general.average_sample_number(percentage, major);
      const auto old = dialog.average_sample_number(percentage, major);
      ASSERT_EQ(asn.has_value(), old.has_value()) << where();
      if (asn) {
        ASSERT_EQ(bits(*asn), bits(*old)) << where();
      }
    }
  }
}

TEST(StagedAnalysis, TheDialogsPlansKeepTheirFiguresBitForBit) {
  // Every plan of the searches' small families, at two efficiencies.
  for (int stages = 1; stages <= 3; ++stages) {
    testing::for_each_family_plan(stages, stages == 3 ? 6 : 8, 4, [&](SamplingPlan plan) {
      for (double e : {1.0, 0.85}) {
        plan.efficiency = e;
        expect_same_figures(plan);
      }
    });
  }
  // Plans of the other suites, up to the dialog's limits.
  for (const SamplingPlan& plan :
       {plan_of({132, 3, 4}), plan_of({80, 1, 4}, {80, 4, 5}, 0.95),
        plan_of({30, -1, 3}, {30, 1, 4}, {30, 4}, 0.9), plan_of({50, 0, 3}, {50, 2, 3}),
        plan_of({20, 0, 3}, {30, 2, 4}, {40, 3}), plan_of({125, 2, 5}, {125, 6, 7}),
        plan_of({2000, 5, 9}, {2000, 12, 13}, 0.8), plan_of({5000, -1, 999}, {5000, 999, 1000}),
        plan_of({5000, -1, 32767}, {5000, 999, 32767}, {5000, 999})})
    expect_same_figures(plan);
}

TEST(StagedAnalysis, SevenStagesAgreeWithAPlainForwardWalk) {
  const StagedPlan plans[] = {
      seven(20, {-1, 0, 0, 1, 2, 3, 4}, {2, 3, 3, 4, 4, 5, 5}),            // J at AQL 1.0
      seven(50, {0, 1, 3, 5, 7, 10, 13}, {4, 6, 8, 10, 11, 12, 14}, 0.9),  // L at AQL 1.5
      seven(8, {-1, -1, 0, 0, 1, 1, 2}, {2, 2, 2, 3, 3, 3, 3}, 0.6),       // stages that accept nothing
      seven(13, {1, 2, 4, 4, 7}, {5, 9, 9, 9, 8})};                        // five stages, rejects that fall
  for (const StagedPlan& plan : plans) {
    ASSERT_FALSE(plan_problem(plan).has_value()) << *plan_problem(plan);
    StagedAnalysis analysis(plan);
    for (double percentage : {0.5, 2.0, 6.0, 15.0}) {
      for (double major : {0.0, 0.1, 0.5}) {
        const testing::StagedReference r = testing::staged_reference(plan, percentage, major);
        EXPECT_NEAR(analysis.acceptance(percentage, major), (double)r.acceptance, 1e-13)
            << percentage << " " << major;
        EXPECT_NEAR(*analysis.average_sample_number(percentage, major), (double)r.asn, 1e-11 * (double)r.asn)
            << percentage << " " << major;
      }
    }
  }
}

TEST(StagedAnalysis, StagesThatNeitherAcceptNorRejectAreOneSample) {
  // Six stages of 15 that accept nothing and cannot reach their reject numbers,
  // then a seventh: the binomial of 105 units, and each stage is reached when
  // no major was among the units before it.
  StagedPlan plan;
  plan.efficiency = 0.8;
  for (int k = 1; k <= 6; ++k) plan.stages.push_back({15, -1, 15 * k + 1});
  plan.stages.push_back({15, 4, 5});
  StagedAnalysis analysis(plan);
  for (double percentage : {1.0, 3.0, 8.0}) {
    for (double major : {0.0, 0.3}) {
      const long double p = percentage / 100.0L * 0.8, p_major = p * major, p_minor = p - p_major;
      long double binomial = 0, asn = 0;
      for (int d = 0; d <= 4; ++d) binomial += testing::staged_term(105, d, p_minor, 1 - p);
      for (int k = 0; k < 7; ++k) asn += 15 * std::pow(1 - p_major, 15.0L * k);
      EXPECT_NEAR(analysis.acceptance(percentage, major), (double)binomial, 1e-13) << percentage;
      EXPECT_NEAR(*analysis.average_sample_number(percentage, major), (double)asn, 1e-10) << percentage;
      // In lots of 1,000 only the seventh stage accepts, after 105 units.
      const double pa = static_cast<double>(binomial);
      EXPECT_NEAR(analysis.aoq(percentage, major, 1000), percentage * (0.2 + 0.8 * pa * (1 - 0.105)), 1e-11);
      EXPECT_NEAR(analysis.stream(percentage, major, 1000).ati, pa * 105 + (1 - pa) * 1000, 1e-9);
    }
  }
}

TEST(StagedAnalysis, TheStandardsComparisonsOfMultipleAndSinglePlans) {
  // The tables' notes compare multiple plans with their single plans (binomial,
  // three decimals): the 3/4 plan at n 20 with Re1 3 and with Re1 2, and L's
  // 7/8 plan at n 50 with Ac1 0 and with Ac1 "#".
  struct Case {
    StagedPlan plan;
    double percentage, acceptance;
  };
  const StagedPlan re3 = seven(20, {-1, 0, 1, 2, 3, 4, 6}, {3, 3, 4, 5, 6, 6, 7});
  const StagedPlan re2 = seven(20, {-1, 0, 1, 2, 3, 4, 6}, {2, 3, 4, 5, 6, 6, 7});
  const StagedPlan ac0 = seven(50, {0, 1, 3, 5, 7, 10, 13}, {4, 6, 8, 10, 11, 12, 14});
  const StagedPlan none = seven(50, {-1, 1, 3, 5, 7, 10, 13}, {4, 6, 8, 10, 11, 12, 14});
  const Case cases[] = {{re3, 1, 0.991},  {re3, 2, 0.928}, {re3, 4, 0.600}, {re2, 1, 0.978},
                        {re2, 2, 0.897},  {re2, 4, 0.566}, {ac0, 4, 0.447}, {ac0, 5, 0.204},
                        {none, 4, 0.416}, {none, 5, 0.167}};
  for (const Case& c : cases) {
    StagedAnalysis analysis(c.plan);
    EXPECT_NEAR(analysis.acceptance(c.percentage, 0.0), c.acceptance, 0.0005) << c.percentage;
  }
}

TEST(StagedAnalysis, UnsoundPlansAreNamed) {
  struct Case {
    StagedPlan plan;
    const char* problem;
  };
  const Case cases[] = {
      {StagedPlan{}, "a plan has 1 to 7 stages"},
      {seven(5, {0, 0, 0, 0, 0, 0, 0, 0}, {2, 2, 2, 2, 2, 2, 2, 1}), "a plan has 1 to 7 stages"},
      {seven(0, {0}, {1}), "stage 1: the sample size is from 1 to 5000"},
      {seven(5, {-2, 0}, {1, 1}), "stage 1: the accept number is from -1 to 999"},
      {seven(5, {1, 2}, {1, 3}), "stage 1: the reject number is above the accept number"},
      {seven(5, {0, 2}, {2, 4}), "stage 2: the last stage rejects above its accept number"},
      {seven(5, {0}, {1}, 0.05), "the efficiency is from 0.10 to 1.00"},
  };
  for (const Case& c : cases) {
    const auto problem = plan_problem(c.plan);
    ASSERT_TRUE(problem.has_value()) << c.problem;
    EXPECT_EQ(*problem, c.problem);
  }
  EXPECT_FALSE(plan_problem(seven(5, {-1, 0}, {2, 1})).has_value());
  // Three stages at most go back to the dialog's record, as they came.
  const SamplingPlan three = plan_of({30, -1, 3}, {30, 1, 4}, {30, 4}, 0.9);
  const auto back = sampling_plan(staged_plan(three));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(testing::plan_fields(*back), testing::plan_fields(three));
  EXPECT_FALSE(sampling_plan(seven(20, {-1, 0, 0, 1}, {2, 3, 3, 2})).has_value());
}

}  // namespace
}  // namespace lotvista::analysis
