// lotvista-design as a user runs it: the designed plans meet both points by the
// independent evaluation, their batch files run through lotvista give the same
// plans and yields, and bad input is refused before any search, leaving no file.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "tests/companion_runs.h"
#include "tests/support/reference_acceptance.h"
#include "tests/transcript.h"

namespace lotvista {
namespace {

using namespace testing;

struct Requirement {
  double aql, ltpd, major, efficiency;
  const char* options;
};

// Each family's plan, read from the tab-separated table, against the long double
// reference: it meets both points, and the table's figures are the plan's own.
TEST(Design, PlansMeetBothPointsByTheIndependentEvaluation) {
  const Requirement cases[] = {{1, 5, 0, 100, "--aql 1 --ltpd 5"},
                               {0.5, 3, 0, 100, "--aql 0.5 --ltpd 3"},
                               {2, 8, 0, 90, "--aql 2 --ltpd 8 --efficiency 90"},
                               {0.1, 5, 50, 100, "--aql 0.1 --ltpd 5 --major 50"}};
  for (const Requirement& r : cases) {
    ScratchDirectory dir;
    const Command run = design(dir, std::string(r.options) + " --tsv");
    ASSERT_EQ(run.status, 0) << r.options << ": " << run.err;
    EXPECT_EQ(run.err, "") << "no progress when standard error is not a terminal";
    const auto rows = tab_rows(run.out);
    ASSERT_EQ(rows.size(), 4u) << run.out;
    EXPECT_EQ(rows[0][0], "stages");
    for (int family = 1; family <= 3; ++family) {
      const auto& row = rows[family];
      ASSERT_EQ(row.size(), 15u) << run.out;
      EXPECT_EQ(row[0], std::to_string(family));
      const SamplingPlan plan = designed_plan(row, r.efficiency >= 100 ? 1.0 : r.efficiency * 0.01);
      EXPECT_EQ(plan.stages, family) << run.out;
      const int share = r.major == 0 ? 0 : 3;  // 0 or 50 % major, as in MAJOR_SHARES
      const double at_aql = 100 * static_cast<double>(reference_acceptance(plan, r.aql, share));
      const double at_ltpd = 100 * static_cast<double>(reference_acceptance(plan, r.ltpd, share));
      EXPECT_GE(at_aql, 95.0) << r.options << " " << family;
      EXPECT_LE(at_ltpd, 10.0) << r.options << " " << family;
      EXPECT_NEAR(std::stod(row[9]), at_aql, 0.005 + 1e-9) << r.options << " " << family;
      EXPECT_NEAR(std::stod(row[10]), at_ltpd, 0.005 + 1e-9) << r.options << " " << family;
      EXPECT_EQ(std::stoi(row[13]), plan.n1 + plan.n2 + plan.n3);
    }
  }
}

TEST(Design, KnownOneStagePlanInTheTableForPeople) {
  ScratchDirectory dir;
  const Command run = design(dir, "--aql 1 --ltpd 5 --stages 1");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Smallest plans with lots at the AQL of 1% accepted with at least 95% and at the LTPD of 5% with at\n"
            "most 10%; 0% of the nonconforming units major, testing efficiency 100%.\n\n"
            "stages  plan              accepted at AQL  accepted at LTPD  ASN at AQL\n"
            "1       n1=132 a1=3 r1=4           95.57%             9.92%      132.00\n");
}

// The batch files run through lotvista as they are: the plan summary shows the
// designed plan, and the yields at the AQL and the LTPD are the table's.
TEST(Design, BatchFilesRunThroughLotvistaAsTheyAre) {
  ScratchDirectory dir;
  const Command run = design(dir, "--aql 1 --ltpd 5 --efficiency 95 -o lot --tsv");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = tab_rows(run.out);
  ASSERT_EQ(rows.size(), 4u);
  for (int family = 1; family <= 3; ++family) {
    const std::string base = "lot-" + std::to_string(family);
    const std::string batch = read_file(dir.path() + "/work/" + base + ".in");
    ASSERT_FALSE(batch.empty()) << base;
    EXPECT_EQ(batch.substr(0, batch.find('\n')), base + " results file; plan designed by lotvista-design");
    EXPECT_NE(batch.find("\n1 the AQL: lots accepted with at least 95%\n"), std::string::npos) << batch;
    EXPECT_NE(batch.find("\n5 the LTPD: lots accepted with at most 10%\n"), std::string::npos) << batch;
    EXPECT_NE(batch.find("\n95 testing efficiency, %\n"), std::string::npos) << batch;
    EXPECT_EQ(batch.substr(batch.rfind("-1 ")), "-1 end; designed for 0% of the nonconforming units major\n");
    const auto console = dir.run("B\n" + base + "\n\n");
    ASSERT_EQ(console.exit_status, 0);
    const SamplingPlan plan = designed_plan(rows[family], 0.95);
    EXPECT_NE(console.console.find(transcript::summary(plan)), std::string::npos) << base << ":\n" << console.console;
    const std::string results = console.files.at(base + ".csv");
    EXPECT_EQ(results.substr(0, transcript::file_head(plan).size()), transcript::file_head(plan)) << base;
    // The rows at 1 % and at 5 %: column B, 0 % major.
    for (const auto& [percentage, column] : {std::pair{"   1.00,", 9}, std::pair{"   5.00,", 10}}) {
      const std::size_t at = results.find(std::string("\r\n") + percentage);
      ASSERT_NE(at, std::string::npos) << base << " has no row " << percentage;
      EXPECT_EQ(results.substr(at + 10, 6), std::string(6 - rows[family][column].size(), ' ') + rows[family][column])
          << base << " at " << percentage;
    }
    // Sorted percentages, each a new step: 2 head lines, then one row per line of the file after the plan.
    const std::size_t data_rows = std::count(results.begin(), results.end(), '\n') - (plan.stages == 1 ? 7 : plan.stages == 2 ? 10 : 12);
    EXPECT_EQ(data_rows, 20u + 1) << base << ": twenty spread percentages, the AQL and LTPD among them, and the end line";
  }
}

TEST(Design, NoPlanInAnyFamilyExitsWithOneAndSaysWhy) {
  ScratchDirectory dir;
  const Command run = design(dir, "--aql 1 --ltpd 5 --major 10 -o none");
  EXPECT_EQ(run.status, 1);
  // Why, wrapped within 100 columns, and the change named under each family.
  EXPECT_NE(run.out.find("\n1       no plan: with majors, no sample larger than 51 passes the AQL, and none up to it "
                         "meets both\n        points\n        an LTPD of 11.38% gives n1=43 a1=2 r1=3 (the rest as "
                         "asked)\n2       no plan:"),
            std::string::npos)
      << run.out;
  EXPECT_FALSE(fs::exists(dir.path() + "/work/none-1.in"));
}

// A family without a plan is told the nearest change of one requirement that gives
// one: the plan named meets the changed requirement by the independent
// evaluation, and one step short of it the family has no plan.
TEST(Design, NoPlanNamesTheNearestRequirementThatHasOne) {
  ScratchDirectory dir;
  const Command run = design(dir, "--aql 0.5 --ltpd 5 --major 10 --stages 1 --tsv");
  EXPECT_EQ(run.status, 1);
  const auto rows = tab_rows(run.out);
  ASSERT_EQ(rows.size(), 2u) << run.out;
  const std::string note = rows[1][14];
  const std::string change = "; an LTPD of ";
  ASSERT_NE(note.find(change), std::string::npos) << note;
  const std::string rest = note.substr(note.find(change) + change.size());
  const double ltpd = std::stod(rest);
  int n1 = 0, a1 = 0, r1 = 0;
  ASSERT_EQ(std::sscanf(rest.c_str() + rest.find(" gives ") + 7, "n1=%d a1=%d r1=%d", &n1, &a1, &r1), 3) << note;
  EXPECT_GT(ltpd, 5);
  const SamplingPlan plan = plan_of({n1, a1, r1});
  const int ten_percent_major = 1;  // share index
  EXPECT_GE(static_cast<double>(reference_acceptance(plan, 0.5, ten_percent_major)), 0.95) << note;
  EXPECT_LE(static_cast<double>(reference_acceptance(plan, ltpd, ten_percent_major)), 0.10) << note;
  const auto at = [&](double value) {
    char options[128];
    std::snprintf(options, sizeof options, "--aql 0.5 --ltpd %.2f --major 10 --stages 1 --tsv", value);
    return tab_rows(design(dir, options).out).at(1);
  };
  EXPECT_EQ(at(ltpd)[1], std::to_string(n1));
  EXPECT_EQ(at(ltpd - 0.01)[1], "-");
}

// After a run, every batch file of a family searched holds that run's plan or is
// gone, and standard error names each file written or removed.
TEST(Design, BatchFilesOfARunReplaceOrRemoveTheEarlierRunsFiles) {
  ScratchDirectory dir;
  ASSERT_EQ(design(dir, "--aql 1 --ltpd 5 -o lot").status, 0);
  const std::string earlier_three = read_file(dir.path() + "/work/lot-3.in");
  const Command none = design(dir, "--aql 1 --ltpd 5 --major 10 --stages 1,2 -o lot");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err,
            "lotvista-design: removed lot-1.in, left by an earlier run: this run found no plan for it\n"
            "lotvista-design: removed lot-2.in, left by an earlier run: this run found no plan for it\n");
  EXPECT_FALSE(fs::exists(dir.path() + "/work/lot-1.in"));
  EXPECT_FALSE(fs::exists(dir.path() + "/work/lot-2.in"));
  EXPECT_EQ(read_file(dir.path() + "/work/lot-3.in"), earlier_three) << "a family not searched keeps its file";

  const Command again = design(dir, "--aql 2 --ltpd 8 --stages 1,3 -o lot");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.err, "lotvista-design: wrote lot-1.in\nlotvista-design: wrote lot-3.in\n");
  EXPECT_NE(read_file(dir.path() + "/work/lot-3.in"), earlier_three);
}

// All or nothing: a target that cannot be written stops every file of the run.
TEST(Design, ADirectoryInTheWayOfOneBatchFileLeavesNoneWritten) {
  ScratchDirectory dir;
  fs::create_directory(dir.path() + "/work/lot-2.in");
  dir.write_file("lot-1.in", "an earlier file\n");
  const Command run = design(dir, "--aql 1 --ltpd 5 -o lot");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "lotvista-design: cannot write lot-2.in: it is a directory\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(read_file(dir.path() + "/work/lot-1.in"), "an earlier file\n");
  EXPECT_FALSE(fs::exists(dir.path() + "/work/lot-3.in"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "/work"), fs::directory_iterator{}), 2)
      << "no temporary file is left";
}

#ifndef LOTVISTA_CONSOLE_CRLF  // Wine reports no failed write to /dev/full
TEST(Design, AFailedWriteOfStandardOutputFails) {
  ScratchDirectory dir;
  for (const char* options : {"--aql 1 --ltpd 5 --stages 1 --tsv", "--aql 1 --ltpd 5 --stages 1"}) {
    const Command run = run_tool_on_full_disk(dir, LOTVISTA_DESIGN_BINARY, options);
    EXPECT_EQ(run.status, 1) << options;
    EXPECT_EQ(run.err, "lotvista-design: cannot write the table to standard output\n") << options;
  }
}
#endif

// A producer's risk so close to 100 % that the level is within the rounding
// margin of 0: no bound may take the logarithm of a negative number.
// The families are searched on threads of their own: the tables and batch files
// are the same byte for byte whatever the number of threads.
TEST(Design, ResultsDoNotDependOnTheNumberOfThreads) {
  for (const char* options : {"--aql 1 --ltpd 5 --major 3 --tsv",  // one stage has no plan, the others have
                              "--least-inspection --lot 2000 --average 1 --ltpd 5"}) {
    std::string first;
    for (const char* jobs : {"1", "2", "3", "16"}) {
      ScratchDirectory dir;
      const Command run = design(dir, std::string(options) + " -o p --jobs " + jobs);
      const std::string files = read_file(dir.path() + "/work/p-1.in") + read_file(dir.path() + "/work/p-2.in") +
                                read_file(dir.path() + "/work/p-3.in");
      // Each run did the job: a plan for some family, its batch file, the whole table.
      ASSERT_EQ(run.status, 0) << options << " --jobs " << jobs << ": " << run.err;
      ASSERT_FALSE(files.empty()) << options << " --jobs " << jobs;
      ASSERT_NE(run.out.find(std::string(options).find("--tsv") != std::string::npos ? "\n3\t" : "\n3       n1="),
                std::string::npos)
          << options << " --jobs " << jobs << ": " << run.out;
      const std::string whole = std::to_string(run.status) + run.out + run.err + files;
      if (first.empty()) first = whole;
      EXPECT_EQ(whole, first) << options << " --jobs " << jobs;
    }
  }
}

TEST(Design, ProducersRiskNearOneHundredStillFindsPlans) {
  ScratchDirectory dir;
  const Command run = design(dir, "--aql 1 --ltpd 5 --major 10 --alpha 99.9999999999 --stages 1 --tsv");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  const auto rows = tab_rows(run.out);
  ASSERT_EQ(rows.size(), 2u) << run.out;
  EXPECT_NE(rows[1][1], "-") << run.out;
}

TEST(Design, RefusesBadInputBeforeAnySearchAndWritesNothing) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--ltpd 5", "the AQL is missing: give --aql PCT"},
      {"--aql 1", "the LTPD is missing: give --ltpd PCT"},
      {"--aql x --ltpd 5", "option --aql needs a number, not 'x'"},
      {"--aql --ltpd 5", "option --aql needs a number, not '--ltpd'"},
      {"--aql 1 --ltpd", "option --ltpd needs a value"},
      {"--aql 5 --ltpd 5", "the AQL must be below the LTPD"},
      {"--aql -1 --ltpd 5", "option --aql: -1 is not a percentage strictly between 0 and 100"},
      {"--aql 1 --ltpd 100", "option --ltpd: 100 is not a percentage strictly between 0 and 100"},
      {"--aql 1 --ltpd 5 --alpha 0", "option --alpha: 0 is not a percentage strictly between 0 and 100"},
      {"--aql 1 --ltpd 5 --beta=100", "option --beta: 100 is not a percentage strictly between 0 and 100"},
      {"--aql 1 --ltpd 5 --major 101", "option --major: 101 is not a percentage from 0 to 100"},
      {"--aql 1 --ltpd 5 --efficiency 9", "option --efficiency: 9 is not a percentage from 10 to 100"},
      {"--aql 1 --ltpd 5 --stages 1,4", "option --stages: '4' is not a number of stages (1, 2 or 3)"},
      {"--aql 1 --ltpd 5 --stages ''", "option --stages: '' is not a number of stages (1, 2 or 3)"},
      {"--aql 1 --ltpd 5 --colour", "unknown option --colour"},
      {"--aql 1 --ltpd 5 extra", "unexpected argument 'extra'"},
      {"--aql 1 --ltpd 5 --equal-stages=yes", "option --equal-stages takes no value"},
      {"--aql 1 --ltpd 5 -o ''", "option -o needs a base name, not an empty one"},
      {"--aql 1 --ltpd 5 -o toolong", "option -o: 'toolong' is longer than 6 characters; lotvista keeps 8 of 'toolong-1'"},
      {"--aql 1 --ltpd 5 -o a.b", "option -o: 'a.b' holds a '.' or a blank, where lotvista cuts a file name"},
      {"--aql 1 --ltpd 5 --jobs 0", "option --jobs needs a whole number of threads from 1 to 256, not '0'"},
      {"--aql 1 --ltpd 5 --jobs 2.5", "option --jobs needs a whole number of threads from 1 to 256, not '2.5'"},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    const Command run = design(dir, c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.err, std::string("lotvista-design: ") + c.message + "; see --help\n") << c.arguments;
    EXPECT_TRUE(fs::is_empty(dir.path() + "/work")) << c.arguments;
  }
  // A batch file that cannot be written: nothing is left, not even the others.
  ScratchDirectory dir;
  const Command run = design(dir, "--aql 1 --ltpd 5 -o no/x");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("lotvista-design: cannot write no/x-1.in: ", 0), 0u) << run.err;
  EXPECT_TRUE(fs::is_empty(dir.path() + "/work"));
}

// The letters a terminal shows: without escape sequences (Wine's console paints
// with them) and without blanks (which it may paint as cursor moves).
std::string shown_letters(const std::string& terminal) {
  std::string letters;
  for (std::size_t k = 0; k < terminal.size(); ++k) {
    if (terminal[k] == '\x1b' && k + 1 < terminal.size() && terminal[k + 1] == '[') {
      k += 2;
      while (k < terminal.size() && !std::isalpha(static_cast<unsigned char>(terminal[k]))) ++k;
      continue;
    }
    if (terminal[k] != ' ') letters += terminal[k];
  }
  return letters;
}

// Whether script(1) can give a program a pseudo-terminal here (a chroot without
// /dev/pts cannot).
bool pseudo_terminals() { return std::system("script -qec true /dev/null >/dev/null 2>&1") == 0; }

TEST(Design, ProgressOnlyOnATerminal) {
  if (!pseudo_terminals()) GTEST_SKIP() << "script(1) cannot give a pseudo-terminal here";
  ScratchDirectory dir;
  // script gives the program a terminal for standard error; its own output goes to a file.
  const std::string command = "cd '" + dir.path() + "/work' && script -qec \"'" + std::string(LOTVISTA_DESIGN_BINARY) +
                              "' --aql 1 --ltpd 5 --stages 2 >table.txt\" /dev/null >'" + dir.path() + "/tty.txt'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string terminal = read_file(dir.path() + "/tty.txt");
  EXPECT_NE(shown_letters(terminal).find("twostages:firstsampleof"), std::string::npos) << terminal;
  EXPECT_EQ(read_file(dir.path() + "/work/table.txt").find("first sample of"), std::string::npos);
}

// On a terminal (a console on Windows) names beyond ASCII show as they are: the
// programs set the console to UTF-8 for the run.
TEST(Companions, NamesBeyondAsciiShowOnATerminal) {
  if (!pseudo_terminals()) GTEST_SKIP() << "script(1) cannot give a pseudo-terminal here";
  ScratchDirectory dir;
  const struct {
    std::string binary, arguments, shown;
  } runs[] = {
      {LOTVISTA_CHART_BINARY, "\xc3\xbc" "ber.csv", "lotvista-chart: \xc3\xbc" "ber.csv: cannot open"},
      {LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5 --stages 1 -o \xc3\xa4", "lotvista-design: wrote \xc3\xa4-1.in"},
  };
  for (const auto& run : runs) {
    const std::string command = "cd '" + dir.path() + "/work' && script -qec \"'" + run.binary + "' " + run.arguments +
                                " >/dev/null\" /dev/null >'" + dir.path() + "/tty.txt'";
    std::system(command.c_str());
    const std::string terminal = read_file(dir.path() + "/tty.txt");
    EXPECT_NE(shown_letters(terminal).find(shown_letters(run.shown)), std::string::npos) << terminal;
  }
}

TEST(Design, HelpNamesEveryOptionAndVersion) {
  ScratchDirectory dir;
  const Command help = design(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: lotvista-design --aql PCT --ltpd PCT [OPTIONS]\n", 0), 0u);
  const std::string page = read_file(std::string(LOTVISTA_SOURCE_DIR) + "/man/lotvista-design.1");
  for (const char* option : {"aql", "ltpd", "alpha", "beta", "major", "efficiency", "lot", "average",
                             "least-inspection", "aoql", "stages", "equal-stages", "tsv", "jobs"}) {
    EXPECT_NE(help.out.find(std::string("--") + option), std::string::npos) << option;
    std::string roff = std::string("\\-\\-") + option;  // every '-' is "\-" in the page
    for (std::size_t at = roff.find('-', 4); at != std::string::npos; at = roff.find('-', at + 2)) roff.insert(at, "\\");
    EXPECT_NE(page.find(roff), std::string::npos) << "man page lacks " << option;
  }
  EXPECT_EQ(design(dir, "--version").out, "lotvista-design 1.0.0\n");
}

}  // namespace
}  // namespace lotvista

namespace lotvista {
namespace {

using namespace testing;

// -o DIR/BASE writes the batch files into an existing folder; the limit of the
// base is the name's alone, and the files name their results file without the
// folder, so lotvista run in that folder writes it there.
TEST(Design, BatchFilesGoIntoAnExistingFolder) {
  ScratchDirectory dir;
  dir.make_directory("lots.2");
  const Command designed = design(dir, "--aql 1 --ltpd 5 --stages 2 -o lots.2/abcdef");
  ASSERT_EQ(designed.status, 0) << designed.err;
  EXPECT_EQ(designed.err, "lotvista-design: wrote lots.2/abcdef-2.in\n");
  const Command looked_up =
      run_tool(dir, LOTVISTA_STANDARD_BINARY, "--lot 1000 --aql 1 --severity normal --sampling single -o lots.2/abcde");
  ASSERT_EQ(looked_up.status, 0) << looked_up.err;
  EXPECT_EQ(looked_up.err, "lotvista-standard: wrote lots.2/abcde-ns.in\n");
  const struct {
    const char* name;
    SamplingPlan plan;
  } files[] = {{"abcdef-2", plan_of({60, 0, 4}, {82, 3, 4})}, {"abcde-ns", plan_of({80, 2, 3})}};
  for (const auto& file : files) {
    const std::string batch = read_file(dir.path() + "/work/lots.2/" + file.name + ".in");
    EXPECT_EQ(batch.substr(0, batch.find(' ')), file.name);
    ScratchDirectory folder;
    folder.write_file(std::string(file.name) + ".in", batch);
    const auto console = folder.run("B\n" + std::string(file.name) + "\n\n");
    ASSERT_EQ(console.exit_status, 0) << file.name;
    const std::string results = console.files.at(std::string(file.name) + ".csv");
    EXPECT_EQ(results.substr(0, transcript::file_head(file.plan).size()), transcript::file_head(file.plan));
  }
  for (const auto& [binary, arguments, message] :
       {std::tuple{LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5 -o lots.2/abcdefg",
                   "lotvista-design: option -o: 'abcdefg' is longer than 6 characters; lotvista keeps 8 of "
                   "'abcdefg-1'; see --help\n"},
        std::tuple{LOTVISTA_STANDARD_BINARY, "--lot 1000 --aql 1 -o lots.2/",
                   "lotvista-standard: option -o: 'lots.2/' names a folder, not a base name in it ('lots.2/lot'); "
                   "see --help\n"},
        std::tuple{LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5 -o lots.2/a.b",
                   "lotvista-design: option -o: 'a.b' holds a '.' or a blank, where lotvista cuts a file name; see "
                   "--help\n"}}) {
    const Command refused = run_tool(dir, binary, arguments);
    EXPECT_EQ(refused.status, 2) << arguments;
    EXPECT_EQ(refused.err, message) << arguments;
  }
  // A folder that does not exist: nothing written, and said.
  const Command missing = design(dir, "--aql 1 --ltpd 5 --stages 1 -o nosuch/lot");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err.rfind("lotvista-design: cannot write nosuch/lot-1.in: ", 0), 0u) << missing.err;
  EXPECT_FALSE(fs::exists(dir.path() + "/work/nosuch"));
}

}  // namespace
}  // namespace lotvista
