// lotvista-chart's options: the table of risk points as text, plans side by side,
// and every refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/companion_runs.h"
#include "tests/support/reference_acceptance.h"
#include "tests/support/svg_reading.h"
#include "tests/transcript.h"

namespace lotvista {
namespace {

using namespace testing;

// A one-stage plan of n1 units and accept number a1 at 100 % efficiency.
std::string one_stage_batch(const std::string& base, int n1, int a1) {
  // The empty line sits where the two-stage example batch gives its first reject number. Leaving
  // it blank makes the plan one-stage, and the tests then expect a reject number of a1 + 1, as in
  // {132, 3, 4}. After it come the efficiency, the percentages 1 and 5, and -1 to end the list.
  return base + "\n" + std::to_string(n1) + "\n" + std::to_string(a1) + "\n\n100\n1\n5\n-1\n";
}

// Both plans accept up to 3 minor units, so the sample size alone decides. At 5 % nonconforming
// and 0 % major, 132 units pass about 9.9 % of lots, just under the 10 % level, while 100 units
// pass about 25.8 %. At 1 % the larger plan still passes about 95.5 %, above the 95 % level.
TEST(ChartPoints, KnownTwoPointDesignMeetsAqlAndLtpdAndASmallerOneDoesNot) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "p132", one_stage_batch("p132", 132, 3)));
  ASSERT_TRUE(run_batch(dir, "p100", one_stage_batch("p100", 100, 3)));
  // std::pair deduces const char* from the literals, so both pairs share one type although "yes"
  // and "no" differ in length. The braced list needs that common type.
  for (const auto& [file, verdict] : {std::pair{"p132.csv", "yes"}, std::pair{"p100.csv", "no"}}) {
    // The wrap in std::string is needed because file is a const char*, and two C strings cannot be
    // joined with +. A plan that misses the requirements still has to exit with status 0: the
    // verdict is a table entry, not an error.
    const Command run = chart(dir, std::string(file) + " --points --aql 1 --ltpd 5");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto rows = tab_rows(run.out);
    // One header row and one row for each of the five major shares.
    ASSERT_EQ(rows.size(), 6u) << run.out;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"major_share", "producer_quality", "indifference_quality",
                                                 "consumer_quality", "accepted_at_aql", "accepted_at_ltpd", "meets"}));
    const char* const shares[] = {"0", "10", "25", "50", "100"};
    // Row 0 is the header, so share k is found in row k + 1. The later checks rely on this order
    // when they take row 1 as 0 % major and row 5 as 100 %.
    for (int k = 0; k < 5; ++k) {
      ASSERT_EQ(rows[k + 1].size(), 7u);
      EXPECT_EQ(rows[k + 1][0], shares[k]);
    }
    EXPECT_EQ(rows[1][6], verdict) << file;
    // One major unit rejects the lot, so at 1 % the larger plan passes 0.99^132, about 26.5 % of
    // lots, and the smaller one 0.99^100, about 36.6 %. Both are far below 95 %.
    EXPECT_EQ(rows[5][6], "no") << "all major: 1 % already rejects too many lots";
    // The comparison goes through std::string so that it looks at the characters and not at two
    // pointers. The plan built here must match the batch file written above, with 4 as the reject
    // number that follows from accept number 3.
    const SamplingPlan plan = testing::plan_of({std::string(file) == "p132.csv" ? 132 : 100, 3, 4});
    // The reference gives a fraction and the table a percentage, hence the factor 100. The
    // tolerance of 0.005 leaves room for rounding to two decimals.
    EXPECT_NEAR(std::stod(rows[1][4]), 100 * static_cast<double>(reference_acceptance(plan, 1.0, 0)), 0.005);
    EXPECT_NEAR(std::stod(rows[1][5]), 100 * static_cast<double>(reference_acceptance(plan, 5.0, 0)), 0.005);
    // Acceptance falls as quality worsens, so the listed quality is right when the reference is at
    // or above the level just before it and at or below the level just after it. This checks the
    // crossing to within 0.005 without solving for it. Columns 1 to 3 stand for 95, 50 and 10 %.
    for (int column = 1; column <= 3; ++column) {
      const double level = column == 1 ? 95.0 : column == 2 ? 50.0 : 10.0;
      const double q = std::stod(rows[1][column]);
      EXPECT_GE(100 * reference_acceptance(plan, q - 0.005, 0), level) << file << " column " << column;
      EXPECT_LE(100 * reference_acceptance(plan, q + 0.005, 0), level) << file << " column " << column;
    }
  }
}

TEST(ChartPoints, WithoutRequirementsFourColumnsAndUnreachedLevelsAsDash) {
  ScratchDirectory dir;
  // 10 % efficiency: 99 % incoming is 9.9 % seen, and an accept number of 20 in 50
  // units still passes nearly all lots at 0 % major.
  ASSERT_TRUE(run_batch(dir, "lax", "lax\n50\n20\n\n10\n5\n-1\n"));
  const Command run = chart(dir, "lax.csv --points");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = tab_rows(run.out);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].size(), 4u);
  EXPECT_EQ(rows[1][0], "0");
  // Column 3 is the consumer's quality, where acceptance would have to fall to 10 %. A level that
  // is not reached is printed as a dash, so a reader of the table must not convert this field
  // blindly to a number.
  EXPECT_EQ(rows[1][3], "-");
  // Solving (1 - 0.1 p)^50 = 0.1 with p as a fraction gives p of about 0.45, so the all-major row
  // has a consumer's quality near 45 %, well inside the range.
  EXPECT_NE(rows[5][3], "-") << "all major: (1 - 0.1 p)^50 does fall to 10 %";
}

TEST(ChartPoints, SeveralFilesGiveOneBlockEachWithTheFileFirst) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  ASSERT_TRUE(run_batch(dir, "p132", one_stage_batch("p132", 132, 3)));
  const Command all = chart(dir, "plan80.csv p132.csv --points --ltpd 5");
  ASSERT_EQ(all.status, 0) << all.err;
  const auto rows = tab_rows(all.out);
  // Two files of five shares under a single shared header: 1 + 2 * 5 rows.
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0][0], "file");
  // The file column comes in front of the seven columns of a table with requirements. Giving
  // --ltpd alone is enough to bring in all three requirement columns.
  EXPECT_EQ(rows[0].size(), 8u);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(rows[k][0], "plan80.csv");
  for (int k = 6; k <= 10; ++k) EXPECT_EQ(rows[k][0], "p132.csv");
  // The leading file column moves accepted_at_aql from index 4 to index 5.
  EXPECT_EQ(rows[6][5], "-") << "no AQL asked";
  const Command one_share = chart(dir, "plan80.csv p132.csv --points --share 25");
  const auto share_rows = tab_rows(one_share.out);
  // With one share chosen, each file shrinks to a single row below the header, and the share moves
  // to column 1 behind the file name.
  ASSERT_EQ(share_rows.size(), 3u);
  EXPECT_EQ(share_rows[1][1], "25");
  EXPECT_EQ(share_rows[2][1], "25");
}

TEST(ChartSideBySide, TwoPlansOneCurveEachInBothPanels) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  ASSERT_TRUE(run_batch(dir, "p132", one_stage_batch("p132", 132, 3)));
  const Command run = chart(dir, "plan80.csv p132.csv -o both.svg --share 10 --aql 1 --ltpd 5");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = read_file(dir.path() + "/work/both.svg");
  const std::string oc = panel(svg, "oc");
  const std::vector<Curve> oc_curves = curves(oc);
  ASSERT_EQ(oc_curves.size(), 2u);
  // These must describe the same plans as the two batch files, in the order of the command line,
  // since curve k is compared with plans[k]. The example batch states its efficiency as 95, here
  // 0.95.
  const SamplingPlan plans[] = {testing::plan_of({80, 1, 4}, {80, 4, 5}, 0.95), testing::plan_of({132, 3, 4})};
  for (int k = 0; k < 2; ++k) {
    // The curves number their files from 1, while the vector counts from 0.
    EXPECT_EQ(oc_curves[k].file, std::to_string(k + 1));
    EXPECT_EQ(oc_curves[k].share, "10");
    ASSERT_GE(oc_curves[k].line.size(), 100u);
    // The last argument of the reference is an index into the shares 0, 10, 25, 50 and 100, so 1
    // matches the --share 10 given above. Changing one means changing the other.
    for (const auto& [x, y] : oc_curves[k].line)
      EXPECT_NEAR(y, 100 * reference_acceptance(plans[k], x, 1), 0.25) << k << " at " << x;
    // Markers are held against the drawn line rather than the reference, so a marker that floats
    // off its own curve fails here.
    for (const auto& [x, y] : oc_curves[k].markers) EXPECT_NEAR(value_at(oc_curves[k].line, x), y, 0.25);
  }
  EXPECT_EQ(texts_of_class(oc, "legend-label"), (std::vector<std::string>{"plan80.csv", "p132.csv"}));
  // The last stage is written without its reject number, which is the accept number plus one: 80/4
  // stands for 80, 4, 5. The first of two stages needs its own, as in 80/1/4.
  EXPECT_EQ(texts_of_class(oc, "legend-detail"), (std::vector<std::string>{"80/1/4 + 80/4, 95%", "132/3, 100%"}));
  const std::vector<Curve> asn = curves(panel(svg, "asn"));
  ASSERT_EQ(asn.size(), 2u);
  for (const auto& [x, value] : asn[1].line) EXPECT_NEAR(value, 132.0, 0.5) << "one stage: always n1";
  EXPECT_EQ(texts_of_class(panel(svg, "risk"), "table-label"), (std::vector<std::string>{"plan80.csv", "p132.csv"}));
  expect_well_formed_and_renderable(dir, "both.svg");
}

// Each panel drawn alone at a width: the same curves as in the chart, every text
// inside the page at the chart's sizes (never below 11) and none over another,
// the legend under the plot on a narrow page, and no table of risk points.
TEST(ChartFigure, EachPanelAloneAtAWidthHasTheChartsCurvesAndItsTextInside) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  ASSERT_EQ(chart(dir, "plan80.csv --lot 2000 --aql 1 --ltpd 5 -o all.svg").status, 0);
  const std::string all = read_file(dir.path() + "/work/all.svg");
  const SamplingPlan plan = testing::plan_of({80, 1, 4}, {80, 4, 5}, 0.95);
  for (const int width : {320, 360, 639, 640, 900, 1400}) {
    for (const std::string figure : {"oc", "asn", "aoq", "ati"}) {
      const std::string what = figure + " at " + std::to_string(width);
      const std::string name = figure + std::to_string(width) + ".svg";
      const Command run = chart(dir, "plan80.csv --lot 2000 --aql 1 --ltpd 5 --figure " + figure + " --width " +
                                         std::to_string(width) + " -o " + name);
      ASSERT_EQ(run.status, 0) << what << ": " << run.err;
      const std::string svg = read_file(dir.path() + "/work/" + name);
      const std::string svg_tag = elements(svg, "svg").at(0).tag;
      EXPECT_EQ(std::stod(attribute(svg_tag, "width")), width) << what;
      EXPECT_EQ(count_of(svg, "<g id="), 1u) << what << ": one panel, no table";
      EXPECT_EQ(texts_of_class(svg, "title").empty(), false) << what;
      expect_legible_texts(svg, what);
      // The legend stands under the plot below 640 units, at its right from there.
      const std::string alone = panel(svg, figure);
      const double plot_bottom = std::stod(attribute(elements(alone, "rect").at(0).tag, "y")) +
                                 std::stod(attribute(elements(alone, "rect").at(0).tag, "height"));
      const double legend_top = text_boxes(whole_group(alone, alone.find("<g class=\"legend\""))).at(0).top;
      EXPECT_EQ(legend_top > plot_bottom, width < 640) << what;
      // The curves in data units are the chart's own panel's.
      const std::vector<Curve> shown = curves(alone), drawn = curves(panel(all, figure));
      ASSERT_EQ(shown.size(), drawn.size()) << what;
      for (std::size_t k = 0; k < shown.size(); ++k) {
        EXPECT_EQ(shown[k].share, drawn[k].share) << what;
        ASSERT_EQ(shown[k].line.size(), drawn[k].line.size()) << what;
        const double top = figure == "ati" ? 2100 : figure == "asn" ? 168 : 100;
        for (std::size_t j = 0; j < shown[k].line.size(); ++j) {
          EXPECT_NEAR(shown[k].line[j].first, drawn[k].line[j].first, 0.04) << what;
          EXPECT_NEAR(shown[k].line[j].second, drawn[k].line[j].second, top * 0.002) << what;
        }
      }
      if (figure == "oc") {
        for (const auto& [x, y] : shown.front().line)
          EXPECT_NEAR(y, 100 * reference_acceptance(plan, x, 0), 0.5) << what << " at " << x;
      }
      expect_well_formed_and_renderable(dir, name);
    }
  }
  // Without --width a figure is as wide as the chart.
  ASSERT_EQ(chart(dir, "plan80.csv --figure oc -o oc.svg").status, 0);
  EXPECT_EQ(attribute(elements(read_file(dir.path() + "/work/oc.svg"), "svg").at(0).tag, "width"), "900.00");
}

// Every refusal: one line on standard error naming the file (and the line) or
// the option, status 1 for a file and 2 for the command line, and no chart or
// temporary file left behind. The refusals both companions share are in
// e2e_command_line_test.cpp.
TEST(Chart, RefusesBadInputAndLeavesNoFile) {
  const std::string good =
      "  50, = First Stage Sample Size,,,,\r\nMAJOR, Nonconformance Reject Number = 1, at ALL Stages.,,,\r\n"
      "   0, = First Stage MINOR Nonconformance Accept Number,,,,\r\n"
      "   1, = First Stage MINOR Nonconformance Reject Number,,,,\r\n 100.0, = Testing Efficiency %,,,,\r\n"
      "         ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@\r\n"
      "In%TOTAL,00%Major,10%Major,25%Major,50%Major,100%Major\r\n   "
      "0.00,100.00,100.00,100.00,100.00,100.00\r\n"
      "   1.00, 60.50, 60.50, 60.50, 60.50, 60.50\r\n -1, ...End of Input Signal...,,,,";
  const std::string head = good.substr(0, good.find("   0.00,"));
  const struct {
    const char* what;
    std::string arguments;
    std::string file;  // written as in.csv (and b.csv); empty: no file
    std::string message;
    int status = 1;
  } cases[] = {
      {"missing file", "in.csv", "", "lotvista-chart: in.csv: cannot open: No such file or directory\n"},
      {"a directory", "sub", "", "lotvista-chart: sub: is a directory\n"},
      {"not a results file", "in.csv", "a,b,c\n1,2,3\n",
       "lotvista-chart: in.csv:1: not a LotVista results file: expected \"N, = First Stage Sample Size\" on the first "
       "line, found \"a,b,c\"\n"},
      {"damaged head line", "in.csv",
       good.substr(0, good.find("MAJOR,")) + "MAJOR" + good.substr(good.find("MAJOR,") + 6),
       "lotvista-chart: in.csv:2: expected the MAJOR nonconformance line \"MAJOR, Nonconformance Reject Number = 1, at "
       "ALL Stages.,,,\", found \"MAJOR Nonconformance Reject Number = 1, at ALL Stages.,,,\"\n"},
      {"wrong field count", "in.csv", head + "   0.00,100.00,100.00\r\n",
       "lotvista-chart: in.csv:8: expected a data row: the percentage and five yields, found 3 fields in "
       "\"   0.00,100.00,100.00\"\n"},
      {"value out of range", "in.csv", head + "   0.00,100.00,100.00,100.00,100.00,130.00\r\n",
       "lotvista-chart: in.csv:8: data row: yield 5 130.00 is out of range 0 to 100\n"},
      {"no data rows", "in.csv", head, "lotvista-chart: in.csv:8: expected the first data row (0.00 and five yields), found the end of the file\n"},
      {"-o with an empty name", "in.csv -o ''", good,
       "lotvista-chart: option -o needs a file name, not an empty one; see --help\n", 2},
      {"no results file", "--points", "", "lotvista-chart: no results file given; see --help\n", 2},
      {"an endless input", "/dev/zero --points", "",
       "lotvista-chart: /dev/zero:1: a line longer than 4096 bytes: not a LotVista results file\n"},
      {"two inputs without -o", "in.csv b.csv", good,
       "lotvista-chart: -o OUT.svg is required with more than one results file; see --help\n", 2},
      {"output over the input", "in.csv -o in.csv", good,
       "lotvista-chart: in.csv: is the results file in.csv itself; choose another output name\n"},
      {"output over the second input", "in.csv b.csv -o b.csv", good,
       "lotvista-chart: b.csv: is the results file b.csv itself; choose another output name\n"},
      {"output in a missing directory", "in.csv -o nodir/x.svg", good,
       "lotvista-chart: cannot write nodir/x.svg: No such file or directory\n"},
      {"share above 100", "in.csv b.csv -o x.svg --share 101", good,
       "lotvista-chart: option --share: 101 is not a percentage from 0 to 100; see --help\n", 2},
      {"share not a number", "in.csv --share ten", good,
       "lotvista-chart: option --share needs a number, not 'ten'; see --help\n", 2},
      {"max of 0", "in.csv --max 0", good,
       "lotvista-chart: option --max: 0 is not a percentage above 0 and at most 100; see --help\n", 2},
      {"nine files", "in.csv in.csv in.csv in.csv in.csv in.csv in.csv in.csv in.csv -o x.svg", good,
       "lotvista-chart: at most 8 results files side by side, not 9; see --help\n", 2},
      {"-o with --points", "in.csv --points -o x.svg", good,
       "lotvista-chart: --tsv prints the table instead of writing a chart: give no -o; see --help\n", 2},
      {"a lot smaller than the plan", "in.csv --lot 49", good,
       "lotvista-chart: option --lot: a lot of 49 units is 1 unit short of the 50 units the plan of in.csv may "
       "inspect; see --help\n",
       2},
      {"a lot not a whole number", "in.csv --lot 2000.5", good,
       "lotvista-chart: option --lot needs a whole number of units, not '2000.5'; see --help\n", 2},
      {"a lot written with an exponent", "in.csv --lot 2e3", good,
       "lotvista-chart: option --lot needs a whole number of units, not '2e3'; see --help\n", 2},
      {"a lot of 1", "in.csv --lot 1", good,
       "lotvista-chart: option --lot: 1 is not a lot size from 2 to 1000000000 units; see --help\n", 2},
      {"a figure of another name", "in.csv --figure yields -o x.svg", good,
       "lotvista-chart: option --figure: yields is not a figure; give oc, asn, aoq or ati; see --help\n", 2},
      {"a width without a figure", "in.csv --width 400", good,
       "lotvista-chart: --width is the width of a figure drawn alone: give --figure too; see --help\n", 2},
      {"a width too narrow", "in.csv --figure oc --width 319", good,
       "lotvista-chart: option --width: '319' is not a width from 320 to 2400; see --help\n", 2},
      {"a width with a point", "in.csv --figure oc --width 400.5", good,
       "lotvista-chart: option --width: '400.5' is not a width from 320 to 2400; see --help\n", 2},
      {"the AOQ without a lot", "in.csv --figure aoq", good,
       "lotvista-chart: the aoq figure is of lots under rectifying inspection: give --lot too; see --help\n", 2},
      {"a figure with --at", "in.csv --figure oc --at 1", good,
       "lotvista-chart: --at prints rows instead of drawing a figure: give no --figure; see --help\n", 2},
      {"a figure with --tsv", "in.csv --figure oc --tsv", good,
       "lotvista-chart: --tsv prints the table instead of drawing a figure: give no --figure; see --help\n", 2},
      {"the ASN of a one-stage plan", "in.csv --figure asn", good,
       "lotvista-chart: option --figure: the plan of in.csv has one stage and so no ASN figure without --curtail; "
       "give oc, or aoq or ati with --lot; see --help\n",
       2},
      {"not a results file among several", "in.csv b.csv nonsense.txt -o x.svg", good,
       "lotvista-chart: nonsense.txt:1: not a LotVista results file: expected \"N, = First Stage Sample Size\" on the "
       "first line, found \"hello\"\n"},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    dir.make_directory("sub");
    if (!c.file.empty()) {
      dir.write_file("in.csv", c.file);
      dir.write_file("b.csv", c.file);
      dir.write_file("nonsense.txt", "hello\n");
    }
    const Command result = chart(dir, c.arguments);
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(result.out, "") << c.what;
    EXPECT_EQ(result.err, c.message) << c.what;
    for (const auto& entry : fs::directory_iterator(dir.path() + "/work")) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "in.csv" || name == "b.csv" || name == "nonsense.txt" || name == "sub")
          << c.what << " left " << name;
    }
    if (!c.file.empty()) {
      EXPECT_EQ(read_file(dir.path() + "/work/in.csv"), c.file) << c.what;
    }
  }
}

TEST(Chart, HelpNamesEveryOptionVersionAndUsage) {
  ScratchDirectory dir;
  const Command help = chart(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: lotvista-chart RESULTS.csv [-o OUT.svg] [OPTIONS]\n", 0), 0u);
  for (const char* option : {"-o OUT.svg", "--tsv", "--major PCT", "--max PCT", "--lot N", "--alpha PCT", "--beta PCT",
                             "--aql PCT", "--ltpd PCT", "--figure NAME", "--width PX", "--help", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const std::string page = read_file(std::string(LOTVISTA_SOURCE_DIR) + "/man/lotvista-chart.1");
  for (const char* option : {"\\-\\-tsv", "\\-\\-major", "\\-\\-max", "\\-\\-alpha", "\\-\\-beta", "\\-\\-aql",
                             "\\-\\-ltpd", "\\-\\-figure", "\\-\\-width"}) {
    EXPECT_NE(page.find(option), std::string::npos) << "man page lacks " << option;
  }
  const Command version = chart(dir, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "lotvista-chart 1.0.0\n");
  const Command nothing = chart(dir, "");
  EXPECT_EQ(nothing.status, 2);
  EXPECT_EQ(nothing.err, "lotvista-chart: no results file given; see --help\n");
}

}  // namespace
}  // namespace lotvista
