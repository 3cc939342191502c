// lotvista-chart on results files that the console program wrote: the exact OC
// curves against an independent evaluation, the file's rows as markers on them,
// the average sample number against the binomial formula, the risk points and
// their table, and the chart kept up to date in docs/.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/companion_runs.h"
#include "tests/support/binomial_reference.h"
#include "tests/support/reference_acceptance.h"
#include "tests/support/svg_reading.h"
#include "tests/transcript.h"

namespace lotvista {
namespace {

using namespace testing;

const char* const kShares[] = {"0", "10", "25", "50", "100"};
const SamplingPlan kExamplePlan = testing::plan_of({80, 1, 4}, {80, 4, 5}, 95 * 0.01);

double reference_yield(const SamplingPlan& plan, double percentage, int share) {
  return static_cast<double>(reference_acceptance(plan, percentage, share)) * 100;
}

TEST(Chart, ShippedExampleDrawsTheExactCurvesThroughTheFileRows) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  const Command run = chart(dir, "plan80.csv");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "lotvista-chart: wrote plan80.svg\n");
  const std::string svg = read_file(dir.path() + "/work/plan80.svg");
  EXPECT_NE(svg.find(">Two-stage plan: n1 = 80, a1 = 1, r1 = 4; n2 = 80, a2 = 4; testing efficiency 95.0%</text>"),
            std::string::npos);
  for (const std::string id : {"oc", "asn"}) {
    EXPECT_EQ(texts_of_class(panel(svg, id), "legend-label"),
              (std::vector<std::string>{"0% major", "10% major", "25% major", "50% major", "100% major"}));
  }

  // Each curve: at least 100 points, every one on the plan's true OC curve, and
  // the file's rows as markers on the line.
  const std::vector<double> percentages = {0.0, 0.5, 1.0, 2.5};
  const std::vector<std::vector<double>> yields = {{100.00, 100.00, 100.00, 100.00, 100.00},
                                                   {99.87, 96.03, 90.62, 82.45, 68.32},
                                                   {98.12, 90.56, 80.63, 67.04, 46.60},
                                                   {69.76, 59.10, 46.47, 31.90, 14.62}};
  const std::vector<Curve> oc = curves(panel(svg, "oc"));
  ASSERT_EQ(oc.size(), 5u);
  for (int share = 0; share < 5; ++share) {
    const Curve& curve = oc[share];
    EXPECT_EQ(curve.share, kShares[share]);
    ASSERT_GE(curve.line.size(), 100u) << curve.share;
    EXPECT_NEAR(curve.line.front().first, 0.0, 1e-9);
    // Up to the whole percent above where the slowest curve (no majors) has
    // fallen to 2 %, between 7 and 8 %.
    EXPECT_NEAR(curve.line.back().first, 8.0, 0.001);
    for (const auto& [x, y] : curve.line) EXPECT_NEAR(y, reference_yield(kExamplePlan, x, share), 0.25) << x;
    ASSERT_EQ(curve.markers.size(), percentages.size()) << curve.share;
    for (std::size_t k = 0; k < percentages.size(); ++k) {
      EXPECT_NEAR(curve.markers[k].first, percentages[k], 0.001) << curve.share << " marker " << k;
      EXPECT_NEAR(curve.markers[k].second, yields[k][share], 0.005) << curve.share << " marker " << k;
      EXPECT_NEAR(value_at(curve.line, curve.markers[k].first), curve.markers[k].second, 0.25)
          << "marker " << k << " of share " << curve.share << " is off its curve";
    }
  }

  // The average sample number: 80 + 80 * (P(2; 80) + P(3; 80)), the second sample
  // taken after 2 or 3 minor units and no major one, at 95 % efficiency.
  const std::vector<Curve> asn = curves(panel(svg, "asn"));
  ASSERT_EQ(asn.size(), 5u);
  for (int share = 0; share < 5; ++share) {
    const double major_share = std::stod(kShares[share]) / 100.0;
    ASSERT_GE(asn[share].line.size(), 100u);
    for (const auto& [x, value] : asn[share].line) {
      const double p_major = x * major_share * 0.01 * 0.95;
      const double p_minor = std::max((x - x * major_share) * 0.01 * 0.95, 1e-10);
      const double expected = 80 + 80 * (reference_exactly(2, 80, p_minor, p_major) +
                                         reference_exactly(3, 80, p_minor, p_major));
      EXPECT_NEAR(value, expected, 0.05) << kShares[share] << " at " << x;
    }
  }
  EXPECT_NE(svg.find(">n1 + n2 = 160</text>"), std::string::npos);
  EXPECT_NE(svg.find(">n1 = 80</text>"), std::string::npos);
  EXPECT_TRUE(svg == read_file(std::string(LOTVISTA_SOURCE_DIR) + "/docs/plan80.svg"))
      << "docs/plan80.svg differs from the chart drawn now: either a figure changed (the checks above hold the "
         "curves against the independent evaluation; compare `lotvista-chart plan80.csv --tsv` with the README's "
         "risk points) or the drawing did; once the change is meant, bash scripts/make_docs_chart.sh";
  expect_well_formed_and_renderable(dir, "plan80.svg");
}

// The guides at the three yields, and the table beneath the OC panel: one row per
// share, each quality bracketed by the independent evaluation within 0.005.
// Saved again by a spreadsheet as tab-delimited text, or as "Unicode text"
// (UTF-16 with its byte-order mark and tabs), the file charts as the original.
TEST(Chart, TabDelimitedAndUnicodeTextChartAsTheOriginal) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  ASSERT_EQ(chart(dir, "plan80.csv -o original.svg").status, 0);
  std::string tabs = read_file(dir.path() + "/work/plan80.csv");
  for (std::size_t at = 0; (at = tabs.find(',', at)) != std::string::npos;) tabs[at] = '\t';
  std::string unicode = "\xFF\xFE";
  for (const char c : tabs) unicode += std::string{c, '\0'};
  dir.write_file("tabs.txt", tabs);
  dir.write_file("unicode.txt", unicode);
  for (const char* saved : {"tabs.txt", "unicode.txt"}) {
    const Command run = chart(dir, std::string(saved) + " -o saved.svg");
    ASSERT_EQ(run.status, 0) << saved << ": " << run.err;
    EXPECT_EQ(read_file(dir.path() + "/work/saved.svg"), read_file(dir.path() + "/work/original.svg")) << saved;
  }
}

// No text of a chart stands over another: the README's charts, and eight plans
// side by side with every panel and the requirements.
TEST(Chart, NoTwoTextsOverlap) {
  ScratchDirectory dir;
  for (const char* chart_file : {"plan80.svg", "side_by_side.svg", "standard_plans.svg", "lots.svg", "isolated_lot.svg"}) {
    EXPECT_EQ(overlapping_texts(read_file(std::string(LOTVISTA_SOURCE_DIR) + "/docs/" + chart_file)),
              std::vector<std::string>{})
        << chart_file;
  }
  const char* const plans[] = {"80\n1\n4\n80\n4\n5", "125\n3\n4", "50\n0\n3\n50\n3\n4", "32\n1\n2",
                               "60\n0\n4\n82\n3\n4", "200\n5\n6", "20\n0\n3\n20\n3\n4", "13\n0\n1"};
  std::string names;
  for (int k = 0; k < 8; ++k) {
    const std::string name = "plan" + std::to_string(k + 1);
    ASSERT_TRUE(run_batch(dir, name, name + "\n" + plans[k] + "\n95\n1\n2\n-1\n"));
    names += name + ".csv ";
  }
  for (const std::string& options : {std::string("--lot 2000 --aql 1 --ltpd 5"), std::string("--major 10 --lot 500")}) {
    ASSERT_EQ(chart(dir, names + options + " -o eight.svg").status, 0);
    EXPECT_EQ(overlapping_texts(read_file(dir.path() + "/work/eight.svg")), std::vector<std::string>{}) << options;
  }
  ASSERT_EQ(chart(dir, "plan1.csv --lot 2000 --aql 1 --ltpd 5 --max 40 -o one.svg").status, 0);
  EXPECT_EQ(overlapping_texts(read_file(dir.path() + "/work/one.svg")), std::vector<std::string>{});
  // The check sees an overlap where there is one.
  EXPECT_EQ(overlapping_texts("<text x=\"10\" y=\"20\">AQL 1%</text><text x=\"30\" y=\"24\">LTPD</text>").size(), 1u);
}

TEST(Chart, RiskPointsAsGuidesAndTable) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  ASSERT_EQ(chart(dir, "plan80.csv --alpha 2.5 --beta 20 -o risk.svg").status, 0);
  const std::string svg = read_file(dir.path() + "/work/risk.svg");
  const std::string oc = panel(svg, "oc");
  EXPECT_EQ(texts_of_class(oc, "reference-label"), (std::vector<std::string>{"97.5%", "50%", "20%"}));
  const Mapping y = axis_mapping(oc, "y-tick-label", "y", 4.0);
  std::vector<double> guides;
  for (const Element& e : elements(oc, "line"))
    if (attribute(e.tag, "class") == "reference") guides.push_back(y.value_of(std::stod(attribute(e.tag, "y1"))));
  ASSERT_EQ(guides.size(), 3u);
  EXPECT_NEAR(guides[0], 97.5, 0.01);
  EXPECT_NEAR(guides[1], 50.0, 0.01);
  EXPECT_NEAR(guides[2], 20.0, 0.01);

  const std::string table = panel(svg, "risk");
  EXPECT_EQ(texts_of_class(table, "table-label"),
            (std::vector<std::string>{"0% major", "10% major", "25% major", "50% major", "100% major"}));
  const std::vector<std::string> cells = texts_of_class(table, "table-cell");
  ASSERT_EQ(cells.size(), 15u);
  const double levels[] = {97.5, 50.0, 20.0};
  for (int share = 0; share < 5; ++share) {
    for (int column = 0; column < 3; ++column) {
      const double q = std::stod(cells[share * 3 + column]);
      EXPECT_GE(reference_yield(kExamplePlan, q - 0.005, share), levels[column]) << share << " " << column;
      EXPECT_LE(reference_yield(kExamplePlan, q + 0.005, share), levels[column]) << share << " " << column;
    }
  }
}

TEST(Chart, OneStagePlanHasNoSecondPanelAndRowsAreMarkedOnceInOrder) {
  // Percentages 2, 1, 2 (a new step after 1), 0: each marked once, in order.
  ScratchDirectory dir;
  const auto run = dir.run("K\none\n\n\n\n\n\n2\n\n\n\n\n\n1\n\n\n\n\n\n2\n\n\n\n\n\n0\n\n\n\n\n\n-1\n");
  ASSERT_EQ(run.exit_status, 0);
  const Command result = chart(dir, "one.csv -o drawn.svg");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string svg = read_file(dir.path() + "/work/drawn.svg");
  EXPECT_EQ(panel(svg, "asn"), "");
  EXPECT_NE(svg.find(">One-stage plan: n1 = 50, a1 = 0; testing efficiency 100.0%</text>"), std::string::npos);
  const SamplingPlan plan = testing::plan_of({50, 0, 1});
  for (const Curve& curve : curves(panel(svg, "oc"))) {
    ASSERT_EQ(curve.markers.size(), 3u) << curve.share;
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(curve.markers[k].first, static_cast<double>(k), 0.001);
    EXPECT_NEAR(curve.markers[1].second, 60.50, 0.005);  // 0.99^50
    // With a1 = 0 every share has the same curve, 0.99^50 at 1 %.
    EXPECT_NEAR(value_at(curve.line, 1.0), reference_yield(plan, 1.0, 0), 0.01);
  }
  EXPECT_FALSE(fs::exists(dir.path() + "/work/one.svg"));
}

// A run that ended at the first prompt has only the 0.00 row: the chart still
// shows the whole curve, up to the consumer's quality.
TEST(Chart, FileWithoutDataRowsStillGivesTheWholeCurve) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "empty", "empty\n80\n1\n4\n80\n4\n5\n95\n-1\n"));
  const Command result = chart(dir, "empty.csv");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string svg = read_file(dir.path() + "/work/empty.svg");
  const std::vector<Curve> oc = curves(panel(svg, "oc"));
  ASSERT_EQ(oc.size(), 5u);
  EXPECT_GT(reference_yield(kExamplePlan, 7.0, 0), 2.0);
  EXPECT_LE(reference_yield(kExamplePlan, 8.0, 0), 2.0);
  for (const Curve& curve : oc) {
    EXPECT_GE(curve.line.size(), 100u);
    EXPECT_NEAR(curve.line.back().first, 8.0, 0.001) << "where every curve has fallen to 2 %";
    EXPECT_EQ(curve.markers.size(), 1u);  // the 0.00 row
  }
  EXPECT_EQ(curves(panel(svg, "asn")).size(), 5u);
}

TEST(Chart, MaxSetsTheRangeAndAqlLtpdAreMarked) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  ASSERT_EQ(chart(dir, "plan80.csv --max 4 --aql 1 --ltpd 3.5 -o marked.svg").status, 0);
  const std::string svg = read_file(dir.path() + "/work/marked.svg");
  const std::string oc = panel(svg, "oc");
  for (const Curve& curve : curves(oc)) EXPECT_NEAR(curve.line.back().first, 4.0, 0.001);
  // The points are ringed crosses on the curves; the legend names them, so no
  // text stands where the curves run.
  const std::vector<std::string> labels = texts_of_class(oc, "legend-label");
  ASSERT_EQ(labels.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(labels.end() - 2, labels.end()), (std::vector<std::string>{"AQL 1%", "LTPD 3.5%"}));
  EXPECT_EQ(count_of(oc, "class=\"requirement\""), 2u);
  const std::vector<std::string> cells = texts_of_class(panel(svg, "risk"), "table-cell");
  ASSERT_EQ(cells.size(), 30u);  // three qualities, two yields and the verdict for each share
  for (int share = 0; share < 5; ++share) {
    const double at_aql = std::stod(cells[share * 6 + 3]);
    const double at_ltpd = std::stod(cells[share * 6 + 4]);
    EXPECT_NEAR(at_aql, reference_yield(kExamplePlan, 1.0, share), 0.005);
    EXPECT_NEAR(at_ltpd, reference_yield(kExamplePlan, 3.5, share), 0.005);
    EXPECT_EQ(cells[share * 6 + 5], at_aql >= 95 && at_ltpd <= 10 ? "yes" : "no");
  }
}

TEST(Chart, SideBySideExampleInDocsIsUpToDate) {
  ScratchDirectory dir;
  const std::string examples = LOTVISTA_EXAMPLES_DIR;
  ASSERT_TRUE(run_batch(dir, "plan80", read_file(examples + "/plan80.in")));
  ASSERT_TRUE(run_batch(dir, "one125", read_file(examples + "/one125.in")));
  ASSERT_EQ(chart(dir, "plan80.csv one125.csv -o side.svg").status, 0);
  EXPECT_TRUE(read_file(dir.path() + "/work/side.svg") ==
              read_file(std::string(LOTVISTA_SOURCE_DIR) + "/docs/side_by_side.svg"))
      << "docs/side_by_side.svg differs from the chart drawn now: either a figure of the two example plans "
         "changed (compare `lotvista-chart plan80.csv one125.csv --tsv` with the README) or the drawing did; once "
         "the change is meant, bash scripts/make_docs_chart.sh";
}

// Names are cut in whole characters, and a control character in a name is shown
// escaped (where names can hold one: not on Windows): the chart stays
// well-formed UTF-8.
TEST(Chart, FileNamesBeyondAsciiAndWithControlCharactersKeepTheChartValid) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  std::string long_name;
  for (int k = 0; k < 30; ++k) long_name += "\xc3\xbc";  // ü
  fs::copy_file(dir.path() + "/work/plan80.csv", dir.path() + "/work/" + long_name + ".csv");
  std::string tail;  // the last 23 of the 34 characters of the name with ".csv", after "..."
  for (int k = 0; k < 19; ++k) tail += "\xc3\xbc";
  std::string arguments = "'" + long_name + ".csv' plan80.csv";
  std::vector<std::string> expected = {"..." + tail + ".csv", "plan80.csv"};
#ifndef LOTVISTA_CONSOLE_CRLF
  fs::copy_file(dir.path() + "/work/plan80.csv", dir.path() + "/work/a\x01" "b.csv");
  arguments += " \"$(printf 'a\\001b.csv')\"";
  expected.push_back("a\\x01b.csv");
#endif
  const Command run = chart(dir, arguments + " -o names.svg");
  ASSERT_EQ(run.status, 0) << run.err;
  expect_well_formed_and_renderable(dir, "names.svg");
  const std::string svg = read_file(dir.path() + "/work/names.svg");
  EXPECT_EQ(texts_of_class(panel(svg, "oc"), "legend-label"), expected);
  EXPECT_EQ(svg.find('\x01'), std::string::npos);
}

// A results file whose head was edited after the run: the chart draws the plan of
// the head and says which row is not that plan's. Entries and an efficiency with
// more decimals than the file keeps are still the plan's own.
TEST(Chart, RowsThatAreNotThePlansOfTheHeadAreNamed) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "fine", "fine\n80\n1\n4\n80\n4\n5\n95.04\n0.504\n1.996\n2.5\n97.3\n-1\n"));
  const Command fine = chart(dir, "fine.csv");
  EXPECT_EQ(fine.status, 0);
  EXPECT_EQ(fine.err, "lotvista-chart: wrote fine.svg\n");
  std::string edited = read_file(dir.path() + "/work/fine.csv");
  edited.replace(edited.find("  80, = First"), 4, " 100");
  // n1 = 100 at 0.50 % and 95 %: 99.753 by the binomial sums, worked out apart.
  dir.write_file("edited.csv", edited);
  const Command run = chart(dir, "edited.csv");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "lotvista-chart: edited.csv:12: the row at 0.50% is not the plan's in the file's head: at 0% major it "
            "shows 99.87, the plan gives 99.75; the chart draws the plan's curves\nlotvista-chart: wrote edited.svg\n");
  EXPECT_TRUE(fs::exists(dir.path() + "/work/edited.svg"));
}

// Any share of majors, drawn alone: an exact curve without markers, since the
// file holds no column for it; --max below the largest row cuts the axis and the
// rows beyond it; legends show a marker only where the curve has markers.
TEST(Chart, AnyShareAndAnyRangeWithLegendsThatMatchTheCurves) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  ASSERT_EQ(chart(dir, "plan80.csv --share 5 --max 0.8 -o five.svg").status, 0);
  const std::string svg = read_file(dir.path() + "/work/five.svg");
  const std::vector<Curve> oc = curves(panel(svg, "oc"));
  ASSERT_EQ(oc.size(), 1u);
  EXPECT_EQ(oc[0].share, "5");
  EXPECT_TRUE(oc[0].markers.empty());
  EXPECT_NEAR(oc[0].line.back().first, 0.8, 0.001);
  // 5 % major lies between the 0 % and the 10 % curves of the reference.
  for (double x : {0.25, 0.5, 0.8}) {
    EXPECT_LE(value_at(oc[0].line, x), reference_yield(kExamplePlan, x, 0) + 0.25);
    EXPECT_GE(value_at(oc[0].line, x), reference_yield(kExamplePlan, x, 1) - 0.25);
  }
  const auto legend_markers = [](const std::string& panel_text) {
    const std::string legend = whole_group(panel_text, panel_text.find("<g class=\"legend\""));
    std::size_t markers = 0;
    for (const Element& g : elements(legend, "g")) markers += attribute(g.tag, "class") == "marker";
    return markers;
  };
  EXPECT_EQ(texts_of_class(panel(svg, "oc"), "legend-label"), (std::vector<std::string>{"5% major"}));
  EXPECT_EQ(legend_markers(panel(svg, "oc")), 0u) << "the curve has no markers";

  ASSERT_EQ(chart(dir, "plan80.csv --max 0.8 -o cut.svg").status, 0);
  for (const Curve& curve : curves(panel(read_file(dir.path() + "/work/cut.svg"), "oc")))
    EXPECT_EQ(curve.markers.size(), 2u) << "rows at 0 and 0.5 only";

  ASSERT_TRUE(run_batch(dir, "one125", read_file(std::string(LOTVISTA_EXAMPLES_DIR) + "/one125.in")));
  ASSERT_EQ(chart(dir, "plan80.csv one125.csv -o side.svg").status, 0);
  const std::string side = read_file(dir.path() + "/work/side.svg");
  EXPECT_EQ(legend_markers(panel(side, "oc")), 2u);
  EXPECT_EQ(legend_markers(panel(side, "asn")), 0u) << "the ASN curves have no markers";
}

#ifndef LOTVISTA_CONSOLE_CRLF  // Wine reports no failed write to /dev/full
TEST(Chart, AFailedWriteOfStandardOutputFails) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  const Command run = run_tool_on_full_disk(dir, LOTVISTA_CHART_BINARY, "plan80.csv --points");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "lotvista-chart: cannot write the table to standard output\n");
}
#endif

// The README's chart of the standard's plans beside the least-ASN design.
TEST(Chart, StandardPlansChartInDocsIsUpToDate) {
  ScratchDirectory dir;
  ASSERT_EQ(run_tool(dir, LOTVISTA_STANDARD_BINARY, "--lot 1000 --aql 1 --severity normal -o j").status, 0);
  ASSERT_EQ(run_tool(dir, LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5 --stages 2 -o best").status, 0);
  for (const char* base : {"j-ns", "j-nd", "best-2"}) ASSERT_EQ(dir.run(std::string("B\n") + base + "\n\n").exit_status, 0);
  ASSERT_EQ(chart(dir, "j-ns.csv j-nd.csv best-2.csv -o standard.svg").status, 0);
  EXPECT_TRUE(read_file(dir.path() + "/work/standard.svg") ==
              read_file(std::string(LOTVISTA_SOURCE_DIR) + "/docs/standard_plans.svg"))
      << "docs/standard_plans.svg differs from the chart drawn now: either a plan or a figure changed (compare "
         "`lotvista-standard --lot 1000 --aql 1 --tsv` and `lotvista-design --aql 1 --ltpd 5 --stages 2` with the "
         "README) or the drawing did; once the change is meant, bash scripts/make_docs_chart.sh";
}

// The README's chart of the least-ASN plan beside the plan of least inspection.
TEST(Chart, LotsChartInDocsIsUpToDate) {
  ScratchDirectory dir;
  ASSERT_EQ(run_tool(dir, LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5 --stages 2 --lot 2000 -o asn").status, 0);
  ASSERT_EQ(
      run_tool(dir, LOTVISTA_DESIGN_BINARY, "--least-inspection --lot 2000 --average 1 --ltpd 5 --stages 2 -o ati").status,
      0);
  for (const char* base : {"asn-2", "ati-2"}) ASSERT_EQ(dir.run(std::string("B\n") + base + "\n\n").exit_status, 0);
  ASSERT_EQ(chart(dir, "asn-2.csv ati-2.csv --lot 2000 --average 1 -o lots.svg").status, 0);
  EXPECT_TRUE(read_file(dir.path() + "/work/lots.svg") == read_file(std::string(LOTVISTA_SOURCE_DIR) + "/docs/lots.svg"))
      << "docs/lots.svg differs from the chart drawn now: either a plan or its AOQ or ATI changed (compare the two "
         "designs' tables with the README's figures: ATI 189.91 and 129.17 at 1 %) or the drawing did; once the "
         "change is meant, bash scripts/make_docs_chart.sh";
}

// The README's chart of the batch example's plan for one isolated lot of 200.
TEST(Chart, IsolatedLotChartInDocsIsUpToDate) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  ASSERT_EQ(chart(dir, "plan80.csv --lot 200 --finite -o isolated_lot.svg").status, 0);
  EXPECT_TRUE(read_file(dir.path() + "/work/isolated_lot.svg") ==
              read_file(std::string(LOTVISTA_SOURCE_DIR) + "/docs/isolated_lot.svg"))
      << "docs/isolated_lot.svg differs from the chart drawn now: either a figure of the lot's curves changed "
         "(check `lotvista-chart plan80.csv --lot 200 --finite --tsv` against the risk points the README gives, "
         "2.07, 3.03 and 4.58 % without majors) or the drawing did; once the change is meant, "
         "bash scripts/make_docs_chart.sh";
}

TEST(Chart, ExistingChartIsReplacedWhole) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  dir.write_file("plan80.svg", std::string(100000, 'x'));
  ASSERT_EQ(chart(dir, "plan80.csv").status, 0);
  const std::string svg = read_file(dir.path() + "/work/plan80.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace lotvista
