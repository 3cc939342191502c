// lotvista-chart --plan: a typed plan charted as lotvista would keep it, with
// no results file; and --curves: the curves themselves as data, the points the
// chart draws, against independent figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "tests/companion_runs.h"
#include "tests/support/reference_acceptance.h"
#include "tests/support/reference_lots.h"
#include "tests/support/svg_reading.h"

namespace lotvista {
namespace {

using namespace testing;

// The typed plan is the batch example's: its table is the one of the results
// file that lotvista writes for it.
TEST(ChartPlan, ATypedPlanIsChartedAsTheConsoleRunsIt) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  for (const char* options : {"--tsv", "--tsv --lot 2000 --aql 1 --ltpd 5", "--curves --major 10"}) {
    const Command typed = chart(dir, std::string("--plan 80,1,4,80,4,5 --efficiency 95 ") + options);
    const Command file = chart(dir, std::string("plan80.csv ") + options);
    ASSERT_EQ(typed.status, 0) << options << ": " << typed.err;
    EXPECT_EQ(typed.err, "") << options;  // nothing replaced
    // The results file's rows are points of its curves too; the tables are the same.
    if (std::string(options).find("--curves") == std::string::npos) {
      EXPECT_EQ(typed.out, file.out) << options;
    }
  }
  const Command table = chart(dir, "--plan 80,1,4,80,4,5 --efficiency 95 --tsv");
  EXPECT_EQ(table.out,
            "major_share\tproducer_quality\tindifference_quality\tconsumer_quality\n"
            "0\t1.32\t3.23\t5.69\n10\t0.61\t2.87\t5.44\n25\t0.27\t2.34\t5.06\n50\t0.13\t1.64\t4.39\n100\t0."
            "07\t0.91\t2.99\n");
  const Command drawn = chart(dir, "--plan 80,1,4,80,4,5 --efficiency 95 -o typed.svg");
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_EQ(drawn.err, "lotvista-chart: wrote typed.svg\n");
  expect_well_formed_and_renderable(dir, "typed.svg");
}

// What lotvista would replace is replaced, and said in its own words; the
// chart is then the plan kept.
TEST(ChartPlan, TheConsolesReplacementsApplyAndAreSaid) {
  ScratchDirectory dir;
  const struct {
    const char* typed;
    const char* kept;
    const char* said;
  } cases[] = {
      {"--plan 50,50,2", "--plan 50,12,13",
       "lotvista-chart: --plan 50,50,2: the console would run n1=50 a1=12 r1=13, testing efficiency 100%, "
       "and says:\n"
       "lotvista-chart: Stage 1 Accept Number will be 12, which is about one-fourth the Sample Size of 50.\n"
       "lotvista-chart: A Reject Number of 13 is the minimum allowed for\n"
       "lotvista-chart: Single Stage Sampling with Accept Number of 12.\n"
       "lotvista-chart: Testing Efficiency will be 100%, the default.\n"},
      {"--plan 6000,1,2 --efficiency 5", "--plan 5000,1,2 --efficiency 10",
       "lotvista-chart: --plan 6000,1,2 --efficiency 5: the console would run n1=5000 a1=1 r1=2, testing "
       "efficiency 10%, and says:\n"
       "lotvista-chart: First Stage Sample Size will be 5,000...which is the maximum allowed here.\n"
       "lotvista-chart: A Reject Number of 2 is the minimum allowed for\n"
       "lotvista-chart: Single Stage Sampling with Accept Number of 1.\n"
       "lotvista-chart: Testing Efficiency will be 10%, the minimum allowed here.\n"},
      // Beyond 16 bits the nearest count, as the console reads it, then its rules.
      {"--plan 70000,-70000,1", "--plan 5000,0,1",
       "lotvista-chart: --plan 70000,-70000,1: the console would run n1=5000 a1=0 r1=1, testing efficiency 100%, "
       "and says:\n"
       "lotvista-chart: First Stage Sample Size will be 5,000...which is the maximum allowed here.\n"
       "lotvista-chart: Stage 1 Accept Number will be 0, the default.\n"
       "lotvista-chart: A Reject Number of 1 is the minimum allowed for\n"
       "lotvista-chart: Single Stage Sampling with Accept Number of 0.\n"
       "lotvista-chart: Testing Efficiency will be 100%, the default.\n"},
      // r1 = a1 + 1 ends the plan after one stage: the second stage's numbers
      // would be read as the efficiency and the percentages.
      {"--plan 50,1,2,50,2,3 --efficiency 90", "--plan 50,1,2 --efficiency 90",
       "lotvista-chart: --plan 50,1,2,50,2,3 --efficiency 90: the console would run n1=50 a1=1 r1=2, testing "
       "efficiency 90%, and says:\n"
       "lotvista-chart: A Reject Number of 2 is the minimum allowed for\n"
       "lotvista-chart: Single Stage Sampling with Accept Number of 1.\n"
       "lotvista-chart: (the console asks for 3 of the 6 numbers; it would read the others as the next "
       "answers)\n"},
      // a2 at n1 + n2 becomes a quarter of it, below a1.
      {"--plan 40,5,9,10,50,13", "--plan 40,5,9,10,12,13",
       "lotvista-chart: --plan 40,5,9,10,50,13: the console would run n1=40 a1=5 r1=9 n2=10 a2=12 r2=13, "
       "testing "
       "efficiency 100%, and says:\n"
       "lotvista-chart: Second Stage Accept Number will be 12, which is about one-fourth of the\n"
       "lotvista-chart: 1st and 2nd Stage Sample Size of 50.\n"
       "lotvista-chart: A Reject Number of 13 is the minimum allowed for\n"
       "lotvista-chart: Two Stage Sampling with Accept Number of 12.\n"
       "lotvista-chart: Testing Efficiency will be 100%, the default.\n"},
  };
  for (const auto& c : cases) {
    const Command typed = chart(dir, std::string(c.typed) + " --tsv --lot 9000");
    const Command kept = chart(dir, std::string(c.kept) + " --tsv --lot 9000");
    ASSERT_EQ(typed.status, 0) << c.typed << ": " << typed.err;
    EXPECT_EQ(typed.err, c.said) << c.typed;
    EXPECT_EQ(typed.out, kept.out) << c.typed;
  }
}

TEST(ChartPlan, RefusesWhatItCannotChart) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--plan 50,1", "option --plan needs 3, 6 or 8 numbers (n1,a1,r1[,n2,a2,r2[,n3,a3]]), not 2"},
      {"--plan 50,1,2,3 --tsv", "option --plan needs 3, 6 or 8 numbers (n1,a1,r1[,n2,a2,r2[,n3,a3]]), not 4"},
      {"--plan 50,1.5,2 --tsv",
       "option --plan needs whole numbers separated by commas (n1,a1,r1 and n2,a2,r2 and n3,a3 for more "
       "stages), "
       "not '1.5'"},
      {"--plan 50,1,2 --efficiency x --tsv", "option --efficiency needs a number, not 'x'"},
      {"--plan 50,1,2", "-o OUT.svg is required with --plan"},
      {"--plan 50,1,2 in.csv --tsv",
       "--plan charts a typed plan in place of a results file: give no results file"},
      {"in.csv --efficiency 90 --tsv",
       "--efficiency is the typed plan's: a results file holds its own; give --plan too"},
      {"--plan 50,1,2 --curves -o c.svg",
       "--curves prints the curves instead of writing a chart: give no -o"},
      {"--plan 50,1,2 --curves --tsv", "--tsv and --curves print two different tables: give one"},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    const Command run = chart(dir, c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.err, std::string("lotvista-chart: ") + c.message + "; see --help\n") << c.arguments;
    EXPECT_TRUE(fs::is_empty(dir.path() + "/work")) << c.arguments;
  }
}

// The ASN of a two-stage plan: n1 units, and n2 more where the first sample,
// without a major, has a count between a1 and r1.
double reference_asn(const SamplingPlan& plan, double percentage, int share) {
  const long double total = static_cast<long double>(percentage) / 100.0L * plan.efficiency;
  const long double p_major = total * static_cast<long double>(MAJOR_SHARES[share]);
  const auto first = reference_sample_terms(plan.n1, total - p_major, p_major);
  long double on = 0;
  for (int d = plan.a1 + 1; d < plan.r1; ++d) on += first[d];
  return static_cast<double>(plan.n1 + plan.n2 * on);
}

// --curves: every row's acceptance and ASN are the independent reference's, with a lot its AOQ and ATI the
// independent reference's; and the rows of a share are the points of its curve in the chart.
TEST(ChartPlan, CurvesAreThePointsDrawnWithTheirFigures) {
  ScratchDirectory dir;
  const SamplingPlan plan = plan_of({80, 1, 4}, {80, 4, 5}, 0.95);
  const std::string typed = "--plan 80,1,4,80,4,5 --efficiency 95";
  for (const bool lot : {false, true}) {
    const std::string options = typed + (lot ? " --lot 2000" : "");
    const Command curves = chart(dir, options + " --curves");
    ASSERT_EQ(curves.status, 0) << curves.err;
    const auto rows = tab_rows(curves.out);
    ASSERT_GT(rows.size(), 5 * 50u) << options;
    std::vector<std::string> names = {"major_share", "quality", "acceptance", "asn"};
    if (lot) names.insert(names.end(), {"aoq", "ati"});
    EXPECT_EQ(rows[0], names);
    const std::string shares[] = {"0", "10", "25", "50", "100"};
    for (std::size_t k = 1; k < rows.size(); ++k) {
      const auto& row = rows[k];
      ASSERT_EQ(row.size(), rows[0].size());
      const int share =
          static_cast<int>(std::find(std::begin(shares), std::end(shares), row[0]) - std::begin(shares));
      ASSERT_LT(share, 5) << row[0];
      const double q = std::stod(row[1]);
      const std::string what = options + " at " + row[1] + ", " + row[0] + "% major";
      EXPECT_NEAR(std::stod(row[2]), static_cast<double>(reference_acceptance(plan, q, share)), 1e-9) << what;
      EXPECT_NEAR(std::stod(row[3]), reference_asn(plan, q, share), 1e-6) << what;
      if (!lot) continue;
      const ReferenceLot at = reference_lot(plan, 2000, q, share);
      EXPECT_NEAR(std::stod(row[4]), at.aoq, 1e-7) << what;
      EXPECT_NEAR(std::stod(row[5]), at.ati, 1e-5) << what;
    }
    // The chart of the same options draws those points: each share's OC curve
    // (and with a lot its AOQ curve, which has more points) at the rows'
    // qualities and figures, to the drawing's rounding.
    ASSERT_EQ(chart(dir, options + " -o drawn.svg").status, 0);
    const std::string svg = read_file(dir.path() + "/work/drawn.svg");
    for (const auto& [id, column, scale] : {std::tuple{"oc", 2, 100.0}, std::tuple{"aoq", 4, 1.0}}) {
      if (!lot && std::string(id) == "aoq") continue;
      const auto drawn = testing::curves(panel(svg, id));
      ASSERT_EQ(drawn.size(), 5u) << id;
      for (const Curve& curve : drawn) {
        std::vector<std::pair<double, double>> listed;
        for (std::size_t k = 1; k < rows.size(); ++k)
          if (rows[k][0] == curve.share)
            listed.push_back({std::stod(rows[k][1]), scale * std::stod(rows[k][column])});
        const std::string what = options + ", " + id + " of " + curve.share + "% major";
        if (lot && std::string(id) == "oc") {
          // The OC curve's points are among the rows.
          ASSERT_GE(listed.size(), curve.line.size()) << what;
          for (const auto& [x, y] : curve.line) {
            const auto nearest =
                std::min_element(listed.begin(), listed.end(), [&](const auto& a, const auto& b) {
                  return std::fabs(a.first - x) < std::fabs(b.first - x);
                });
            EXPECT_NEAR(nearest->first, x, 0.002) << what;
            EXPECT_NEAR(nearest->second, y, 0.05) << what;
          }
          continue;
        }
        ASSERT_EQ(listed.size(), curve.line.size()) << what;
        for (std::size_t k = 0; k < listed.size(); ++k) {
          EXPECT_NEAR(listed[k].first, curve.line[k].first, 0.002) << what << " point " << k;
          EXPECT_NEAR(listed[k].second, curve.line[k].second, 0.05) << what << " point " << k;
        }
      }
    }
  }
}

}  // namespace
}  // namespace lotvista
