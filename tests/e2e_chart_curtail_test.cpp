// lotvista-chart --curtail: the curtailed ASN beside the full one, in the table
// and in the drawing, against the textbook figures of one sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/companion_runs.h"
#include "tests/support/curtailed_reference.h"
#include "tests/support/svg_reading.h"

namespace lotvista {
namespace {

using namespace testing;

// 132 units, accept number 3, at 100 % efficiency.
const char* const kOneSample = "p132\n132\n3\n\n100\n1\n5\n-1\n";
// The batch example's plan at 100 % efficiency.
const char* const kBatchInFull = "plan80\n80\n1\n4\n80\n4\n5\n100\n0.5\n1\n2.5\n-1\n";

// The printed value at a quality printed to two decimals: within the
// reference's change over the quality's rounding, plus the value's own.
void expect_at_quality(const std::string& printed, const std::string& quality,
                       long double (*reference)(int, int, long double), const std::string& what) {
  const double q = std::stod(quality);
  const long double at = reference(132, 3, q / 100);
  const long double spread = std::max(std::fabs(reference(132, 3, (q + 0.005) / 100) - at),
                                      std::fabs(reference(132, 3, (q - 0.005) / 100) - at));
  EXPECT_NEAR(std::stod(printed), static_cast<double>(at), 0.005 + static_cast<double>(spread) + 1e-9)
      << what;
}

TEST(ChartCurtail, TheTableGivesTheASNInFullAndCurtailedAtTheRiskPoints) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "p132", kOneSample));
  struct Case {
    const char* rule;
    long double (*reference)(int, int, long double);
  };
  for (const Case& c : {Case{"reject", curtailed_on_rejection}, Case{"full", curtailed_both_ways}}) {
    const Command run = chart(dir, std::string("p132.csv --tsv --major 0 --curtail ") + c.rule);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto rows = tab_rows(run.out);
    ASSERT_EQ(rows.size(), 2u) << run.out;
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"major_share", "producer_quality", "indifference_quality",
                                        "consumer_quality", "asn_at_producer", "curtailed_asn_at_producer",
                                        "asn_at_consumer", "curtailed_asn_at_consumer"}));
    ASSERT_EQ(rows[1].size(), 8u);
    EXPECT_EQ(rows[1][4], "132.00") << "one sample in full: all of it";
    EXPECT_EQ(rows[1][6], "132.00");
    expect_at_quality(rows[1][5], rows[1][1], c.reference,
                      std::string(c.rule) + " at the producer's quality");
    expect_at_quality(rows[1][7], rows[1][3], c.reference,
                      std::string(c.rule) + " at the consumer's quality");
  }
  // By stage a single sample is inspected whole.
  const Command stage = chart(dir, "p132.csv --tsv --major 0 --curtail stage");
  ASSERT_EQ(stage.status, 0) << stage.err;
  const auto rows = tab_rows(stage.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][5], "132.00");
  EXPECT_EQ(rows[1][7], "132.00");
}

TEST(ChartCurtail, TheDrawingHasTheCurtailedCurveBesideTheFullOne) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "p132", kOneSample));
  ASSERT_TRUE(run_batch(dir, "plan80", kBatchInFull));
  // One sample: an ASN panel although the plan has one stage, the full line at n.
  const Command one = chart(dir, "p132.csv --major 0 --curtail full -o one.svg");
  ASSERT_EQ(one.status, 0) << one.err;
  const std::string one_svg = read_file(dir.path() + "/work/one.svg");
  const std::vector<Curve> asn = curves(panel(one_svg, "asn"));
  ASSERT_EQ(asn.size(), 2u);
  EXPECT_EQ(asn[0].inspection, "");
  EXPECT_EQ(asn[1].inspection, "curtailed");
  for (const auto& [x, value] : asn[0].line) EXPECT_NEAR(value, 132.0, 0.5) << x;
  ASSERT_GE(asn[1].line.size(), 50u);
  for (const auto& [x, value] : asn[1].line)
    EXPECT_NEAR(value, static_cast<double>(curtailed_both_ways(132, 3, x / 100)), 0.5) << x;
  EXPECT_EQ(count_of(panel(one_svg, "asn"), "curtailed both ways"), 1u);
  expect_well_formed_and_renderable(dir, "one.svg");
  // The batch example at 5 %: 107.39 units in full, 79.99 curtailed on rejection.
  const Command batch = chart(dir, "plan80.csv --major 0 --curtail reject --lot 2000 -o batch.svg");
  ASSERT_EQ(batch.status, 0) << batch.err;
  const std::string batch_svg = read_file(dir.path() + "/work/batch.svg");
  const std::vector<Curve> two = curves(panel(batch_svg, "asn"));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(value_at(two[0].line, 5), 107.39, 0.5);
  EXPECT_NEAR(value_at(two[1].line, 5), 79.99, 0.5);
  // A rejected lot is screened whole: curtailing on rejection leaves the ATI.
  const std::vector<Curve> ati = curves(panel(batch_svg, "ati"));
  ASSERT_EQ(ati.size(), 2u);
  EXPECT_EQ(ati[1].inspection, "curtailed");
  for (double x : {0.5, 2.0, 5.0}) EXPECT_NEAR(value_at(ati[1].line, x), value_at(ati[0].line, x), 1.0) << x;
}

TEST(ChartCurtail, RefusesAnUnknownRuleAndTheIsolatedLot) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "p132", kOneSample));
  const Command unknown = chart(dir, "p132.csv --curtail none");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err,
            "lotvista-chart: option --curtail: 'none' is not one of stage, reject, full; see --help\n");
  const Command lot = chart(dir, "p132.csv --curtail reject --lot 500 --finite");
  EXPECT_EQ(lot.status, 2);
  EXPECT_EQ(
      lot.err,
      "lotvista-chart: --curtail curtails the process's inspection, not the isolated lot's: give --finite or "
      "--curtail; see --help\n");
  EXPECT_FALSE(fs::exists(dir.path() + "/work/p132.svg"));
}

}  // namespace
}  // namespace lotvista
