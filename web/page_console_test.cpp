/*
 * Checks the page's versions of the console dialog, the batch run, the chart program and the
 * framing of strings against fixed expectations. The dialog cases go field by field through
 * enter_plan, comparing which answers are asked for and what is said after each. The batch cases
 * run the same plan twice, once through run_console and once through the console program on an
 * in-memory file system, and need equal console text and results bytes. The chart and frame cases
 * mostly pin refusals: bad arguments or malformed bytes must give an error status or an empty
 * result.
 */
#include "web/page_console.h"

#include <gtest/gtest.h>

#include "tests/support/memory_run.h"
#include "web/frames.h"
#include "web/page_chart.h"

namespace lotvista::web {
namespace {

// One row of the dialog table. The fields, asked and said members run in parallel: index k means
// the same answer in each, in the order of PlanFields.
struct Case {
  const char* what;
  PlanFields fields;
  // One character a field, '1' where the dialog asks. "111000001" is a single-stage plan: n1, a1
  // and r1, then the efficiency at index 8. It needs FIELD_COUNT characters, since the test
  // indexes it that far.
  const char* asked;
  // When one answer draws several messages they stand joined in one string, in the order said.
  // With n1 5000 and a1 6000, the accept number drops to 5000 / 4 = 1250 and then to 999, so index
  // 1 holds both texts.
  std::array<const char*, FIELD_COUNT> said;  // nullptr: nothing said
};

// The dialog's messages, each after the answer it is about.
const Case kCases[] = {
    {"every answer empty", {}, "111000001",
     {"\nFirst Stage Sample Size will be 50, the default.\n", nullptr,
      "\nA Reject Number of 1 is the minimum allowed for\nSingle Stage Sampling with Accept Number of 0.\n", nullptr,
      nullptr, nullptr, nullptr, nullptr, "\nTesting Efficiency will be 100%, the default.\n"}},
    {"an accept number cut to a fourth, then to 999", {"5000", "6000", "1001", "", "", "", "", "", "55"}, "111111001",
     {nullptr,
      "\nStage 1 Accept Number will be 1250, which is about one-fourth the Sample Size of 5000.\n"
      "\nAccept Numbers cannot exceed 999.\n",
      nullptr, "\nSecond Stage Sample Size will be 50, the default.\n",
      "\nSecond Stage Accept Number will be 999, which is the minimum allowed when\nthe First Stage Accept Number is 999.\n"
      "\nA Third Stage is required when the Second Stage Accept Number is"
      "\ntwo or more units smaller than the First Stage Reject Number.",
      "\nA Reject Number of 1000 is the minimum allowed for\nTwo Stage Sampling with Accept Number of 999.\n", nullptr,
      nullptr, nullptr}},
    {"an accept number of -1 opens a second stage", {"50", "-1", "1", "1", "-1", "", "", "", "9.99"}, "111111001",
     {nullptr,
      "\nA Stage 1 Accept Number of -1 indicates that the lot cannot be accepted\n"
      "at this first stage even if zero nonconformances are observed.\n",
      nullptr, nullptr,
      "\nA Third Stage is required when the Second Stage Accept Number is"
      "\ntwo or more units smaller than the First Stage Reject Number.",
      "\nA Reject Number of 0 is the minimum allowed for\nTwo Stage Sampling with Accept Number of -1.\n", nullptr,
      nullptr, "\nTesting Efficiency will be 10%, the minimum allowed here.\n"}},
    {"three stages, the last accept number raised and cut", {"50", "0", "3", "50", "1", "200", "50", "", "10"},
     "111111111",
     {nullptr, nullptr, nullptr, nullptr,
      "\nA Third Stage is required when the Second Stage Accept Number is"
      "\ntwo or more units smaller than the First Stage Reject Number.",
      nullptr, nullptr,
      "\nThe Third Stage Accept Number will be 199, which is the minimum allowed when\n"
      "the Second Stage Reject Number is 200.\n"
      "\nThird Stage Accept Number will be 37, which is about one-fourth of the"
      "\nThree Stage Sample Total Size of 150.\n",
      nullptr}},
};

TEST(PagePlan, EachMessageStandsAfterTheAnswerItIsAbout) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const PlanEntry entry = enter_plan(c.fields);
    for (int k = 0; k < FIELD_COUNT; ++k) {
      // These checks do not stop the test, so one run reports every field that differs, with the
      // row's name from the trace.
      EXPECT_EQ(entry.asked[k], c.asked[k] == '1') << "field " << k;
      EXPECT_EQ(entry.said[k], c.said[k] == nullptr ? "" : c.said[k]) << "field " << k;
    }
  }
  // Picks the three-stage row by position, so a row put in before it in the table changes what is
  // checked here.
  const PlanEntry three = enter_plan(kCases[3].fields);
  EXPECT_EQ(three.plan.stages, 3);
  // The empty answer is first raised to 199, one less than r2 of 200, then cut to a quarter of the
  // 150 units sampled in all: 37.5, rounded down.
  EXPECT_EQ(three.plan.a3, 37);
  // The answer is typed in percent, but the plan keeps a fraction: "10" becomes 0.10.
  EXPECT_DOUBLE_EQ(three.plan.efficiency, 0.10);
}

TEST(PagePlan, AFieldIsOneAnswerLine) {
  // The line ends and the Ctrl-Z are dropped wherever they stand, and what was around them closes
  // up into one answer.
  EXPECT_EQ(answer_line("12\n3\r4\x1A"), "1234");
  EXPECT_EQ(answer_line(std::string(120, '7')), std::string(VALUE_ROOM, '7'));
  // A UTF-8 sequence is never cut: the last whole one before the room runs out ends the line.
  EXPECT_EQ(answer_line(std::string(97, 'x') + "\xC3\xA9"), std::string(97, 'x'));
  // So a long answer cannot spill into the next: the plan is what the short one gives.
  PlanFields fields;
  // 203 bytes, so the cut falls among the spaces and the 9 is lost. Were the rest left for the
  // next question, a1 would not come from fields[1].
  fields[0] = "80" + std::string(200, ' ') + "9";
  fields[1] = "1";
  EXPECT_EQ(enter_plan(fields).plan.a1, 1);
}

// The page's run of its fields is the console program's batch run of the file a
// user writes for the plan: that batch file (the answers the plan asks, whatever
// the other fields hold), and the console text and results file the program
// gives on it, whole.
TEST(PageConsole, TheFieldsRunAsTheBatchFileOfThePlan) {
  const struct {
    const char* what;
    const char* name;
    PlanFields fields;
    std::vector<std::string> percentages;
    // The stages follow from the answers. A reject number one above the accept number (3 and 4)
    // ends the plan at one stage; 1 and 4 open a second. A third comes when a2 is at least two
    // below r1: 1 against 3 does it, 4 against 4 does not.
    int stages;
    const char* batch;
    const char* file_name;
  } cases[] = {
      {"one stage, every field filled", "oneplan", {"125", "3", "4", "80", "4", "5", "50", "6", "95"}, {"1", "2.5"}, 1,
       "oneplan\n125\n3\n4\n95\n1\n2.5\n-1\n", "oneplan.csv"},
      {"two stages, the third's fields filled", "plan80", {"80", "1", "4", "80", "4", "5", "50", "6", "95"},
       {"0.5", "1", "2.5"}, 2, "plan80\n80\n1\n4\n80\n4\n5\n95\n0.5\n1\n2.5\n-1\n", "plan80.csv"},
      {"three stages, a name cut to eight", "threestageplan", {"50", "0", "3", "50", "1", "4", "50", "3", "90"},
       {"1", "5", "12"}, 3, "threestageplan\n50\n0\n3\n50\n1\n4\n50\n3\n90\n1\n5\n12\n-1\n", "threesta.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ConsoleRun run = run_console(c.name, c.fields, c.percentages);
    EXPECT_EQ(run.entry.plan.stages, c.stages);
    EXPECT_EQ(run.batch, c.batch);
    testing::MemoryFileSystem files;
    // Takes off the four characters of ".csv". The batch file must carry the shortened name: for
    // "threestageplan" it is threesta.in, though the name typed and the batch's first line stay
    // whole.
    const std::string base = std::string(c.file_name).substr(0, std::string(c.file_name).size() - 4);
    // Holds the expected text of the table, not run.batch, so the console program's result does
    // not depend on what the page made.
    files.files[base + ".in"] = c.batch;
    const testing::MemoryRun native = testing::run_in_memory("B\n" + std::string(c.name) + "\n\n", files);
    ASSERT_EQ(native.exit_status, 0);
    // Must stop the test on failure, because files.at below throws for a name that is not there.
    ASSERT_EQ(native.files.count(c.file_name), 1u);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.file_name, c.file_name);
    EXPECT_EQ(run.file_bytes, native.files.at(c.file_name));
    EXPECT_EQ(run.console, native.console);
  }
}

TEST(PageChart, RefusesAsTheProgramDoes) {
  // No files are given, so the input cannot be opened, and the message must match to the byte.
  const ChartRun missing = run_chart_on({"absent.csv", "--points"}, {});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "lotvista-chart: absent.csv: cannot open: No such file\n");
  // The output names the input itself. This is refused with status 1 and no chart, even though the
  // input is there.
  const ChartRun itself = run_chart_on({"a.csv", "-o", "a.csv"}, {{"a.csv", "x"}});
  EXPECT_EQ(itself.status, 1);
  EXPECT_EQ(itself.chart, "");
}

TEST(Frames, DecodeWhatIsEncodedAndNothingElse) {
  // An empty item, a plain one and one with a zero byte inside. The explicit length 3 is needed,
  // as a string made from the literal alone would end at the zero.
  const std::vector<std::string> items = {"", "plan80", std::string("a\0b", 3)};
  // Must outlive the decoded items, which point into it. The second item's text starts at byte 12:
  // four for the count, four for the empty item's length, four for its own length.
  const std::string bytes = encode_frames(items);
  const auto decoded = decode_frames(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(std::vector<std::string>(decoded->begin(), decoded->end()), items);
  // Views of the request, not copies.
  EXPECT_EQ((*decoded)[1].data(), bytes.data() + 4 + 4 + 4);
  const std::string whole = encode_frames(items);
  // The bytes must be used up exactly: one too few is refused, and so is one left over.
  EXPECT_FALSE(decode_frames(whole.substr(0, whole.size() - 1)));
  EXPECT_FALSE(decode_frames(whole + "x"));
  EXPECT_FALSE(decode_frames(std::string("\xFF\xFF\xFF\xFF", 4)));
  // A count past what the bytes could hold is refused before any room is taken.
  EXPECT_FALSE(decode_frames(std::string("\x03\x00\x00\x00\x00\x00\x00\x00", 8)));
}

}  // namespace
}  // namespace lotvista::web
