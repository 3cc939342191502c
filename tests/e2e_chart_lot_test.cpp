// lotvista-chart --lot: the AOQ and ATI panels against an independent evaluation
// of rectifying inspection, the AOQL marked on them and listed by --points, and
// side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "tests/companion_runs.h"
#include "tests/support/exact_lot.h"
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
  ASSERT_EQ(rows[0], (std::vector<std::string>{"major_share", "producer_quality", "indifference_quality",
                                               "consumer_quality", "aoql", "aoql_quality", "producer_quality_lot",
                                               "indifference_quality_lot", "consumer_quality_lot", "aoq_max_lot",
                                               "aoq_max_quality_lot"}));
  const double levels[] = {95, 50, 10};
  for (int k = 0; k < 3; ++k) {
    const double quality = std::stod(rows[1][static_cast<std::size_t>(6 + k)]);
    EXPECT_LE(yield(quality + 0.01), levels[k]) << levels[k];
    EXPECT_GT(yield(quality - 0.01), levels[k]) << levels[k];
  }
  // Drawing without replacement protects more: the lot's consumer's quality lies below the process's.
  EXPECT_LT(std::stod(rows[1][8]), std::stod(rows[1][3]));

  ASSERT_EQ(chart(dir, "n50.csv --lot 200 --finite -o finite.svg").status, 0);
  const std::string oc = panel(read_file(dir.path() + "/work/finite.svg"), "oc");
  EXPECT_EQ(count_of(oc, "class=\"curve-line process\""), 5u) << "the process curves, dashed";
  EXPECT_EQ(count_of(oc, "data-lot=\"isolated\""), 5u);
  EXPECT_EQ(count_of(oc, "class=\"count\""), 5u * 25) << "a dot at each count from 0 to 24 of 200 (12 %)";
  // The table gives the lot's points and the process's, each block under its name.
  const std::string svg = read_file(dir.path() + "/work/finite.svg");
  EXPECT_EQ(texts_of_class(svg, "table-block"), (std::vector<std::string>{"A lot of 200 units (type A), solid curves:",
                                                                         "The process (type B), dashed curves:"}));
  const std::string lot_row = whole_group(svg, svg.find("<g class=\"table-row\" data-share=\"0\" data-lot=\"isolated\">"));
  const std::string process_row = whole_group(svg, svg.find("<g class=\"table-row\" data-share=\"0\">"));
  const std::vector<std::string> tsv = tab_rows(chart(dir, "n50.csv --lot 200 --finite --tsv").out)[1];
  EXPECT_EQ(texts_of_class(lot_row, "table-cell"), std::vector<std::string>(tsv.begin() + 6, tsv.begin() + 9));
  EXPECT_EQ(texts_of_class(process_row, "table-cell"), std::vector<std::string>(tsv.begin() + 1, tsv.begin() + 4));
  // The lot's AOQ and ATI, solid beside the stream's, at every count against sums in whole numbers.
  ASSERT_EQ(chart(dir, "n50.csv --lot 200 --finite --major 0 -o finite0.svg").status, 0);
  const std::string one = read_file(dir.path() + "/work/finite0.svg");
  for (const char* id : {"aoq", "ati"}) {
    const std::vector<Curve> drawn = curves(panel(one, id));
    ASSERT_EQ(drawn.size(), 2u) << "the stream's, dashed, and the lot's";
    EXPECT_EQ(count_of(panel(one, id), "data-lot=\"isolated\""), 1u);
    ASSERT_EQ(drawn[1].line.size(), 25u) << "every count from 0 to 24 of 200";
    for (const auto& [x, y] : drawn[1].line) {
      const long long d = std::llround(x * 2);
      const ExactLotFigures exact = exact_lot({{50, 1, 2}}, 200, d, 0, 1, 0);
      if (std::string(id) == "aoq")
        EXPECT_NEAR(y, static_cast<double>(exact.aoq), 0.005) << "AOQ at " << d;
      else
        EXPECT_NEAR(y, static_cast<double>(exact.ati), 0.5) << "ATI at " << d;
    }
  }
  expect_well_formed_and_renderable(dir, "finite.svg");

  // A lot of a billion: the lot's risk points are the process's.
  const auto huge = tab_rows(chart(dir, "n50.csv --lot 1000000000 --finite --tsv --major 0").out);
  ASSERT_EQ(huge.size(), 2u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(huge[1][static_cast<std::size_t>(6 + k)], huge[1][static_cast<std::size_t>(1 + k)]) << k;

  const Command refused = chart(dir, "n50.csv --finite --tsv");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "lotvista-chart: --finite draws an isolated lot of --lot N units beside the process: give "
                         "--lot too; see --help\n");
}

// A printed figure against its reference: within half a unit of its last decimal.
void expect_printed(const std::string& text, long double reference, int decimals, const std::string& what) {
  EXPECT_NEAR(std::stod(text), static_cast<double>(reference), 0.5 * std::pow(10.0, -decimals) + 1e-9)
      << what << ": " << text;
}

// --at and --at-count: the batch example's figures at listed qualities, the
// process's from an independent long double evaluation, the isolated lot's from
// sums in whole numbers (95 % efficiency, 10 % major: 95 : 855 : 50 in 1,000).
TEST(ChartLot, AtListsEachShareAtTheQualitiesAsked) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  const Command plain = chart(dir, "plan80.csv --at 0.5,2.5");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const auto rows = tab_rows(plain.out);
  ASSERT_EQ(rows.size(), 1u + 5 * 2);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"major_share", "quality", "acceptance", "asn"}));
  for (int share = 0; share < 5; ++share) {
    for (int k = 0; k < 2; ++k) {
      const std::vector<std::string>& row = rows[1 + share * 2 + k];
      const double percentage = k == 0 ? 0.5 : 2.5;
      EXPECT_EQ(row[0], (std::vector<std::string>{"0", "10", "25", "50", "100"}[static_cast<std::size_t>(share)]));
      EXPECT_EQ(std::stod(row[1]), percentage);
      expect_printed(row[2], reference_acceptance(kExamplePlan, percentage, share), 6, "acceptance");
      // ASN = n1 + n2 P(a1 < d1 < r1, no major among the first 80).
      const long double total = percentage / 100.0L * 0.95L, major = total * MAJOR_SHARES[share];
      const std::vector<long double> first = reference_sample_terms(80, total - major, major);
      expect_printed(row[3], 80 + 80 * (first[2] + first[3]), 3, "ASN");
    }
  }

  const Command lot = chart(dir, "plan80.csv --lot 2000 --finite --major 10 --at 1 --at-count 4,20");
  ASSERT_EQ(lot.status, 0) << lot.err;
  const auto lot_rows = tab_rows(lot.out);
  ASSERT_EQ(lot_rows.size(), 4u);
  EXPECT_EQ(lot_rows[0], (std::vector<std::string>{"major_share", "quality", "count", "acceptance", "asn", "aoq", "ati",
                                                   "acceptance_lot", "asn_lot", "aoq_lot", "ati_lot"}));
  const std::vector<ExactStage> stages = {{80, 1, 4}, {80, 4, 5}};
  for (const auto& [row, count] : {std::pair<int, long long>{1, 20}, {2, 4}, {3, 20}}) {
    const std::vector<std::string>& r = lot_rows[static_cast<std::size_t>(row)];
    const double percentage = 100.0 * static_cast<double>(count) / kLot;
    EXPECT_EQ(r[2], row == 1 ? "-" : std::to_string(count));
    expect_printed(r[3], reference_acceptance(kExamplePlan, percentage, 1), 6, "acceptance");
    const ReferenceLot stream = reference_lot(percentage, 1);
    expect_printed(r[5], stream.aoq, 4, "AOQ");
    expect_printed(r[6], stream.ati, 3, "ATI");
    const ExactLotFigures exact = exact_lot(stages, kLot, count, 95, 855, 50);
    expect_printed(r[7], exact.acceptance, 6, "lot acceptance");
    expect_printed(r[8], exact.asn, 3, "lot ASN");
    expect_printed(r[9], exact.aoq, 4, "lot AOQ");
    expect_printed(r[10], exact.ati, 3, "lot ATI");
  }
  // 1 % of 2,000 is the count 20: the same row twice.
  EXPECT_EQ(std::vector<std::string>(lot_rows[1].begin() + 3, lot_rows[1].end()),
            std::vector<std::string>(lot_rows[3].begin() + 3, lot_rows[3].end()));

  for (const auto& [arguments, message] : std::vector<std::pair<std::string, std::string>>{
           {"plan80.csv --at-count 4", "--at-count counts the nonconforming units of an isolated lot: give --lot N "
                                       "--finite too"},
           {"plan80.csv --lot 2000 --finite --at-count 2001", "option --at-count: 2001 nonconforming units are more "
                                                              "than a lot of 2000 holds"},
           {"plan80.csv --at 1,,2", "option --at needs values separated by commas, as --at 0.5,1,2.5"},
           {"plan80.csv --at 101", "option --at: 101 is not a percentage from 0 to 100"},
           {"plan80.csv --at 1 -o x.svg", "--at prints rows instead of writing a chart: give no -o"}}) {
    const Command refused = chart(dir, arguments);
    EXPECT_EQ(refused.status, 2) << arguments;
    EXPECT_EQ(refused.err, "lotvista-chart: " + message + "; see --help\n");
    EXPECT_EQ(refused.out, "");
  }
}

// Runs lotvista on a batch file BASE.in already in the work folder, leaving BASE.csv.
bool run_batch_file(const ScratchDirectory& dir, const std::string& base) {
  return dir.run("B\n" + base + "\n\n").exit_status == 0 && read_file(dir.path() + "/work/" + base + ".csv") != "";
}

// The chart's verdicts on a lot are the design's: each plan designed for a lot
// meets both points in that lot, at the same acceptances, though for a lot of 200
// (AQL 1 %, LTPD 5 %) the process's curve would not; also with majors and an
// efficiency below 100 %.
TEST(ChartLot, TheLotsVerdictsAreTheDesignsForThatLot) {
  struct Case {
    std::string requirement;  // as both programs take it
    std::string lot, major, efficiency;
    bool process_fails;
  };
  for (const Case& c : {Case{"--aql 1 --ltpd 5", "200", "0", "100", true},
                        Case{"--aql 0.5 --ltpd 4", "1000", "5", "90", false}}) {
    ScratchDirectory dir;
    const std::string asked = c.requirement + " --lot " + c.lot + " --finite --major " + c.major;
    const Command designed = design(dir, asked + " --efficiency " + c.efficiency + " --tsv");
    ASSERT_EQ(designed.status, 0) << designed.err;
    ASSERT_EQ(design(dir, asked + " --efficiency " + c.efficiency + " -o fin").status, 0);
    const auto plans = tab_rows(designed.out);
    ASSERT_EQ(plans.size(), 4u);
    for (int k = 1; k <= 3; ++k) {
      const std::string base = "fin-" + std::to_string(k);
      ASSERT_TRUE(run_batch_file(dir, base)) << base;
      const auto rows = tab_rows(chart(dir, base + ".csv " + asked + " --tsv").out);
      ASSERT_EQ(rows.size(), 2u);
      const auto cell = [&](const std::string& name) {
        const auto at = std::find(rows[0].begin(), rows[0].end(), name);
        return at == rows[0].end() ? std::string("missing ") + name : rows[1][static_cast<std::size_t>(at - rows[0].begin())];
      };
      EXPECT_EQ(cell("accepted_at_aql_lot"), plans[static_cast<std::size_t>(k)][9]) << asked << " " << base;
      EXPECT_EQ(cell("accepted_at_ltpd_lot"), plans[static_cast<std::size_t>(k)][10]) << asked << " " << base;
      EXPECT_EQ(cell("meets_lot"), "yes") << asked << " " << base;
      if (c.process_fails) {
        EXPECT_EQ(cell("meets"), "no") << base << ": the process's curve is not the lot's";
      }
      ASSERT_EQ(chart(dir, base + ".csv " + asked + " -o " + base + ".svg").status, 0);
      const std::string svg = read_file(dir.path() + "/work/" + base + ".svg");
      const std::string row = whole_group(
          svg, svg.find("<g class=\"table-row\" data-share=\"" + c.major + "\" data-lot=\"isolated\">"));
      EXPECT_EQ(texts_of_class(row, "table-cell").back(), "yes") << asked << " " << base;
    }
  }
}

// A plan that takes the whole lot is a 100 % inspection: the design proposes
// n1 = 10, a1 = 1 for a lot of 10, and the chart takes it; a smaller lot is
// refused with the units it lacks.
TEST(ChartLot, APlanOfTheWholeLotIsAFullInspection) {
  ScratchDirectory dir;
  ASSERT_EQ(design(dir, "--aql 1 --ltpd 19.5 --lot 10 --finite --stages 1 -o w10").status, 0);
  ASSERT_TRUE(run_batch_file(dir, "w10-1"));
  const Command at = chart(dir, "w10-1.csv --lot 10 --finite --major 0 --at-count 0,1,2,10");
  ASSERT_EQ(at.status, 0) << at.err;
  const auto rows = tab_rows(at.out);
  ASSERT_EQ(rows.size(), 5u);
  const char* const accepted[] = {"1.000000", "1.000000", "0.000000", "0.000000"};
  for (int k = 0; k < 4; ++k) {
    const std::vector<std::string>& r = rows[static_cast<std::size_t>(k + 1)];
    EXPECT_EQ(std::vector<std::string>(r.begin() + 7, r.end()),
              (std::vector<std::string>{accepted[k], "10.000", "0.0000", "10.000"}))
        << "every unit inspected, every nonconforming unit found";
  }
  EXPECT_EQ(chart(dir, "w10-1.csv --lot 10 --finite -o w10.svg").status, 0);
  const Command short_lot = chart(dir, "w10-1.csv --lot 8 --finite --tsv");
  EXPECT_EQ(short_lot.status, 2);
  EXPECT_EQ(short_lot.err, "lotvista-chart: option --lot: a lot of 8 units is 2 units short of the 10 units the plan of "
                           "w10-1.csv may inspect; see --help\n");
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
