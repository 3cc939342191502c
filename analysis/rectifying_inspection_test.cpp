// Rectifying inspection against values from elsewhere: the textbook single-plan
// formulas, a two-stage example worked out in exact arithmetic, and a three-stage
// plan below full efficiency by an independent walk over the counts.
#include "analysis/rectifying_inspection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/binomial_reference.h"
#include "tests/support/plans.h"
#include "tests/support/reference_acceptance.h"

namespace lotvista::analysis {
namespace {

using testing::plan_of;

// n = 89, c = 2 at e = 1: AOQ = p Pa (N - n) / N, ATI = n + (1 - Pa) (N - n).
TEST(RectifyingInspection, OneStagePlanAtFullEfficiencyIsTheTextbooks) {
  const int lot = 10000;
  RectifyingInspection r(plan_of({89, 2, 3}), lot);
  for (double p : {0.0, 0.5, 1.0, 2.5, 4.0, 10.0}) {
    double pa = 0;
    for (int d = 0; d <= 2; ++d) pa += testing::reference_exactly(d, 89, p / 100, 0.0);
    if (p == 0.0) pa = 1.0;
    EXPECT_NEAR(r.aoq(p, 0.0), p * pa * (lot - 89) / lot, 1e-9) << p;
    EXPECT_NEAR(r.ati(p, 0.0), 89 + (1 - pa) * (lot - 89), 1e-6) << p;
  }
  // The textbook example: an AOQL of about 1.52 % near 2.5 %; by a scan of
  // p Pa (N - n) / N in steps of 0.0001 %: 1.52463 at 2.5277 %.
  const auto peak = r.aoql(0.0);
  ASSERT_TRUE(peak.has_value());
  EXPECT_NEAR(peak->aoql, 1.52463, 1e-4);
  EXPECT_NEAR(peak->percentage, 2.53, 0.05);
}

// 50/0/3 + 50/2/3, N = 1000, at 2 % and e = 1: P1 = 0.98^50,
// P2 = P(d1 = 1) P(d2 <= 1) + P(d1 = 2) P(d2 = 0); AOQ = p (P1 (N - 50) + P2 (N - 100)) / N,
// in exact rational arithmetic (Python's fractions): 1.305860902690379 %, ATI 347.0695486548103.
TEST(RectifyingInspection, TwoStagePlanWorkedOutByHand) {
  RectifyingInspection r(plan_of({50, 0, 3}, {50, 2, 3}), 1000);
  EXPECT_NEAR(r.aoq(2.0, 0.0), 1.305860902690379, 1e-9);
  EXPECT_NEAR(r.ati(2.0, 0.0), 347.0695486548103, 1e-6);
}

// 20/0/3 + 30/2/4 + 40/3 at 90 % efficiency, 20 % major, N = 500: each stage's
// acceptance by a walk over the counts in long double, and the AOQ and ATI from
// the model's own sum (not the simplified form the program uses).
TEST(RectifyingInspection, ThreeStagePlanBelowFullEfficiencyByAnIndependentWalk) {
  const SamplingPlan plan = plan_of({20, 0, 3}, {30, 2, 4}, {40, 3}, 0.9);
  const int lot = 500;
  RectifyingInspection r(plan, lot);
  for (double percent : {1.0, 3.0, 6.0, 12.0}) {
    const long double total = percent / 100.0L * 0.9L, major = total * 0.25L;  // share index 2 is 25 %
    const auto t1 = testing::reference_sample_terms(20, total - major, major);
    const auto t2 = testing::reference_sample_terms(30, total - major, major);
    const auto t3 = testing::reference_sample_terms(40, total - major, major);
    long double p1 = 0, p2 = 0, p3 = 0;
    for (int d1 = 0; d1 <= 20; ++d1) {
      if (d1 <= 0) {
        p1 += t1[d1];
        continue;
      }
      if (d1 >= 3) continue;
      for (int d2 = 0; d2 <= 30; ++d2) {
        const int two = d1 + d2;
        if (two <= 2) {
          p2 += t1[d1] * t2[d2];
          continue;
        }
        if (two >= 4) continue;
        for (int d3 = 0; d3 <= 40; ++d3)
          if (two + d3 <= 3) p3 += t1[d1] * t2[d2] * t3[d3];
      }
    }
    const long double p = percent / 100.0L, e = 0.9L, rejected = 1 - p1 - p2 - p3;
    const int n[] = {20, 50, 90};
    const long double accepted[] = {p1, p2, p3};
    long double outgoing = rejected * p * (1 - e) * lot, inspected = rejected * lot;
    for (int i = 0; i < 3; ++i) {
      outgoing += accepted[i] * (p * (lot - n[i]) + p * (1 - e) * n[i]);
      inspected += accepted[i] * n[i];
    }
    const std::vector<double> stages = r.stage_acceptance(percent, MAJOR_SHARES[2]);
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_NEAR(stages[0], static_cast<double>(p1), 1e-12) << percent;
    EXPECT_NEAR(stages[2], static_cast<double>(p3), 1e-12) << percent;
    EXPECT_NEAR(r.aoq(percent, MAJOR_SHARES[2]), static_cast<double>(100 * outgoing / lot), 1e-9) << percent;
    EXPECT_NEAR(r.ati(percent, MAJOR_SHARES[2]), static_cast<double>(inspected), 1e-7) << percent;
    EXPECT_NEAR(stages[0] + stages[1] + stages[2],
                static_cast<double>(testing::reference_acceptance(plan, percent, 2)), 1e-12)
        << percent;
  }
}

// At 20 % efficiency a screened lot still keeps 80 % of its nonconforming units,
// so the AOQ only rises: there is no AOQL. At 100 % the same plan has one, and
// the peak found is no lower than any AOQ on a fine scan.
TEST(RectifyingInspection, LowEfficiencyHasNoPeakAndThePeakIsTheHighestPoint) {
  RectifyingInspection low(plan_of({89, 2, 3}, 0.20), 10000);
  EXPECT_FALSE(low.aoql(0.0).has_value());
  RectifyingInspection full(plan_of({80, 1, 4}, {80, 4, 5}), 2000);
  const auto peak = full.aoql(0.1);
  ASSERT_TRUE(peak.has_value());
  for (int k = 0; k <= 2000; ++k) EXPECT_LE(full.aoq(k * 0.005, 0.1), peak->aoql + 1e-4) << k * 0.005;
  EXPECT_NEAR(full.aoq(peak->percentage, 0.1), peak->aoql, 1e-12);
}

TEST(RectifyingInspection, TheLotMustHoldThePlansUnits) {
  EXPECT_THROW(RectifyingInspection(plan_of({80, 1, 4}, {80, 4, 5}), 159), std::invalid_argument);
  EXPECT_NO_THROW(RectifyingInspection(plan_of({80, 1, 4}, {80, 4, 5}), 160));
}

TEST(RectifyingInspection, AoqStaysWithinALimitJustAboveThePeakAndNotJustBelowIt) {
  RectifyingInspection full(plan_of({80, 1, 4}, {80, 4, 5}), 2000);
  const double peak = full.aoql(0.1, 1e-7)->aoql;
  EXPECT_TRUE(full.aoq_stays_within(peak + 1e-5, 99, 0.1));
  EXPECT_FALSE(full.aoq_stays_within(peak - 1e-5, 99, 0.1));
  // Below full efficiency the AOQ climbs again beyond its first maximum, towards
  // p (1 - e) and past any limit.
  RectifyingInspection partial(plan_of({80, 1, 4}, {80, 4, 5}, 0.9), 2000);
  const auto first = partial.aoql(0.0, 1e-7);
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(partial.aoq_stays_within(first->aoql + 1e-5, first->percentage, 0.0));
  EXPECT_FALSE(partial.aoq_stays_within(first->aoql - 1e-5, first->percentage, 0.0));
  EXPECT_FALSE(partial.aoq_stays_within(first->aoql + 1e-5, 99, 0.0));
}

}  // namespace
}  // namespace lotvista::analysis
