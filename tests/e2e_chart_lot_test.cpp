// lotvista-chart --lot: the AOQ and ATI panels against an independent evaluation
// of rectifying inspection, the AOQL marked on them and listed by --points, and
// side by side.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "tests/companion_runs.h"
#include "tests/support/reference_acceptance.h"
#include "tests/support/reference_finite_lot.h"
#include "tests/support/reference_lots.h"
#include "tests/support/svg_reading.h"
#include "tests/transcript.h"

namespace lotvista {
namespace {

using namespace testing;

const SamplingPlan kExamplePlan = testing::plan_of({80, 1, 4}, {80, 4, 5}, 0.95);
constexpr int kLot = 2000;

ReferenceLot reference_lot(double percentage, int share) {
  return testing::reference_lot(kExamplePlan, kLot, percentage, share);
}

// The largest AOQ on a scan of 0.001 % steps up to 6 %, and where.
std::pair<double, double> scanned_peak(int share) { return scanned_aoql(kExamplePlan, kLot, share, 6.0); }

TEST(ChartLot, FourPanelsWithAoqAndAtiCurvesAndTheAoqlMarked) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  const Command run = chart(dir, "plan80.csv --lot 2000");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = read_file(dir.path() + "/work/plan80.svg");
  for (const char* id : {"oc", "asn", "aoq", "ati"}) EXPECT_NE(panel(svg, id), "") << id;
  const std::string aoq = panel(svg, "aoq"), ati = panel(svg, "ati");
  const std::vector<Curve> aoq_curves = curves(aoq), ati_curves = curves(ati);
  ASSERT_EQ(aoq_curves.size(), 5u);
  ASSERT_EQ(ati_curves.size(), 5u);
  for (int share = 0; share < 5; ++share) {
    ASSERT_GE(aoq_curves[share].line.size(), 100u);
    for (const auto& [x, y] : aoq_curves[share].line)
      EXPECT_NEAR(y, reference_lot(x, share).aoq, 0.005) << "share " << share << " at " << x;
    for (const auto& [x, y] : ati_curves[share].line)
      EXPECT_NEAR(y, reference_lot(x, share).ati, 1.0) << "share " << share << " at " << x;
    // Between the drawn points the line stays close to the curve too.
    for (double x = 0.05; x < 6; x += 0.1)
      EXPECT_NEAR(value_at(aoq_curves[share].line, x), reference_lot(x, share).aoq, 0.01)
          << share << " at " << x;
  }
  EXPECT_EQ(texts_of_class(ati, "reference-label"), (std::vector<std::string>{"N = 2000, the whole lot"}));
  const auto [peak, where] = scanned_peak(0);
  // At 95 % efficiency the AOQL is the first peak, and the largest AOQ in range is
  // said beside it (here the same: the AOQ falls after the peak up to the axis's 8 %).
  const std::vector<std::string> details = texts_of_class(aoq, "legend-detail");
  ASSERT_EQ(details.size(), 5u) << "the largest is the first peak here, and said once";
  char expected[64];
  std::snprintf(expected, sizeof expected, "first peak %.2f%% at ", peak);
  EXPECT_EQ(details[0].substr(0, details[0].find(" at ") + 4), expected);
  // The AOQ is flat at its peak: where it is reached is known less closely.
  EXPECT_NEAR(std::stod(details[0].substr(details[0].find(" at ") + 4)), where, 0.05);
  EXPECT_EQ(count_of(aoq, "class=\"peak\""), 5u) << "one AOQL line per share";
  EXPECT_NE(svg.find("rises again towards p(1 - e)."), std::string::npos) << "the panel says why";
  expect_well_formed_and_renderable(dir, "plan80.svg");
}

TEST(ChartLot, PointsListTheAoqlAndWhereOfEachShare) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  const Command run = chart(dir, "plan80.csv --lot 2000 --points");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = tab_rows(run.out);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"major_share", "producer_quality", "indifference_quality",
                                               "consumer_quality", "aoql", "aoql_quality", "aoq_max",
                                               "aoq_max_quality"}));
  for (int share = 0; share < 5; ++share) {
    const auto [peak, where] = scanned_peak(share);
    ASSERT_EQ(rows[share + 1].size(), 8u);
    EXPECT_NEAR(std::stod(rows[share + 1][4]), peak, 1.5e-4) << share;
    // The AOQ is flat at its peak: where it is reached is known less closely.
    EXPECT_NEAR(std::stod(rows[share + 1][5]), where, 0.05) << share;
    EXPECT_EQ(rows[share + 1][6], rows[share + 1][4]) << "up to the axis's 8 % nothing passes the first peak";
  }
  // Up to 40 % the AOQ climbs past the first peak towards p (1 - e): the largest
  // in range is above every point of the curve there, and is the curve's value.
  const auto wide = tab_rows(chart(dir, "plan80.csv --lot 2000 --tsv --max 40").out);
  for (int share = 0; share < 5; ++share) {
    const double largest = std::stod(wide[share + 1][6]), at = std::stod(wide[share + 1][7]);
    EXPECT_GT(largest, std::stod(wide[share + 1][4]) + 0.2) << share;
    EXPECT_NEAR(reference_lot(at, share).aoq, largest, 1e-3) << share;
    for (double x = 0.1; x <= 40; x += 0.1) EXPECT_LE(reference_lot(x, share).aoq, largest + 1.5e-4) << share << " " << x;
  }
  const Command without = chart(dir, "plan80.csv --points");
  EXPECT_EQ(tab_rows(without.out)[0].size(), 4u) << "without --lot nothing changes";
  // At 100 % efficiency the AOQL is the largest AOQ, and nothing is added.
  ASSERT_TRUE(run_batch(dir, "full", "full\n80\n1\n4\n80\n4\n5\n100\n-1\n"));
  EXPECT_EQ(tab_rows(chart(dir, "full.csv --lot 2000 --tsv").out)[0].size(), 6u);
}

TEST(ChartLot, AtLowEfficiencyTheAoqOnlyRisesAndNoAoqlIsGiven) {
  ScratchDirectory dir;
  // 20 % efficiency: screened lots keep 80 % of their nonconforming units.
  ASSERT_TRUE(run_batch(dir, "low", "low\n50\n1\n\n20\n5\n-1\n"));
  const Command points = chart(dir, "low.csv --lot 1000 --points --share 0");
  ASSERT_EQ(points.status, 0) << points.err;
  const auto rows = tab_rows(points.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][4], "-");
  EXPECT_EQ(rows[1][5], "-");
  const Command drawn = chart(dir, "low.csv --lot 1000 --share 0");
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  const std::string aoq = panel(read_file(dir.path() + "/work/low.svg"), "aoq");
  // Only the largest in range, at its top: the curve rises all the way.
  const std::vector<std::string> details = texts_of_class(aoq, "legend-detail");
  ASSERT_EQ(details.size(), 2u);
  EXPECT_EQ(details[0], "no first peak: the AOQ only rises");
  EXPECT_EQ(details[1].substr(details[1].find(" at ")), " at " + rows[1][7] + "%");
  EXPECT_EQ(count_of(aoq, "class=\"peak\""), 0u);
}

// With a process average the ATI panel marks each curve's ATI there, the legend
// gives it, and --tsv lists it; without a lot size the option is refused.
TEST(ChartLot, TheAtiAtTheProcessAverageIsMarked) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  const auto rows = tab_rows(chart(dir, "plan80.csv --lot 2000 --average 1 --tsv").out);
  ASSERT_EQ(rows.size(), 6u);
  ASSERT_EQ(rows[0].back(), "ati_at_average");
  for (int share = 0; share < 5; ++share)
    EXPECT_NEAR(std::stod(rows[share + 1].back()), reference_lot(1.0, share).ati, 0.01) << share;
  ASSERT_EQ(chart(dir, "plan80.csv --lot 2000 --average 1 -o marked.svg").status, 0);
  const std::string ati = panel(read_file(dir.path() + "/work/marked.svg"), "ati");
  EXPECT_EQ(count_of(ati, "class=\"peak\""), 5u);
  char expected[64];
  std::snprintf(expected, sizeof expected, "ATI %.1f at 1%%", reference_lot(1.0, 0).ati);
  EXPECT_EQ(texts_of_class(ati, "legend-detail").front(), expected);
  const Command refused = chart(dir, "plan80.csv --average 1 --tsv");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "lotvista-chart: --average marks the ATI at the process average on the lots' panels: give "
                         "--lot too; see --help\n");
}

// The isolated lot (type A): n = 50, c = 1 in lots of 200, every unit found. Its
// risk points bracket where the hypergeometric sum, straight between whole
// counts, falls to each level; the chart draws it solid, with a dot at every
// count, in front of the dashed process curves.
TEST(ChartLot, FiniteDrawsTheIsolatedLotBesideTheProcess) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "n50", "n50\n50\n1\n2\n100\n1\n2\n-1\n"));
  const auto yield = [](double percentage) { return testing::one_stage_lot_yield(200, 50, 1, percentage); };
  const auto rows = tab_rows(chart(dir, "n50.csv --lot 200 --finite --tsv --major 0").out);
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(std::vector<std::string>(rows[0].end() - 3, rows[0].end()),
            (std::vector<std::string>{"producer_quality_lot", "indifference_quality_lot", "consumer_quality_lot"}));
  const double levels[] = {95, 50, 10};
  for (int k = 0; k < 3; ++k) {
    const double quality = std::stod(rows[1][rows[1].size() - 3 + k]);
    EXPECT_LE(yield(quality + 0.01), levels[k]) << levels[k];
    EXPECT_GT(yield(quality - 0.01), levels[k]) << levels[k];
  }
  // Drawing without replacement protects more: the lot's consumer's quality lies below the process's.
  EXPECT_LT(std::stod(rows[1].back()), std::stod(rows[1][3]));

  ASSERT_EQ(chart(dir, "n50.csv --lot 200 --finite -o finite.svg").status, 0);
  const std::string oc = panel(read_file(dir.path() + "/work/finite.svg"), "oc");
  EXPECT_EQ(count_of(oc, "class=\"curve-line process\""), 5u) << "the process curves, dashed";
  EXPECT_EQ(count_of(oc, "data-lot=\"isolated\""), 5u);
  EXPECT_EQ(count_of(oc, "class=\"count\""), 5u * 25) << "a dot at each count from 0 to 24 of 200 (12 %)";
  expect_well_formed_and_renderable(dir, "finite.svg");

  // A lot of a billion: the log factorials past a million are taken as needed,
  // and the lot's risk points are the process's.
  const auto huge = tab_rows(chart(dir, "n50.csv --lot 1000000000 --finite --tsv --major 0").out);
  ASSERT_EQ(huge.size(), 2u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(huge[1][huge[1].size() - 3 + k], huge[1][1 + k]) << k;

  const Command refused = chart(dir, "n50.csv --finite --tsv");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "lotvista-chart: --finite draws an isolated lot of --lot N units beside the process: give "
                         "--lot too; see --help\n");
}

TEST(ChartLot, SideBySideOneAoqAndAtiCurvePerPlan) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  ASSERT_TRUE(run_batch(dir, "p132", "p132\n132\n3\n\n100\n1\n5\n-1\n"));
  const Command run = chart(dir, "plan80.csv p132.csv --lot 2000 -o both.svg");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = read_file(dir.path() + "/work/both.svg");
  const std::vector<Curve> aoq = curves(panel(svg, "aoq")), ati = curves(panel(svg, "ati"));
  ASSERT_EQ(aoq.size(), 2u);
  ASSERT_EQ(ati.size(), 2u);
  for (const auto& [x, y] : aoq[0].line) EXPECT_NEAR(y, reference_lot(x, 0).aoq, 0.005) << x;
  const SamplingPlan single = testing::plan_of({132, 3, 4});
  for (const auto& [x, y] : ati[1].line) {
    const double accepted = static_cast<double>(reference_acceptance(single, x, 0));
    EXPECT_NEAR(y, 132 * accepted + kLot * (1 - accepted), 1.0) << x;
  }
  EXPECT_EQ(count_of(panel(svg, "aoq"), "class=\"peak\""), 2u);
  expect_well_formed_and_renderable(dir, "both.svg");
}

}  // namespace
}  // namespace lotvista
