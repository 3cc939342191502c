// lotvista-design with a lot size: the AOQL and ATI of the smallest plans, and
// the plans of least total inspection under the consumer's point or an AOQL,
// checked against the independent evaluation of rectifying inspection, with their
// batch files run through lotvista.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/companion_runs.h"
#include "tests/support/reference_acceptance.h"
#include "tests/support/reference_lots.h"
#include "tests/transcript.h"

namespace lotvista {
namespace {

using namespace testing;

TEST(DesignLot, SmallestPlansGainTheirAoqlAndAtiAndFitTheLot) {
  ScratchDirectory dir;
  const Command run = design(dir, "--aql 1 --ltpd 5 --lot 2000 --tsv");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = tab_rows(run.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 14, rows[0].end()),
            (std::vector<std::string>{"aoql", "aoql_quality", "ati_at_aql", "note"}));
  for (int family = 1; family <= 3; ++family) {
    ASSERT_EQ(rows[family].size(), 18u);
    const SamplingPlan plan = designed_plan(rows[family]);
    const auto [aoql, where] = scanned_aoql(plan, 2000, 0, 10.0);
    EXPECT_NEAR(std::stod(rows[family][14]), aoql, 1.5e-4) << family;
    EXPECT_NEAR(std::stod(rows[family][15]), where, 0.05) << family;
    EXPECT_NEAR(std::stod(rows[family][16]), reference_lot(plan, 2000, 1.0, 0).ati, 0.005 + 1e-9) << family;
  }
  // A lot of 150 units leaves no room for the three-stage plan of 180 units: the
  // family gets the best that fits, or none.
  const Command small = design(dir, "--aql 1 --ltpd 5 --lot 150 --tsv");
  const auto fitted = tab_rows(small.out);
  ASSERT_EQ(fitted.size(), 4u);
  EXPECT_EQ(fitted[1][13], "132");
  EXPECT_EQ(fitted[2][13], "142");
  if (fitted[3][1] != "-") {
    EXPECT_LE(std::stoi(fitted[3][13]), 150);
  } else {
    EXPECT_NE(fitted[3].back().find("no plan"), std::string::npos);
  }
  const Command without = design(dir, "--aql 1 --ltpd 5 --stages 1");
  EXPECT_EQ(without.out.find("AOQL"), std::string::npos) << "without --lot nothing changes";
}

// Each family's plan of least inspection meets the consumer's point, its ATI at
// the average is the independent evaluation's, and with the average at the AQL
// it inspects no more than the smallest-ASN plan, which meets the consumer's
// point too.
TEST(DesignLot, LeastInspectionMeetsTheConsumersPointAndBeatsTheSmallestAsnPlan) {
  ScratchDirectory dir;
  const Command least = design(dir, "--least-inspection --lot 2000 --average 1 --ltpd 5 --tsv");
  ASSERT_EQ(least.status, 0) << least.err;
  const Command smallest = design(dir, "--aql 1 --ltpd 5 --lot 2000 --tsv");
  const auto rows = tab_rows(least.out), asn_rows = tab_rows(smallest.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"stages", "n1", "a1", "r1", "n2", "a2", "r2", "n3", "a3",
                                      "ati_at_average", "accepted_at_average", "accepted_at_ltpd", "aoql",
                                      "aoql_quality", "asn_at_average", "largest_sample", "note"}));
  for (int family = 1; family <= 3; ++family) {
    const SamplingPlan plan = designed_plan(rows[family]);
    EXPECT_LE(100 * reference_acceptance(plan, 5.0, 0), 10.0) << family;
    const double ati = reference_lot(plan, 2000, 1.0, 0).ati;
    EXPECT_NEAR(std::stod(rows[family][9]), ati, 0.005 + 1e-9) << family;
    EXPECT_NEAR(std::stod(rows[family][10]), 100 * reference_acceptance(plan, 1.0, 0), 0.005 + 1e-9)
        << family;
    EXPECT_LE(ati, std::stod(asn_rows[family][16]) + 0.005) << family;
  }
  // The table for people says what was asked.
  const Command people = design(dir, "--least-inspection --lot 2000 --average 1 --ltpd 5 --stages 1");
  EXPECT_EQ(
      people.out.substr(0, people.out.find('\n')),
      "Plans of least total inspection for lots of 2000 units at a process average of 1%, with lots at the");
}

// The AOQL design: each plan's AOQ stays at most the AOQL by a fine scan, and
// its batch file runs through lotvista as it is.
TEST(DesignLot, AoqlPlansKeepTheAoqBelowTheLimitAndTheirBatchFilesRun) {
  ScratchDirectory dir;
  const Command run = design(dir, "--aoql 2 --lot 2000 --average 1 --tsv -o aoql");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = tab_rows(run.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][11], "aoql");
  for (int family = 1; family <= 3; ++family) {
    const SamplingPlan plan = designed_plan(rows[family]);
    const auto [aoql, where] = scanned_aoql(plan, 2000, 0, 20.0);
    EXPECT_LE(aoql, 2.0 + 1e-6) << family;
    EXPECT_NEAR(std::stod(rows[family][11]), aoql, 1.5e-4) << family;
    EXPECT_NEAR(std::stod(rows[family][9]), reference_lot(plan, 2000, 1.0, 0).ati, 0.005 + 1e-9) << family;
    const std::string base = "aoql-" + std::to_string(family);
    const std::string batch = read_file(dir.path() + "/work/" + base + ".in");
    EXPECT_NE(batch.find("\n1 the process average: ATI " + rows[family][9] + " units a lot of 2000\n"),
              std::string::npos)
        << batch;
    EXPECT_NE(batch.find(" where the AOQ reaches its limit, the AOQL of " + rows[family][11] + "%\n"),
              std::string::npos)
        << batch;
    EXPECT_EQ(batch.substr(batch.rfind("-1 ")),
              "-1 end; least total inspection, 0% of the nonconforming units major\n");
    const auto console = dir.run("B\n" + base + "\n\n");
    ASSERT_EQ(console.exit_status, 0);
    EXPECT_NE(console.console.find(transcript::summary(plan)), std::string::npos) << base << ":\n"
                                                                                  << console.console;
    const std::string results = console.files.at(base + ".csv");
    EXPECT_EQ(results.substr(0, transcript::file_head(plan).size()), transcript::file_head(plan)) << base;
  }
}

// A lot too small for the consumer's point: the table says why, and names the
// nearest LTPD and the smallest lot that give a plan; each gives that plan when
// asked for, and a hundredth of a percent less, or one unit less, gives none.
TEST(DesignLot, LeastInspectionWithoutAPlanSaysWhyAndWhatGivesOne) {
  ScratchDirectory dir;
  const Command run = design(dir, "--least-inspection --lot 100 --average 0.5 --ltpd 2 --stages 1 --tsv");
  EXPECT_EQ(run.status, 1) << run.err;
  const auto rows = tab_rows(run.out);
  ASSERT_EQ(rows.size(), 2u) << run.out;
  const std::string note = rows[1].back();
  const std::string why = "no plan: a lot of 100 units holds no plan the dialog accepts that passes lots at the "
                          "LTPD of 2% with at most 10%; ";
  ASSERT_EQ(note.rfind(why, 0), 0u) << note;
  // "an LTPD of L% gives PLAN, or a lot of N units gives PLAN (the rest as asked)"
  const std::string change = note.substr(why.size());
  const std::size_t ltpd_end = change.find("% gives "), lot_at = change.find(", or a lot of ");
  ASSERT_EQ(change.rfind("an LTPD of ", 0), 0u) << change;
  ASSERT_NE(lot_at, std::string::npos) << change;
  const std::string ltpd = change.substr(11, ltpd_end - 11);
  const std::string ltpd_plan = change.substr(ltpd_end + 8, lot_at - ltpd_end - 8);
  const std::size_t units_end = change.find(" units gives ");
  const std::string lot = change.substr(lot_at + 14, units_end - lot_at - 14);
  const std::string lot_plan = change.substr(units_end + 13, change.find(" (the rest as asked)") - units_end - 13);
  const auto plan_of = [&](const std::string& options) {
    const auto found = tab_rows(design(dir, options + " --stages 1 --tsv").out);
    return found.size() == 2 && found[1][1] != "-"
               ? "n1=" + found[1][1] + " a1=" + found[1][2] + " r1=" + found[1][3]
               : std::string("none");
  };
  EXPECT_EQ(plan_of("--least-inspection --lot 100 --average 0.5 --ltpd " + ltpd), ltpd_plan);
  EXPECT_EQ(plan_of("--least-inspection --lot 100 --average 0.5 --ltpd " + std::to_string(std::stod(ltpd) - 0.01)),
            "none");
  EXPECT_EQ(plan_of("--least-inspection --lot " + lot + " --average 0.5 --ltpd 2"), lot_plan);
  EXPECT_EQ(plan_of("--least-inspection --lot " + std::to_string(std::stoi(lot) - 1) + " --average 0.5 --ltpd 2"),
            "none");
}

// A lot of 20 at an LTPD of 10.5 %: even the plan that accepts only when all
// 20 units are good accepts 0.895^20 = 10.9 % of the lots there, more than the
// 10 % allowed, whatever its stages; 21 good units are 0.895^21 = 9.7 %. So the
// smallest lot with a plan is 21, in every family.
TEST(DesignLot, LeastInspectionInATinyLotNamesTheNextLotUp) {
  ScratchDirectory dir;
  for (const char* stages : {"1", "2", "3"}) {
    const Command run =
        design(dir, std::string("--least-inspection --lot 20 --average 10 --ltpd 10.5 --tsv --stages ") + stages);
    EXPECT_EQ(run.status, 1) << run.err;
    const auto rows = tab_rows(run.out);
    ASSERT_EQ(rows.size(), 2u) << run.out;
    EXPECT_NE(rows[1].back().find(", or a lot of 21 units gives n1="), std::string::npos) << rows[1].back();
  }
}

// One isolated lot of 200 units: at the AQL of 1 % it holds 2 nonconforming
// units, so the single plan that accepts 2 passes every such lot, and every
// family needs fewer units than for the process. The figures are the lot's,
// worked out apart in exact fractions (hypergeometric draws stage by stage);
// the plans are those of a plain search of every plan of the lot.
TEST(DesignLot, FiniteGivesTheSmallestPlansForOneIsolatedLot) {
  ScratchDirectory dir;
  const Command run = design(dir, "--aql 1 --ltpd 5 --lot 200 --finite -o iso");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Smallest plans with lots at the AQL of 1% accepted with at least 95% and at the LTPD of 5% with at\n"
            "most 10%; 0% of the nonconforming units major, testing efficiency 100%, one isolated lot of 200\n"
            "units sampled without replacement.\n"
            "\n"
            "stages  plan                                        accepted at AQL  accepted at LTPD  ASN at AQL\n"
            "1       n1=89 a1=2 r1=3                                     100.00%             9.93%       89.00\n"
            "2       n1=45 a1=0 r1=2 n2=54 a2=2 r2=3                      95.03%             9.91%       63.93\n"
            "3       n1=43 a1=0 r1=2 n2=43 a2=1 r2=3 n3=43 a3=2           95.46%             9.66%       61.58\n");
  // --wide adds the ASN at the LTPD and the largest sample.
  const Command wide = design(dir, "--aql 1 --ltpd 5 --lot 200 --finite --stages 3 --wide");
  EXPECT_NE(wide.out.find("stages  plan                                        accepted at AQL  accepted at LTPD  "
                          "ASN at AQL  ASN at LTPD  largest sample\n"
                          "3       n1=43 a1=0 r1=2 n2=43 a2=1 r2=3 n3=43 a3=2           95.46%             9.66%  "
                          "     61.58        55.36             129\n"),
            std::string::npos)
      << wide.out;
  // The batch files say that their figures are the lot's and that lotvista
  // shows the process's curve, with both figures at the two points: the lot's
  // as the table gives them, the process's from the independent reference.
  for (const auto& [family, plan, lot_at_aql, lot_at_ltpd] :
       {std::tuple{1, plan_of({89, 2, 3}), "100.00", "9.93"},
        std::tuple{2, plan_of({45, 0, 2}, {54, 2, 3}), "95.03", "9.91"}}) {
    const std::string batch = read_file(dir.path() + "/work/iso-" + std::to_string(family) + ".in");
    const auto process = [&](double percentage) {
      return transcript::printf_text("%.2f", 100 * static_cast<double>(reference_acceptance(plan, percentage, 0)));
    };
    EXPECT_EQ(batch.substr(0, batch.find('\n')), "iso-" + std::to_string(family) +
                                                     " results file; plan designed by lotvista-design for one "
                                                     "isolated lot")
        << batch;
    EXPECT_NE(batch.find("\n1 the AQL: the lot accepted with " + std::string(lot_at_aql) +
                         "% (at least 95%), the process's curve " + process(1) + "%\n"),
              std::string::npos)
        << batch;
    EXPECT_NE(batch.find("\n5 the LTPD: the lot accepted with " + std::string(lot_at_ltpd) +
                         "% (at most 10%), the process's curve " + process(5) + "%\n"),
              std::string::npos)
        << batch;
    EXPECT_EQ(batch.substr(batch.rfind("-1 ")),
              "-1 end; one isolated lot of 200 units, 0% major; lotvista shows the process's curve\n");
  }
  // For a lot of a million the lot's plans are the process's.
  const Command large = design(dir, "--aql 1 --ltpd 5 --lot 1000000 --finite --tsv");
  const Command process = design(dir, "--aql 1 --ltpd 5 --tsv");
  ASSERT_EQ(large.status, 0) << large.err;
  const auto finite_rows = tab_rows(large.out), process_rows = tab_rows(process.out);
  ASSERT_EQ(finite_rows.size(), 4u);
  EXPECT_EQ(finite_rows[0], process_rows[0]) << "the columns are those without a lot";
  for (int family = 1; family <= 3; ++family)
    EXPECT_EQ(std::vector<std::string>(finite_rows[family].begin(), finite_rows[family].begin() + 9),
              std::vector<std::string>(process_rows[family].begin(), process_rows[family].begin() + 9))
        << family;
}

TEST(DesignLot, RefusesWhatTheLeastInspectionDesignsCannotDo) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--aql 1 --ltpd 5 --lot 1", "option --lot: 1 is not a lot size from 2 to 1000000000 units"},
      {"--aql 1 --ltpd 5 --lot 20.5", "option --lot needs a whole number of units, not '20.5'"},
      {"--aql 1 --ltpd 5 --lot 1e4", "option --lot needs a whole number of units, not '1e4'"},
      {"--aql 1 --ltpd 5 --average 1", "--average is the process average of --least-inspection or --aoql"},
      {"--least-inspection --average 1 --ltpd 5", "--least-inspection needs the lot size: give --lot N"},
      {"--least-inspection --lot 100 --ltpd 5",
       "--least-inspection needs the process average: give --average PCT"},
      {"--least-inspection --lot 100 --average 1",
       "--least-inspection needs the consumer's point: give --ltpd PCT"},
      {"--least-inspection --lot 100 --average 5 --ltpd 5", "the process average must be below the LTPD"},
      {"--least-inspection --lot 100 --average 1 --ltpd 5 --aql 0.5",
       "--least-inspection does not hold the producer's point: give no --aql or --alpha"},
      {"--least-inspection --lot 100 --average 1 --ltpd 5 --equal-stages",
       "--equal-stages is for the smallest-ASN design, not --least-inspection"},
      {"--aoql 2 --average 1", "--aoql needs the lot size: give --lot N"},
      {"--aoql 0 --lot 100 --average 1", "option --aoql: 0 is not a percentage strictly between 0 and 100"},
      {"--aoql 100 --lot 100 --average 1",
       "option --aoql: 100 is not a percentage strictly between 0 and 100"},
      {"--aoql 2 --lot 100 --average 1 --ltpd 5",
       "--aoql takes the place of the consumer's point: give no --ltpd or --beta"},
      {"--aoql 2 --lot 100 --average 1 --efficiency 90",
       "--aoql needs a testing efficiency of 100: below it the AOQ rises again beyond its first maximum"},
      {"--aoql 2 --lot 100 --average 2", "the process average must be below the AOQL"},
      {"--aoql 2 --least-inspection --lot 100 --average 1 --ltpd 5",
       "--least-inspection and --aoql are two designs: give one"},
      {"--aql 1 --ltpd 5 --finite", "--finite is the isolated lot of --lot N: give --lot N"},
      {"--least-inspection --lot 100 --average 1 --ltpd 5 --finite",
       "--finite is for the smallest-ASN design, not --least-inspection"},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    const Command run = design(dir, std::string(c.arguments) + " -o x");
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.err, std::string("lotvista-design: ") + c.message + "; see --help\n") << c.arguments;
    EXPECT_TRUE(fs::is_empty(dir.path() + "/work")) << c.arguments;
  }
}

}  // namespace
}  // namespace lotvista
