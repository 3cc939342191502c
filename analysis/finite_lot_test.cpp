#include "analysis/finite_lot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/plan_analysis.h"
#include "analysis/lot_sampling.h"
#include "analysis/staged_analysis.h"
#include "tests/support/exact_lot.h"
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

// A plan with its unit chances as whole weights (found major : found minor :
// missed), for the exact reference.
struct WeightedPlan {
  const char* name;
  SamplingPlan plan;
  std::vector<testing::ExactStage> stages;
  std::uint32_t major, minor, missed;
  double major_fraction() const { return static_cast<double>(major) / (major + minor); }
};

std::vector<WeightedPlan> weighted_plans() {
  return {
      {"one stage", testing::plan_of({50, 1, 2}, 1.0), {{50, 1, 2}}, 0, 1, 0},
      // e = 95 %, a quarter of the nonconforming units major: 19 : 57 : 4 in 80.
      {"two stages", testing::plan_of({20, 0, 3}, {20, 3, 4}, 0.95), {{20, 0, 3}, {20, 3, 4}}, 19, 57, 4},
      // e = 90 %, a tenth major: 9 : 81 : 10 in 100.
      {"three stages", testing::plan_of({13, 0, 3}, {13, 2, 4}, {13, 4}, 0.9), {{13, 0, 3}, {13, 2, 4}, {13, 4, 5}},
       9, 81, 10},
  };
}

void expect_relative(double got, long double exact, double tolerance, const std::string& what) {
  EXPECT_LE(std::fabs(static_cast<long double>(got) - exact), tolerance * std::fabs(exact))
      << what << ": " << got << " against " << static_cast<double>(exact);
}

// Acceptance, ASN, AOQ and ATI at whole counts against sums in whole numbers, in
// lots of a thousand, a million and a billion units: the error stays at the
// doubles' own, whatever the lot's size.
TEST(FiniteLot, EveryFigureIsExactInLotsUpToABillion) {
  for (const WeightedPlan& w : weighted_plans()) {
    for (const long long lot : {1000LL, 1000000LL, 1000000000LL}) {
      const FiniteLot finite(w.plan, lot);
      for (const long long per_mille : {5LL, 20LL, 70LL}) {
        const long long d = lot / 1000 * per_mille;
        const testing::ExactLotFigures exact = testing::exact_lot(w.stages, lot, d, w.major, w.minor, w.missed);
        const FiniteLot::Evaluation got = finite.at_count(d, w.major_fraction());
        const std::string where = std::string(w.name) + ", N " + std::to_string(lot) + ", D " + std::to_string(d);
        expect_relative(got.acceptance, exact.acceptance, 1e-12, where + " acceptance");
        expect_relative(got.asn, exact.asn, 1e-12, where + " ASN");
        expect_relative(got.aoq, exact.aoq, 1e-12, where + " AOQ");
        expect_relative(got.ati, exact.ati, 1e-12, where + " ATI");
      }
    }
  }
}

// Between whole counts every figure is the straight line between the exact
// figures at the counts on either side, the ASN, AOQ and ATI as the acceptance.
TEST(FiniteLot, EveryFigureIsTheStraightLineBetweenWholeCounts) {
  const WeightedPlan w = weighted_plans()[1];
  const FiniteLot finite(w.plan, 250);
  // 1 % of 250 is 2.5 units, 3.1 % is 7.75.
  for (const auto& [percentage, below, part] : std::vector<std::tuple<double, long long, double>>{{1.0, 2, 0.5}, {3.1, 7, 0.75}}) {
    const auto low = testing::exact_lot(w.stages, 250, below, w.major, w.minor, w.missed);
    const auto high = testing::exact_lot(w.stages, 250, below + 1, w.major, w.minor, w.missed);
    const auto line = [&](long double a, long double b) { return a + part * (b - a); };
    const FiniteLot::Evaluation got = finite.at_percentage(percentage, w.major_fraction());
    expect_relative(got.acceptance, line(low.acceptance, high.acceptance), 1e-12, "acceptance");
    expect_relative(got.asn, line(low.asn, high.asn), 1e-12, "ASN");
    expect_relative(got.aoq, line(low.aoq, high.aoq), 1e-12, "AOQ");
    expect_relative(got.ati, line(low.ati, high.ati), 1e-12, "ATI");
  }
}

// A plan that takes the whole lot is a 100 % inspection of the units found: at
// full efficiency it accepts exactly the lots with at most Ac nonconforming, and
// every nonconforming unit is found and replaced, accepted or not.
TEST(FiniteLot, APlanOfTheWholeLotInspectsEveryUnit) {
  const FiniteLot lot(testing::plan_of({30, 2, 3}, 1.0), 30);
  for (long long d = 0; d <= 30; ++d) {
    const FiniteLot::Evaluation at = lot.at_count(d, 0.0);
    EXPECT_EQ(at.acceptance, d <= 2 ? 1.0 : 0.0) << d;
    EXPECT_EQ(at.asn, 30.0);
    EXPECT_EQ(at.ati, 30.0);
    EXPECT_EQ(at.aoq, 0.0) << d;
  }
  // Below full efficiency the found minors decide: at 90 %, 0 : 9 : 1, two
  // stages of 15 taking all 30 units.
  const SamplingPlan two = testing::plan_of({15, 0, 3}, {15, 2, 3}, 0.9);
  const FiniteLot whole(two, 30);
  for (const long long d : {1LL, 3LL, 8LL, 30LL}) {
    const auto exact = testing::exact_lot({{15, 0, 3}, {15, 2, 3}}, 30, d, 0, 9, 1);
    const FiniteLot::Evaluation got = whole.at_count(d, 0.0);
    expect_relative(got.acceptance, exact.acceptance, 1e-13, "acceptance at " + std::to_string(d));
    expect_relative(got.aoq, exact.aoq, 1e-13, "AOQ at " + std::to_string(d));
    expect_relative(got.ati, exact.ati, 1e-13, "ATI at " + std::to_string(d));
  }
}

// The chances of the found minors among x drawn units are kept per x and
// extended when a later stage asks for more counts than an earlier one did.
TEST(FiniteLot, RowsOfFoundCountsExtendedLaterStayExact) {
  const long long lot = 200, d = 30;
  LotSampling sampling(lot, d, 0.9, 0.1);
  (void)sampling.last_stage_at_most(0, 40, 2);  // rows of two counts first
  const std::vector<std::vector<double>> rows = sampling.last_stage_at_most(0, 40, 7);
  for (int k = 0; k < 7; ++k) {
    const auto exact = testing::exact_lot({{40, k, k + 1}}, lot, d, 9, 81, 10);
    expect_relative(rows[0][static_cast<std::size_t>(std::min<int>(k, static_cast<int>(rows[0].size()) - 1))],
                    exact.acceptance, 1e-13, "at most " + std::to_string(k));
  }
}

// The largest AOQ over a range: at every whole count of a small lot against
// sums in whole numbers; in a large lot, where a grid and a refinement stand in
// for every count, against the lot's own AOQ at every count of the range.
TEST(FiniteLot, TheLargestAoqIsTheLargestOverTheCounts) {
  const WeightedPlan w = weighted_plans()[1];
  const FiniteLot small(w.plan, 300);
  long double best = 0;
  long long best_count = 0;
  for (long long d = 0; d <= 24; ++d) {  // up to 8 % of 300
    const long double aoq = testing::exact_lot(w.stages, 300, d, w.major, w.minor, w.missed).aoq;
    if (aoq > best) best = aoq, best_count = d;
  }
  const RectifyingInspection::Peak peak = small.largest_aoq(w.major_fraction(), 8.0);
  expect_relative(peak.aoql, best, 1e-12, "largest AOQ of a lot of 300");
  EXPECT_DOUBLE_EQ(peak.percentage, 100.0 * static_cast<double>(best_count) / 300);

  const FiniteLot large(testing::plan_of({125, 3, 4}, 1.0), 100000);
  double scanned = 0;
  for (long long d = 0; d <= 10000; ++d) scanned = std::max(scanned, large.at_count(d, 0.0).aoq);
  EXPECT_DOUBLE_EQ(large.largest_aoq(0.0, 10.0).aoql, scanned);
}

// Plans of more stages: seven stages of 15 units that accept nothing and cannot
// reach their reject numbers until the last are one sample of 105 units; and in
// a lot of a billion units the standard's multiple plan has the process's curve.
TEST(FiniteLot, SevenStagesAsOneSampleAndInALargeLot) {
  StagedPlan one_sample;
  for (int k = 1; k <= 6; ++k) one_sample.stages.push_back({15, -1, 15 * k + 1});
  one_sample.stages.push_back({15, 4, 5});
  const FiniteLot lot(one_sample, 300);
  for (long long d : {0, 2, 5, 12, 40}) {
    const long double expected = testing::one_stage_lot_acceptance(300, d, 105, 4);
    EXPECT_NEAR(lot.at_count(d, 0.0).acceptance, static_cast<double>(expected), 1e-12) << d;
    EXPECT_NEAR(lot.at_count(d, 0.0).asn, 105.0, 1e-9) << d;
  }
  StagedPlan multiple;
  multiple.efficiency = 0.9;
  const int accept[] = {-1, 0, 0, 1, 2, 3, 4}, reject[] = {2, 3, 3, 4, 4, 5, 5};
  for (int k = 0; k < 7; ++k) multiple.stages.push_back({20, accept[k], reject[k]});
  const FiniteLot large(multiple, 1000000000);
  StagedAnalysis process(multiple);
  for (double percentage : {0.5, 1.0, 2.0, 4.0}) {
    const FiniteLot::Evaluation e = large.at_percentage(percentage, 0.1);
    EXPECT_NEAR(e.acceptance, process.acceptance(percentage, 0.1), 1e-6) << percentage;
    EXPECT_NEAR(e.asn, *process.average_sample_number(percentage, 0.1), 1e-4) << percentage;
  }
}

TEST(FiniteLot, TheLotMustHoldThePlansUnits) {
  EXPECT_THROW(FiniteLot(testing::plan_of({80, 1, 4}, {80, 4, 5}, 1.0), 159), std::invalid_argument);
  EXPECT_NO_THROW(FiniteLot(testing::plan_of({80, 1, 4}, {80, 4, 5}, 1.0), 160));
}

}  // namespace
}  // namespace lotvista::analysis
