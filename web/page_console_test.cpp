/*
 * Checks the page's plan entry, batch run, chart run and byte-string lists through their public
 * functions. A table of typed plans says which fields the dialog asks for and the exact text each
 * answer draws, and one test walks through it. That test also picks a row by its position, so the
 * order of the table matters.
 */
#include "web/page_console.h"

#include <gtest/gtest.h>

#include "web/frames.h"
#include "web/page_chart.h"

namespace lotvista::web {
namespace {

struct Case {
  const char* what;
  PlanFields fields;
  // One character per field, nine in all, with 1 for a field that is asked.
  const char* asked;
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
      EXPECT_EQ(entry.asked[k], c.asked[k] == '1') << "field " << k;
      // Messages about one answer are joined in the order written. The accept number 6000 draws
      // two: 1250, a fourth of 5000, and then the limit of 999.
      EXPECT_EQ(entry.said[k], c.said[k] == nullptr ? "" : c.said[k]) << "field " << k;
    }
  }
  // Row 3 is the plan with three stages, which enter_plan reaches after its tries with one and two
  // stages.
  const PlanEntry three = enter_plan(kCases[3].fields);
  EXPECT_EQ(three.plan.stages, 3);
  // The empty answer is first raised to 199, one below the reject number 200, then cut to a fourth
  // of 50 + 50 + 50, where 37.5 becomes 37.
  EXPECT_EQ(three.plan.a3, 37);
  EXPECT_DOUBLE_EQ(three.plan.efficiency, 0.10);
}

TEST(PagePlan, AFieldIsOneAnswerLine) {
  // Line ends and Ctrl-Z are dropped rather than ending the answer, so the digits close up.
  EXPECT_EQ(answer_line("12\n3\r4\x1A"), "1234");
  EXPECT_EQ(answer_line(std::string(120, '7')), std::string(VALUE_ROOM, '7'));
  // A UTF-8 sequence is never cut: the last whole one before the room runs out ends the line.
  EXPECT_EQ(answer_line(std::string(97, 'x') + "\xC3\xA9"), std::string(97, 'x'));
  // So a long answer cannot spill into the next: the plan is what the short one gives.
  PlanFields fields;
  // These 203 bytes exceed the room, so the cut leaves 80 and spaces. Uncut, the rest of the line
  // would be taken as the accept number, and a1 would not be 1.
  fields[0] = "80" + std::string(200, ' ') + "9";
  fields[1] = "1";
  EXPECT_EQ(enter_plan(fields).plan.a1, 1);
}

TEST(PageConsole, TheBatchRunOfTheFieldsWritesTheResultsFileOfTheCutName) {
  // The run shortens the twelve letters to the first eight, for the batch file it reads and the
  // results file it writes. BatchFiles serves the batch under whatever name is opened, so the
  // shortened one finds it.
  const ConsoleRun run = run_console("trainingplan", {"125", "3", "", "", "", "", "", "", "95"}, {"1", "2"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.file_name, "training.csv");
  EXPECT_NE(run.console.find("The Batch Input file is to be: training.in"), std::string::npos);
  // The expected text is 34 characters long, so only the start of the file is compared.
  EXPECT_EQ(run.file_bytes.substr(0, 34), " 125, = First Stage Sample Size,,,");
  // The leading line end ties the second percentage to the start of a row.
  EXPECT_NE(run.file_bytes.find("\r\n   2.00,"), std::string::npos);
}

TEST(PageChart, RefusesAsTheProgramDoes) {
  const ChartRun missing = run_chart_on({"absent.csv", "--points"}, {});
  EXPECT_EQ(missing.status, 1);
  // PageChartFiles supplies only the reason; the program puts its own name and the file's before
  // it.
  EXPECT_EQ(missing.err, "lotvista-chart: absent.csv: cannot open: No such file\n");
  // The output is also an input in the map, the case for which same_file answers true. The empty
  // chart shows that no text was stored.
  const ChartRun itself = run_chart_on({"a.csv", "-o", "a.csv"}, {{"a.csv", "x"}});
  EXPECT_EQ(itself.status, 1);
  EXPECT_EQ(itself.chart, "");
}

TEST(Frames, DecodeWhatIsEncodedAndNothingElse) {
  // The explicit length 3 keeps the null byte and the b after it, which a plain C string would
  // lose.
  const std::vector<std::string> items = {"", "plan80", std::string("a\0b", 3)};
  EXPECT_EQ(decode_frames(encode_frames(items)), items);
  const std::string whole = encode_frames(items);
  // The whole is 4 + 4 + 10 + 7 = 25 bytes. With one missing, the last string claims three bytes
  // where two are left.
  EXPECT_FALSE(decode_frames(whole.substr(0, whole.size() - 1)));
  EXPECT_FALSE(decode_frames(whole + "x"));
  // A count of 4294967295 with nothing behind it fails at the first length, before any string is
  // stored.
  EXPECT_FALSE(decode_frames(std::string("\xFF\xFF\xFF\xFF", 4)));
}

}  // namespace
}  // namespace lotvista::web
