#include "analysis/finite_lot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/plan_analysis.h"
#include "tests/support/plans.h"
#include "tests/support/reference_finite_lot.h"

namespace lotvista::analysis {
namespace {

using testing::choose;

// The textbook OC of an isolated lot: n = 50, c = 1 from N = 200 with D = 4
// nonconforming units, every one found and none major.
TEST(FiniteLot, OneStageIsTheHypergeometricSum) {
  const FiniteLot lot(testing::plan_of({50, 1, 2}, 1.0), 200);
  for (long long d : {0, 1, 4, 10, 60, 200}) {
    const long double expected = testing::one_stage_lot_acceptance(200, d, 50, 1);
    EXPECT_NEAR(lot.at_count(d, 0.0).acceptance, static_cast<double>(expected), 1e-12) << d;
    EXPECT_DOUBLE_EQ(lot.at_count(d, 0.0).asn, 50.0);
  }
  // Between whole counts, the straight line: 1 % of 200 is 2 units, 1.25 % is 2.5.
  const double two = lot.at_count(2, 0.0).acceptance, three = lot.at_count(3, 0.0).acceptance;
  EXPECT_DOUBLE_EQ(lot.at_percentage(1.0, 0.0).acceptance, two);
  EXPECT_NEAR(lot.at_percentage(1.25, 0.0).acceptance, (two + three) / 2, 1e-15);
}

// Two stages worked out in whole numbers: N = 12, D = 3, n1 = n2 = 3, a1 = 0,
// r1 = 2, a2 = 1. Counting the samples: accepted at once with none in the first
// three units; with one, the second three (from 9 units, 2 of them nonconforming)
// may hold none more. Of the 220 first samples 84 hold none and 108 hold one; of
// the 84 second samples 35 hold none. So P = 84/220 + 108/220 * 35/84, and the
// ASN is 3 + 3 * 108/220.
TEST(FiniteLot, TwoStagesAsCountedInWholeNumbers) {
  const FiniteLot lot(testing::plan_of({3, 0, 2}, {3, 1, 2}, 1.0), 12);
  const FiniteLot::Evaluation result = lot.at_count(3, 0.0);
  EXPECT_NEAR(result.acceptance, 84.0 / 220 + 108.0 / 220 * 35.0 / 84, 1e-14);
  EXPECT_NEAR(result.asn, 3 + 3 * 108.0 / 220, 1e-12);
}

// Three stages with majors and a testing efficiency below 100 %, against a sum
// over another order: first which of the D units are found majors and found
// minors (multinomial), then the three samples as draws from three kinds of
// units, no found major among them.
TEST(FiniteLot, ThreeStagesWithMajorsByAnotherSummation) {
  const SamplingPlan plan = testing::plan_of({5, 0, 3}, {5, 2, 4}, {5, 3}, 0.8);
  const long long n = 30;
  const FiniteLot lot(plan, n);
  for (const double m : {0.0, 0.25, 1.0}) {
    for (long long d : {0, 2, 5, 9, 30}) {
      const long double e = 0.8L, major = e * m, minor = e * (1 - m), missed = 1 - e;
      long double accepted = 0.0L;
      for (long long dm = 0; dm <= d; ++dm)       // found majors in the lot
        for (long long dn = 0; dn + dm <= d; ++dn) {  // found minors
          const long double labels = choose(d, dm) * choose(d - dm, dn) * std::pow(major, dm) * std::pow(minor, dn) *
                                     std::pow(missed, d - dm - dn);
          if (labels == 0.0L) continue;
          const long long rest = n - dm - dn;  // units that pass as conforming
          // A sample of s from units with `minors` found minors and `others` that pass, no major.
          const auto draw = [&](long long s, long long pool, long long minors, long long others, long long j) {
            return choose(minors, j) * choose(others, s - j) / choose(pool, s);
          };
          long double plan_accepts = 0.0L;
          for (long long j1 = 0; j1 <= 5; ++j1) {
            const long double p1 = draw(5, n, dn, rest, j1);
            if (p1 == 0 || j1 >= 3) continue;
            if (j1 <= 0) { plan_accepts += p1; continue; }
            for (long long j2 = 0; j2 <= 5; ++j2) {
              const long double p2 = draw(5, n - 5, dn - j1, rest - (5 - j1), j2);
              const long long c2 = j1 + j2;
              if (p2 == 0 || c2 >= 4) continue;
              if (c2 <= 2) { plan_accepts += p1 * p2; continue; }
              for (long long j3 = 0; j3 + c2 <= 3; ++j3)
                plan_accepts += p1 * p2 * draw(5, n - 10, dn - c2, rest - (10 - c2), j3);
            }
          }
          accepted += labels * plan_accepts;
        }
      EXPECT_NEAR(lot.at_count(d, m).acceptance, static_cast<double>(accepted), 1e-12) << "m " << m << " D " << d;
    }
  }
}

// A lot of a million units is nearly a process: the curves agree within 1e-3
// (the samples are 160 units, so drawing without replacement changes the
// chances by about n / N).
TEST(FiniteLot, ALargeLotFollowsTheProcessCurve) {
  const SamplingPlan plan = testing::plan_of({80, 1, 4}, {80, 4, 5}, 0.95);
  const FiniteLot lot(plan, 1000000);
  PlanAnalysis process(plan);
  for (const double m : {0.0, 0.1, 1.0}) {
    for (const double percentage : {0.5, 1.0, 2.5, 5.0}) {
      EXPECT_NEAR(lot.at_percentage(percentage, m).acceptance, process.acceptance(percentage, m), 1e-3)
          << percentage << " " << m;
      EXPECT_NEAR(lot.at_percentage(percentage, m).asn, *process.average_sample_number(percentage, m), 0.1)
          << percentage << " " << m;
    }
  }
}

TEST(FiniteLot, TheLotMustHoldThePlansUnits) {
  EXPECT_THROW(FiniteLot(testing::plan_of({80, 1, 4}, {80, 4, 5}, 1.0), 159), std::invalid_argument);
  EXPECT_NO_THROW(FiniteLot(testing::plan_of({80, 1, 4}, {80, 4, 5}, 1.0), 160));
}

}  // namespace
}  // namespace lotvista::analysis
