// --curtail in lotvista-chart, lotvista-standard and lotvista-design: the
// curtailed ASN beside the full one, against the textbook figures of one and two
// samples.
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
  // Qualities are printed as percentages while the references take a fraction, so a printed 1.05
  // is passed as 0.0105. The plan is fixed here at 132 units with accept number 3, which ties this
  // helper to the runs of kOneSample.
  const double q = std::stod(quality);
  const long double at = reference(132, 3, q / 100);
  // The quality behind a printed 1.05 may lie anywhere from 1.045 to 1.055. The reference is taken
  // at both ends and the larger departure from the middle is allowed, because the curve need not
  // be equally steep on both sides.
  const long double spread = std::max(std::fabs(reference(132, 3, (q + 0.005) / 100) - at),
                                      std::fabs(reference(132, 3, (q - 0.005) / 100) - at));
  // The 0.005 is half the last printed place of the value itself, and 1e-9 absorbs floating-point
  // error where a value sits right on a rounding edge.
  EXPECT_NEAR(std::stod(printed), static_cast<double>(at), 0.005 + static_cast<double>(spread) + 1e-9)
      << what;
}

// The exact risk qualities are not known to the test, so it reads them from the printed row and
// evaluates the reference there. The full ASN needs no such care, since one sample in full is 132
// units at whatever quality.
TEST(ChartCurtail, TheTableGivesTheASNInFullAndCurtailedAtTheRiskPoints) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "p132", kOneSample));
  struct Case {
    const char* rule;
    long double (*reference)(int, int, long double);
  };
  // Both rules go through the same checks; only the reference changes. The column names must
  // therefore stay the same whichever rule is asked for.
  for (const Case& c : {Case{"reject", curtailed_on_rejection}, Case{"full", curtailed_both_ways}}) {
    const Command run = chart(dir, std::string("p132.csv --tsv --major 0 --curtail ") + c.rule);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto rows = tab_rows(run.out);
    // One header and one row, for the single major share of 0. This has to be an ASSERT, as the
    // lines below index rows[1].
    ASSERT_EQ(rows.size(), 2u) << run.out;
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"major_share", "producer_quality", "indifference_quality",
                                        "consumer_quality", "asn_at_producer", "curtailed_asn_at_producer",
                                        "asn_at_consumer", "curtailed_asn_at_consumer"}));
    ASSERT_EQ(rows[1].size(), 8u);
    EXPECT_EQ(rows[1][4], "132.00") << "one sample in full: all of it";
    EXPECT_EQ(rows[1][6], "132.00");
    // Cell 5 is the curtailed ASN at the producer's quality in cell 1, and cell 7 the one at the
    // consumer's quality in cell 3. Pairing them otherwise would test the value against the wrong
    // point of the curve.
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
  // Stopping only at the end of a stage saves nothing when there is one stage, so the curtailed
  // figures equal the full 132 exactly and can be compared as text.
  EXPECT_EQ(rows[1][5], "132.00");
  EXPECT_EQ(rows[1][7], "132.00");
}

TEST(ChartCurtail, AtRowsGiveTheCurtailedASNAndATIBesideTheFullOnes) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kBatchInFull));
  // The batch example at 5 %, no majors: in full n1 + n2 (b(2; 80) + b(3; 80)),
  // 107.39; curtailed on rejection 79.99 (the two-sample sums). The rows are
  // tab-separated with or without --tsv.
  const Command run = chart(dir, "plan80.csv --curtail reject --at 5 --major 0 --tsv");
  ASSERT_EQ(run.status, 0) << run.err;
  // The whole output is compared, so the header, the separators and the digits must all agree
  // between the two forms.
  EXPECT_EQ(chart(dir, "plan80.csv --curtail reject --at 5 --major 0").out, run.out);
  const auto rows = tab_rows(run.out);
  ASSERT_EQ(rows.size(), 2u) << run.out;
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"major_share", "quality", "acceptance", "asn", "curtailed_asn"}));
  // The first sample of 80 accepts at 1 and rejects at 4, so the second 80 units are drawn only
  // when 2 or 3 nonconforming are found. That happens with probability of about 0.3424, giving 80
  // + 80 * 0.3424, about 107.39.
  const long double full = 80 + 80 * (binomial_term(2, 80, 0.05L) + binomial_term(3, 80, 0.05L));
  EXPECT_NEAR(std::stod(rows[1][3]), static_cast<double>(full), 0.0005 + 1e-9);
  EXPECT_NEAR(std::stod(rows[1][4]),
              static_cast<double>(double_curtailed_on_rejection(80, 1, 4, 80, 4, 0.05L)), 0.0005 + 1e-9);
  // In whole fractions 107.39159 and 79.98518.
  EXPECT_NEAR(std::stod(rows[1][3]), 107.39159, 0.0005 + 1e-9);
  // These constants do not pass through the reference functions, so a mistake in binomial_term or
  // double_curtailed_on_rejection would show up as a disagreement between the two pairs of checks.
  EXPECT_NEAR(std::stod(rows[1][4]), 79.98518, 0.0005 + 1e-9);
  // With a lot: curtailed on rejection the ATI is the full one (a rejected lot
  // is screened whole); curtailed both ways an accepted lot stops early too.
  const Command lots = chart(dir, "plan80.csv --curtail full --at 1,5 --major 0 --lot 2000");
  ASSERT_EQ(lots.status, 0) << lots.err;
  const auto lot_rows = tab_rows(lots.out);
  // A header and one row for each quality given to --at, here 1 and 5.
  ASSERT_EQ(lot_rows.size(), 3u) << lots.out;
  EXPECT_EQ(lot_rows[0], (std::vector<std::string>{"major_share", "quality", "acceptance", "asn",
                                                   "curtailed_asn", "aoq", "ati", "curtailed_ati"}));
  for (std::size_t k = 1; k < lot_rows.size(); ++k) {
    // Cells 3 and 4 are the full and curtailed ASN, cells 6 and 7 the full and curtailed ATI. The
    // comparison is strict, so a rule that was accepted but had no effect would fail here.
    EXPECT_LT(std::stod(lot_rows[k][4]), std::stod(lot_rows[k][3]));
    EXPECT_LT(std::stod(lot_rows[k][7]), std::stod(lot_rows[k][6]));
  }
  const Command on_rejection = chart(dir, "plan80.csv --curtail reject --at 1,5 --major 0 --lot 2000");
  const auto rejection_rows = tab_rows(on_rejection.out);
  ASSERT_EQ(rejection_rows.size(), 3u) << on_rejection.out;
  // The cells are compared as text: the two ATI figures must agree to the last printed digit, not
  // merely within a tolerance.
  for (std::size_t k = 1; k < rejection_rows.size(); ++k)
    EXPECT_EQ(rejection_rows[k][7], rejection_rows[k][6]);
}

TEST(ChartCurtail, AtRowsOfAnIsolatedLotGiveItsCurtailedASNAndATI) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "p132", kOneSample));
  // 132 of a lot of 200 with 5 or 12 nonconforming, accept number 3, every unit
  // found: the negative hypergeometric sums.
  const Command run = chart(dir, "p132.csv --curtail reject --lot 200 --finite --at-count 5,12 --major 0");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = tab_rows(run.out);
  ASSERT_EQ(rows.size(), 3u) << run.out;
  // Looks a cell up by its header name, so the test does not depend on the column order. An
  // unknown name records a failure and yields "0", which still parses as a number, so the
  // remaining checks run instead of throwing.
  const auto column = [&](std::size_t k, const std::string& name) {
    const auto at = std::find(rows[0].begin(), rows[0].end(), name);
    EXPECT_NE(at, rows[0].end()) << name;
    return at == rows[0].end() ? std::string("0") : rows[k][static_cast<std::size_t>(at - rows[0].begin())];
  };
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const long long count = std::stoll(column(k, "count"));
    // The reference takes the number of nonconforming units in the lot, 5 or 12, rather than a
    // percentage, because the draws are made without replacement from 200 units.
    EXPECT_NEAR(std::stod(column(k, "curtailed_asn_lot")),
                static_cast<double>(lot_curtailed_on_rejection(200, count, 132, 3)), 0.0005 + 1e-9)
        << count;
    // A rejected lot is screened whole: on rejection the lot's ATI is as in full.
    EXPECT_EQ(column(k, "curtailed_ati_lot"), column(k, "ati_lot")) << count;
    EXPECT_LT(std::stod(column(k, "curtailed_asn_lot")), std::stod(column(k, "asn_lot")));
  }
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
  // The full curve comes first and carries an empty inspection mark; the curtailed one follows.
  // The indexes below rely on that order.
  ASSERT_EQ(asn.size(), 2u);
  EXPECT_EQ(asn[0].inspection, "");
  EXPECT_EQ(asn[1].inspection, "curtailed");
  // Curve points are read back from the drawing in percent and units, so half a unit of tolerance
  // is allowed instead of the printed tables' half digit.
  for (const auto& [x, value] : asn[0].line) EXPECT_NEAR(value, 132.0, 0.5) << x;
  // Without a least number of points, an empty or very short curve would pass the loop below with
  // little or nothing checked.
  ASSERT_GE(asn[1].line.size(), 50u);
  for (const auto& [x, value] : asn[1].line)
    EXPECT_NEAR(value, static_cast<double>(curtailed_both_ways(132, 3, x / 100)), 0.5) << x;
  // The panel has to name the rule exactly once, so neither a missing nor a repeated label passes.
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
  // The ATI can climb towards the lot size of 2000 units, so a unit of tolerance is small on this
  // scale. The three qualities sample the low, middle and higher parts of the curve.
  for (double x : {0.5, 2.0, 5.0}) EXPECT_NEAR(value_at(ati[1].line, x), value_at(ati[0].line, x), 1.0) << x;
}

TEST(ChartCurtail, RefusesAnUnknownRuleAndTheIsolatedLot) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "p132", kOneSample));
  const Command unknown = chart(dir, "p132.csv --curtail none");
  EXPECT_EQ(unknown.status, 2);
  // The whole message is compared, including the list of rules, so adding or renaming a rule means
  // changing this text and its counterparts for the other two tools.
  EXPECT_EQ(unknown.err,
            "lotvista-chart: option --curtail: 'none' is not one of stage, reject, full; see --help\n");
  const Command lot = chart(dir, "p132.csv --curtail reject --lot 500 --finite");
  EXPECT_EQ(lot.status, 2);
  EXPECT_EQ(lot.err,
            "lotvista-chart: --curtail gives the isolated lot's curtailed figures in --at's rows only: give "
            "--at or "
            "--at-count, or leave out --finite; see --help\n");
  // Neither command names an output with -o, so the file looked for is the one named after the
  // plan. A refusal must come before anything is drawn.
  EXPECT_FALSE(fs::exists(dir.path() + "/work/p132.svg"));
}

Command standard(const ScratchDirectory& dir, const std::string& arguments) {
  return run_tool(dir, LOTVISTA_STANDARD_BINARY, arguments);
}

// Splits at newlines without keeping them. A final newline adds no empty last line, but blank
// lines inside the text are kept: "a\n\nb\n" gives "a", "" and "b". When no newline is left, find
// returns npos and the minimum turns it into the end of the text.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A figure printed to two decimals.
void expect_printed(const std::string& printed, long double expected, const std::string& what) {
  EXPECT_NEAR(std::stod(printed), static_cast<double>(expected), 0.005 + 1e-9) << what;
}

// The row whose first cells are these.
std::vector<std::string> row_starting(const std::vector<std::vector<std::string>>& rows,
                                      const std::vector<std::string>& start) {
  // The length is tested first, because std::equal reads as many cells of the row as start has.
  // The first matching row wins.
  for (const auto& row : rows)
    if (row.size() >= start.size() && std::equal(start.begin(), start.end(), row.begin())) return row;
  // The empty row returned after the failure is harmless to cell(), whose length check reports it
  // too instead of indexing past the end. start must hold at least one cell.
  ADD_FAILURE() << "no row " << start.front();
  return {};
}

// The cell of the column so named.
std::string cell(const std::vector<std::vector<std::string>>& rows, const std::vector<std::string>& row,
                 const std::string& column) {
  // rows[0] is the header, so callers must have asserted that the table has rows before asking for
  // a cell.
  const auto at = std::find(rows[0].begin(), rows[0].end(), column);
  // Covers both an unknown column and a row shorter than the header. The "0" lets a caller's
  // std::stod go on after the recorded failure.
  if (at == rows[0].end() || static_cast<std::size_t>(at - rows[0].begin()) >= row.size()) {
    ADD_FAILURE() << "no column " << column;
    return "0";
  }
  return row[static_cast<std::size_t>(at - rows[0].begin())];
}

TEST(StandardCurtail, TheCurtailedASNAtTheAQLBesideTheFullOne) {
  ScratchDirectory dir;
  // Letter J at AQL 1.0, normal: n 80 Ac 2 Re 3, and n1 50 Ac 0 Re 3, n2 50 Ac 3 Re 4.
  const std::string ask = "--lot 1000 --aql 1 --severity normal --tsv --curtail ";
  const Command reject = standard(dir, ask + "reject");
  ASSERT_EQ(reject.status, 0) << reject.err;
  const auto rows = tab_rows(reject.out);
  ASSERT_EQ(rows.size(), 3u) << reject.out;
  const auto single = row_starting(rows, {"normal", "single"});
  const auto twice = row_starting(rows, {"normal", "double"});
  EXPECT_EQ(cell(rows, single, "asn_at_aql"), "80.00");
  expect_printed(cell(rows, single, "curtailed_asn"), curtailed_on_rejection(80, 2, 0.01L), "single");
  // The arguments are n1, a1, r1, n2 and a2. The second reject number is not passed, since after
  // the last sample it is always a2 + 1, here 4.
  expect_printed(cell(rows, twice, "curtailed_asn"), double_curtailed_on_rejection(50, 0, 3, 50, 3, 0.01L),
                 "double");
  EXPECT_EQ(rows[0].back(), "note");
  // A row with nothing to note must still have its last cell, or the columns of the table would no
  // longer line up with the header.
  EXPECT_EQ(single.size(), rows[0].size());
  const Command full = standard(dir, ask + "full --sampling single");
  ASSERT_EQ(full.status, 0) << full.err;
  const auto full_rows = tab_rows(full.out);
  ASSERT_EQ(full_rows.size(), 2u);
  expect_printed(cell(full_rows, full_rows[1], "curtailed_asn"), curtailed_both_ways(80, 2, 0.01L),
                 "both ways");
  // The table for people names the rule and keeps within 100 columns.
  const Command people = standard(dir, "--lot 1000 --aql 1 --curtail reject");
  ASSERT_EQ(people.status, 0) << people.err;
  EXPECT_NE(people.out.find("Curtailed ASN: the ASN at the AQL when inspection stops at a major"),
            std::string::npos);
  EXPECT_NE(people.out.find("curtailed ASN"), std::string::npos);
  // Each line is measured by itself, so one long heading or note is enough to fail, and the
  // offending line is printed.
  for (const std::string& line : lines_of(people.out)) EXPECT_LE(line.size(), 100u) << line;
}

TEST(StandardCurtail, TheSchemesCurtailedASNWeighsThePlansByTheirShares) {
  ScratchDirectory dir;
  // Letter J at AQL 1.0, single: normal 80 Ac 2, tightened 80 Ac 1, reduced 32
  // Ac 1 Re 3 (a lot in the gap accepted: accept number 2). At 1 %, weighted by
  // the printed shares of lots at each severity.
  const Command run =
      standard(dir, "--lot 1000 --aql 1 --sampling single --scheme --percentages 1 --tsv --curtail reject");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = tab_rows(run.out);
  ASSERT_EQ(rows.size(), 2u) << run.out;
  // The shares are printed in percent: a cell of 85.00 becomes the weight 0.85.
  const auto share = [&](const char* column) { return std::stold(cell(rows, rows[1], column)) / 100; };
  // Each printed share is off by at most 0.00005 as a fraction, which moves the sum by at most
  // 0.00005 * (80 + 80 + 32) = 0.0096. With 0.005 for the printed ASN itself that is 0.0146, just
  // inside the 0.015 allowed.
  const long double expected = share("on_normal") * curtailed_on_rejection(80, 2, 0.01L) +
                               share("on_tightened") * curtailed_on_rejection(80, 1, 0.01L) +
                               share("on_reduced") * curtailed_on_rejection(32, 2, 0.01L);
  // The shares are printed to 0.01 %: 3 of 0.005 % of at most 80 units.
  EXPECT_NEAR(std::stod(cell(rows, rows[1], "curtailed_asn")), static_cast<double>(expected), 0.015);
  EXPECT_LT(std::stod(cell(rows, rows[1], "curtailed_asn")), std::stod(cell(rows, rows[1], "asn")));
  EXPECT_EQ(rows[0].back(), "note");
}

TEST(DesignCurtail, EachPlansCurtailedASNBesideItsASN) {
  ScratchDirectory dir;
  // The smallest one-stage plan for AQL 1 %, LTPD 5 % is n 132, a 3.
  const Command reject = design(dir, "--aql 1 --ltpd 5 --stages 1,2 --tsv --curtail reject");
  ASSERT_EQ(reject.status, 0) << reject.err;
  const auto rows = tab_rows(reject.out);
  ASSERT_EQ(rows.size(), 3u) << reject.out;
  // Finding the row by its whole plan also pins the design: if another plan were chosen, the 132
  // and 3 given to the reference below would not belong to it.
  const auto one = row_starting(rows, {"1", "132", "3", "4"});
  EXPECT_EQ(cell(rows, one, "asn_at_aql"), "132.00");
  expect_printed(cell(rows, one, "curtailed_asn"), curtailed_on_rejection(132, 3, 0.01L), "one stage");
  // The two-stage plan is not fixed by the test. Its n1, a1, r1, n2 and a2 are read from cells 1
  // to 5, so the reference is worked out for whichever plan the design printed.
  const auto& two = rows[2];
  ASSERT_EQ(two.size(), rows[0].size());
  expect_printed(cell(rows, two, "curtailed_asn"),
                 double_curtailed_on_rejection(std::stoi(two[1]), std::stoi(two[2]), std::stoi(two[3]),
                                               std::stoi(two[4]), std::stoi(two[5]), 0.01L),
                 "two stages");
  EXPECT_LT(std::stod(cell(rows, two, "curtailed_asn")), std::stod(cell(rows, two, "asn_at_aql")));
  const Command full = design(dir, "--aql 1 --ltpd 5 --stages 1 --tsv --curtail full");
  ASSERT_EQ(full.status, 0) << full.err;
  const auto full_rows = tab_rows(full.out);
  ASSERT_EQ(full_rows.size(), 2u);
  expect_printed(cell(full_rows, full_rows[1], "curtailed_asn"), curtailed_both_ways(132, 3, 0.01L),
                 "both ways");
  const Command people = design(dir, "--aql 1 --ltpd 5 --curtail reject --lot 2000");
  ASSERT_EQ(people.status, 0) << people.err;
  // Curtailing adds a figure but does not change which plan is chosen, and the table for people
  // has to say so.
  EXPECT_NE(people.out.find("the plans are the smallest by the full ASN"), std::string::npos);
  for (const std::string& line : lines_of(people.out)) EXPECT_LE(line.size(), 100u) << line;
}

TEST(DesignCurtail, RefusesAnUnknownRuleTheIsolatedLotAndLeastInspection) {
  ScratchDirectory dir;
  // One wrong value and two conflicts with other options: the value is refused by naming the
  // choices, the conflicts by saying which design --curtail belongs to.
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--aql 1 --ltpd 5 --curtail all",
       "lotvista-design: option --curtail: 'all' is not one of stage, reject, full; see --help\n"},
      {"--aql 1 --ltpd 5 --lot 500 --finite --curtail reject",
       "lotvista-design: --curtail curtails the process's inspection, not the isolated lot's: give --finite "
       "or "
       "--curtail; see --help\n"},
      {"--least-inspection --lot 2000 --average 1 --ltpd 5 --curtail reject",
       "lotvista-design: --curtail is for the smallest-ASN design, not --least-inspection; see --help\n"},
  };
  for (const auto& c : cases) {
    const Command run = design(dir, c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    // A refusal leaves standard output empty, so a caller reading the table from there cannot take
    // an error for data.
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.err, c.message) << c.arguments;
  }
  // lotvista-standard refuses with the same wording as the design tool, differing only in the name
  // at the front and the value quoted.
  const Command standard_run = standard(dir, "--lot 1000 --aql 1 --curtail some");
  EXPECT_EQ(standard_run.status, 2);
  EXPECT_EQ(standard_run.err,
            "lotvista-standard: option --curtail: 'some' is not one of stage, reject, full; see --help\n");
}

}  // namespace
}  // namespace lotvista
