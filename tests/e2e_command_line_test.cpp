// The front end the programs share: the same refusal in the same words, on one
// line of standard error, with exit status 2 and no file written; values after
// "=" for every option with one; --help and --version.
#include <gtest/gtest.h>

#include <string>

#include "tests/companion_runs.h"

namespace lotvista {
namespace {

using namespace testing;

struct Companion {
  const char* program;
  std::string binary;
  std::string required;  // what a run needs besides the options under test
};

const Companion kCompanions[] = {
    {"lotvista-chart", LOTVISTA_CHART_BINARY, "in.csv"},
    {"lotvista-design", LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5"},
};

TEST(CommandLine, BothCompanionsRefuseTheSameFaultsAlike) {
  const struct {
    const char* options;
    const char* message;
  } cases[] = {
      {"--colour", "unknown option --colour"},
      {"--alpha", "option --alpha needs a value"},
      {"--alpha=", "option --alpha needs a number, not ''"},
      {"--alpha x", "option --alpha needs a number, not 'x'"},
      {"--alpha 0", "option --alpha: 0 is not a percentage strictly between 0 and 100"},
      {"--beta=120", "option --beta: 120 is not a percentage strictly between 0 and 100"},
      {"--beta 1e999", "option --beta needs a number, not '1e999'"},
      {"--aql 5 --ltpd 5", "the AQL must be below the LTPD"},
      {"--ltpd 5%", "option --ltpd needs a number, not '5%': write 5, since the value is a percentage already"},
      {"--ltpd=5,5", "option --ltpd needs a number, not '5,5': write 5.5, with a decimal point"},
      {"--ltpd 5,5,5", "option --ltpd needs a number, not '5,5,5'"},
      {"-o", "option -o needs a value"},
      {"--tsv=yes", "option --tsv takes no value"},
      {"--version=1", "option --version takes no value"},
      {"--help=all", "option --help takes no value"},
  };
  for (const Companion& companion : kCompanions) {
    for (const auto& c : cases) {
      ScratchDirectory dir;
      dir.write_file("in.csv", "not read: the command line is refused first\n");
      const std::string options = c.options;
      const std::string message = c.message;
      const Command run = run_tool(dir, companion.binary, companion.required + " " + options);
      EXPECT_EQ(run.status, 2) << companion.program << " " << options;
      EXPECT_EQ(run.out, "") << companion.program << " " << options;
      EXPECT_EQ(run.err, std::string(companion.program) + ": " + message + "; see --help\n")
          << companion.program << " " << options;
      EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "/work"), fs::directory_iterator{}), 1)
          << companion.program << " " << options << " wrote a file";
    }
  }
}

TEST(CommandLine, AValueAfterAnEqualsSignForEveryOptionWithOne) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  const Command chart_run = chart(dir, "plan80.csv -o=drawn.svg --alpha=5 --max=4 --major=10");
  EXPECT_EQ(chart_run.status, 0) << chart_run.err;
  EXPECT_TRUE(fs::exists(dir.path() + "/work/drawn.svg"));
  // One name per idea in every program; the chart keeps its older names as synonyms.
  const Command table = chart(dir, "plan80.csv --tsv --major=10");
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out, chart(dir, "plan80.csv --points --share 10").out);
  const Command design_run =
      run_tool(dir, LOTVISTA_DESIGN_BINARY, "--aql=1 --ltpd=5 --stages=1 --major=0 --efficiency=100 -o=lot");
  EXPECT_EQ(design_run.status, 0) << design_run.err;
  EXPECT_TRUE(fs::exists(dir.path() + "/work/lot-1.in"));
}

// "--" ends the options in every program: a file named like an option is read
// as any other, and a program that takes no operands refuses one after it.
TEST(CommandLine, AfterTwoMinusesEveryArgumentIsAnOperand) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  const std::string results = read_file(dir.path() + "/work/plan80.csv");
  for (const char* name : {"-plan80.csv", "--help", "a.csv"}) dir.write_file(name, results);
  const Command named = chart(dir, "--tsv -- -plan80.csv --help");
  EXPECT_EQ(named.status, 0) << named.err;
  std::string expected = chart(dir, "--tsv plan80.csv a.csv").out;
  // The same table with the files' own names in its first column.
  for (const auto& [plain, odd] : {std::pair{"\nplan80.csv\t", "\n-plan80.csv\t"}, std::pair{"\na.csv\t", "\n--help\t"}}) {
    int rows = 0;
    for (std::size_t at = expected.find(plain); at != std::string::npos; at = expected.find(plain, at + 1), ++rows)
      expected.replace(at, std::string(plain).size(), odd);
    EXPECT_EQ(rows, 5) << plain;
  }
  EXPECT_EQ(named.out, expected);
  const Command drawn = chart(dir, "-o both.svg -- -plan80.csv --help");
  EXPECT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_EQ(drawn.err, "lotvista-chart: wrote both.svg\n");
  // Without it the name is an option.
  EXPECT_EQ(chart(dir, "--tsv -plan80.csv").err,
            "lotvista-chart: unknown option -plan80.csv (a file whose name begins with '-' goes after --); see "
            "--help\n");
  const Command operand = run_tool(dir, LOTVISTA_STANDARD_BINARY, "--lot 1000 --aql 1.0 -- --tsv");
  EXPECT_EQ(operand.status, 2);
  EXPECT_EQ(operand.err, "lotvista-standard: unexpected argument '--tsv'; see --help\n");
  EXPECT_EQ(run_tool(dir, LOTVISTA_STANDARD_BINARY, "--lot 1000 --aql 1.0 --").status, 0);
  EXPECT_EQ(run_tool(dir, LOTVISTA_BINARY, "-- extra </dev/null").err,
            "lotvista: unexpected argument 'extra'; see --help\n");
}

#ifdef LOTVISTA_CONSOLE_CRLF  // the Windows programs, under Wine
// On Windows an output name with a character Windows does not take is refused,
// before any file is written: on NTFS "plan:b" would write a stream of the file
// plan. A drive's colon ("Z:b") is the drive's.
TEST(CommandLine, WindowsRefusesOutputNamesItDoesNotTake) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  const struct {
    std::string binary, arguments, message;
  } cases[] = {
      {LOTVISTA_CHART_BINARY, "plan80.csv -o plan:b.svg", "lotvista-chart: option -o: 'plan:b.svg' holds ':'"},
      {LOTVISTA_CHART_BINARY, "plan80.csv -o \"a?.svg\"", "lotvista-chart: option -o: 'a?.svg' holds '?'"},
      {LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5 -o pl:b", "lotvista-design: option -o: 'pl:b' holds ':'"},
      {LOTVISTA_STANDARD_BINARY, "--lot 1000 --aql 1 -o \"a|b\"", "lotvista-standard: option -o: 'a|b' holds '|'"},
  };
  for (const auto& c : cases) {
    const Command run = run_tool(dir, c.binary, c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.err, c.message + ", which Windows does not take in a file name; see --help\n");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "/work"), fs::directory_iterator{}), 2)
      << "only the batch example's files";
  // A drive's colon is the drive's.
  EXPECT_EQ(run_tool(dir, LOTVISTA_CHART_BINARY, "plan80.csv -o Z:drive.svg").err.find("does not take"),
            std::string::npos);
}
#endif

// Percentages written as proportions (0.05 for 5 %, as R's packages take them)
// are taken as they are, as percentages, but each companion says so once on
// standard error: for a risk below 1, or for AQL, LTPD and average all below 1.
// The run goes on; nothing is said where a value of 1 or more shows percentages.
TEST(CommandLine, PercentagesThatLookLikeProportionsAreNamedOnce) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  const struct {
    std::string binary, arguments, warning;
  } cases[] = {
      {LOTVISTA_CHART_BINARY, "plan80.csv --tsv --aql 0.5 --ltpd=0.9",
       "lotvista-chart: values are percentages: --aql 0.5 is 0.5 %, not 50 %\n"},
      {LOTVISTA_CHART_BINARY, "plan80.csv --tsv --aql 0.5 --ltpd 5", ""},
      {LOTVISTA_CHART_BINARY, "plan80.csv --tsv --beta 10 --alpha 0.05 --aql 0.5",
       "lotvista-chart: values are percentages: --alpha 0.05 is 0.05 %, not 5 %\n"},
      {LOTVISTA_CHART_BINARY, "plan80.csv --tsv --lot 2000 --average 0.02",
       "lotvista-chart: values are percentages: --average 0.02 is 0.02 %, not 2 %\n"},
      {LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5 --stages 1 --beta 0.1",
       "lotvista-design: values are percentages: --beta 0.1 is 0.1 %, not 10 %\n"},
      {LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5 --stages 1 --alpha 1", ""},
      {LOTVISTA_STANDARD_BINARY, "--lot 1000 --aql 0.65 --alpha=0.1",
       "lotvista-standard: values are percentages: --alpha 0.1 is 0.1 %, not 10 %\n"},
      // The standard's AQLs below 1 are its own columns: no warning for them.
      {LOTVISTA_STANDARD_BINARY, "--lot 1000 --aql 0.010", ""},
  };
  for (const auto& c : cases) {
    const Command run = run_tool(dir, c.binary, c.arguments);
    EXPECT_EQ(run.status, 0) << c.arguments << ": " << run.err;
    EXPECT_NE(run.out, "") << c.arguments;
    EXPECT_EQ(run.err, c.warning) << c.arguments;
  }
}

// The console program takes no arguments but these two; anything else is
// refused before the dialog starts.
TEST(CommandLine, ConsoleProgramHelpVersionAndRefusals) {
  ScratchDirectory dir;
  const Command help = run_tool(dir, LOTVISTA_BINARY, "--help </dev/null");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: lotvista\n", 0), 0u) << help.out;
  // Where the rest is told: the man page, or on Windows, which has no man, the
  // README.txt and the page as text that the zip holds beside the program.
#ifdef LOTVISTA_CONSOLE_CRLF
  EXPECT_NE(help.out.find("see README.txt and docs\\lotvista.txt beside\nlotvista.exe.\n"), std::string::npos)
      << help.out;
  EXPECT_EQ(help.out.find("man "), std::string::npos) << help.out;
#else
  EXPECT_NE(help.out.find("; see man lotvista.\n"), std::string::npos) << help.out;
#endif
  EXPECT_EQ(help.err, "");
  const Command version = run_tool(dir, LOTVISTA_BINARY, "--version </dev/null");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "lotvista 1.0.0\n");
  for (const auto& [arguments, message] : {std::pair{"extra", "unexpected argument 'extra'"},
                                           std::pair{"--colour", "unknown option --colour"},
                                           std::pair{"--version=1", "option --version takes no value"}}) {
    const Command refused = run_tool(dir, LOTVISTA_BINARY, std::string(arguments) + " </dev/null");
    EXPECT_EQ(refused.status, 2) << arguments;
    EXPECT_EQ(refused.out, "") << arguments << ": the dialog did not start";
    EXPECT_EQ(refused.err, std::string("lotvista: ") + message + "; see --help\n");
  }
  EXPECT_TRUE(fs::is_empty(dir.path() + "/work"));
#ifndef LOTVISTA_CONSOLE_CRLF  // Wine reports no failed write to /dev/full
  for (const std::string& binary : {std::string(LOTVISTA_BINARY), std::string(LOTVISTA_CHART_BINARY),
                                    std::string(LOTVISTA_DESIGN_BINARY)}) {
    const Command full = run_tool_on_full_disk(dir, binary, "--help");
    EXPECT_EQ(full.status, 1) << binary;
  }
#endif
}

}  // namespace
}  // namespace lotvista
