// Whole runs of the built program: the typical keyboard run, the documented batch
// example and results file, and every way through the step loop.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/run_program.h"
#include "tests/transcript.h"
#include "tests/support/test_names.h"

namespace lotvista {
namespace {

using namespace transcript;
using testing::run_program;

// Feeds complete keyboard or batch sessions to the built program and compares the console, the
// results file or both with text assembled in the order the program must print it. Expected output
// follows one pattern: a head, the plan dialog, the summary, then step prompts alternating with
// results, where the number in the prompt counts the new steps so far. Most expectations come from
// the transcript helpers; a few files are written out literally so that the helpers themselves are
// held to fixed bytes. The step loop has its own table on one fixed two-stage plan, and the last
// tests cut the input short at different points.
const std::string kFivePauses = "\n\n\n\n\n";

// Reads in binary mode, so line ends are compared as they are stored. A file that cannot be opened
// gives an empty string, which then fails the caller's comparison.
std::string shipped_example(const std::string& name) {
  std::ifstream in(std::string(LOTVISTA_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(EndToEnd, TypicalKeyboardRun) {
  // K, ENTER for the name, 50 1 3, 50 2 ENTER, 95, ENTER at the start wait, 2, -1.
  const std::string input = "K\n\n50\n1\n3\n50\n2\n\n95\n\n2\n" + kFivePauses + "-1\n";
  // The empty r2 answer becomes a2 + 1 = 3, which is also why the two-stage message is expected
  // with 3 and 2.
  const SamplingPlan plan = plan_of({50, 1, 3}, {50, 2, 3}, 95 * 0.01);
  const auto run = run_program(input);
  EXPECT_EQ(run.exit_status, 0);
  // The last argument of step_results is true for a keyboard run, whose results stop at pauses;
  // the five line ends in the input answer them. Batch runs pass false and need none.
  EXPECT_EQ(run.console, keyboard_head() + kN1 + kA1 + kR1 + kN2 + kA2 + kR2 + two_stage_minimum(3, 2) +
                             kEfficiency + summary(plan) + step_prompt(0) + step_results(plan, 2, true) +
                             step_prompt(1));
  // A keyboard run leaves nothing but its results file, named lotvista.csv because the name prompt
  // was answered with an empty line.
  ASSERT_EQ(run.files.size(), 1u);
  EXPECT_EQ(run.files.at("lotvista.csv"), file_head(plan) + data_row(plan, 2) + kFileEnd);
}

TEST(EndToEnd, TwoStageBatchExample) {
  // The first line is followed by three numbers for each stage, the efficiency 95, three
  // percentages to evaluate and the -1 that ends the run.
  const std::string batch = "plan80\n80\n1\n4\n80\n4\n5\n95\n0.5\n1\n2.5\n-1\n";
  // The same string is checked against the shipped file and then run, so the expectations below
  // hold for the example a reader will try. ASSERT stops the test here when the two differ.
  ASSERT_EQ(shipped_example("plan80.in"), batch) << "the example in the README runs examples/plan80.in";
  const SamplingPlan plan = plan_of({80, 1, 4}, {80, 4, 5}, 95 * 0.01);
  const auto run = run_program("B\nplan80\n\n", {{"plan80.in", batch}});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.console, batch_head("plan80", "plan80.csv") + kN1 + kA1 + kR1 + kN2 + kA2 + kR2 +
                             two_stage_minimum(5, 4) + kEfficiency + summary(plan) + step_prompt(0) +
                             step_results(plan, 0.5, false) + step_prompt(1) + step_results(plan, 1, false) +
                             step_prompt(2) + step_results(plan, 2.5, false) + step_prompt(3));
  EXPECT_EQ(run.files.at("plan80.csv"),
            file_head(plan) + data_row(plan, 0.5) + data_row(plan, 1) + data_row(plan, 2.5) + kFileEnd);
  // The batch file counts too: plan80.in and plan80.csv are the two files in the folder.
  EXPECT_EQ(run.files.size(), 2u);
}

TEST(EndToEnd, ElevenLineResultsFileOfTheDefaultPlan) {
  // After K come six empty lines: the results name, n1, a1, r1, the efficiency and the start wait.
  // Each percentage then needs its five pauses before the next prompt reads again.
  const std::string input = "K\n\n\n\n\n\n\n1\n" + kFivePauses + "5\n" + kFivePauses + "-1\n";
  const auto run = run_program(input);
  EXPECT_EQ(run.exit_status, 0);
  // Written out instead of built with file_head and data_row, to fix the column widths and the
  // line ends, including the missing one after the last line. The yields can be checked by hand:
  // with no nonconformance allowed in 50 units, 0.99^50 = 0.6050 and 0.95^50 = 0.0769. Major or
  // minor makes no difference when one of either rejects, so all columns are equal.
  EXPECT_EQ(run.files.at("lotvista.csv"),
            "  50, = First Stage Sample Size,,,,\r\n"
            "MAJOR, Nonconformance Reject Number = 1, at ALL Stages.,,,\r\n"
            "   0, = First Stage MINOR Nonconformance Accept Number,,,,\r\n"
            "   1, = First Stage MINOR Nonconformance Reject Number,,,,\r\n"
            " 100.0, = Testing Efficiency %,,,,\r\n"
            "         ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@\r\n"
            "In%TOTAL,00%Major,10%Major,25%Major,50%Major,100%Major\r\n"
            "   0.00,100.00,100.00,100.00,100.00,100.00\r\n"
            "   1.00, 60.50, 60.50, 60.50, 60.50, 60.50\r\n"
            "   5.00,  7.69,  7.69,  7.69,  7.69,  7.69\r\n"
            " -1, ...End of Input Signal...,,,,");
  const SamplingPlan plan = plan_of({50, 0, 1});
  EXPECT_EQ(run.console, keyboard_head() + kN1 + kN1Default + kA1 + kR1 + single_stage_minimum(1, 0) + kEfficiency +
                             kEfficiencyDefault + summary(plan) + step_prompt(0) + step_results(plan, 1, true) +
                             step_prompt(1) + step_results(plan, 5, true) + step_prompt(2));
  EXPECT_NE(run.console.find("\nTesting Efficiency =  100.0%"), std::string::npos);
}

TEST(EndToEnd, ThreeStageSummaryAndFileHead) {
  const std::string batch = "three\n50\n0\n3\n50\n1\n200\n50\n\n\n-1\n";
  // The empty a3 is first raised to 200 - 1 = 199. That is not below the 150 units of all stages,
  // so it drops to 150 / 4 = 37.
  const SamplingPlan plan = plan_of({50, 0, 3}, {50, 1, 200}, {50, 37});
  const auto run = run_program("B\nthree\n\n", {{"three.in", batch}});
  EXPECT_EQ(run.console,
            batch_head("three", "three.csv") + kN1 + kA1 + kR1 + kN2 + kA2 + kThirdStageNotice + kR2 + kN3 + kA3 +
                "\nThe Third Stage Accept Number will be 199, which is the minimum allowed when\n"
                "the Second Stage Reject Number is 200.\n"
                "\nThird Stage Accept Number will be 37, which is about one-fourth of the"
                "\nThree Stage Sample Total Size of 150.\n" +
                kEfficiency + kEfficiencyDefault + summary(plan) + step_prompt(0));
  // Literal again, because this is the longest head: the third stage adds its size and a final
  // accept number but no reject number.
  EXPECT_EQ(run.files.at("three.csv"),
            "  50, = First Stage Sample Size,,,,\r\n"
            "MAJOR, Nonconformance Reject Number = 1, at ALL Stages.,,,\r\n"
            "   0, = First Stage MINOR Nonconformance Accept Number,,,,\r\n"
            "   3, = First Stage MINOR Nonconformance Reject Number,,,,\r\n"
            "  50, = Second Stage Sample Size,,,,\r\n"
            "   1, = Second Stage MINOR Nonconformance Accept Number,,,,\r\n"
            " 200, = Second Stage MINOR Nonconformance Reject Number,,,,\r\n"
            "  50, = Third Stage Sample Size,,,,\r\n"
            "  37, = Final MINOR Nonconformance Accept Number,,,,\r\n"
            " 100.0, = Testing Efficiency %,,,,\r\n"
            "         ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@\r\n"
            "In%TOTAL,00%Major,10%Major,25%Major,50%Major,100%Major\r\n"
            "   0.00,100.00,100.00,100.00,100.00,100.00\r\n"
            " -1, ...End of Input Signal...,,,,");
}

// Three-stage yields against the independent reference: one plan whose first
// stage accepts nothing (a1 = -1), one whose a3 the one-fourth rule lowered.
TEST(EndToEnd, ThreeStageYields) {
  // Printed right after the a1 prompt, before r1 is asked for.
  const std::string a1_notice =
      "\nA Stage 1 Accept Number of -1 indicates that the lot cannot be accepted\n"
      "at this first stage even if zero nonconformances are observed.\n";
  const struct {
    const char* what;
    std::string plan_lines;
    SamplingPlan plan;
    std::string dialog;
  } cases[] = {
      {"a1 = -1", "30\n-1\n3\n30\n1\n4\n30\n4\n90\n", plan_of({30, -1, 3}, {30, 1, 4}, {30, 4}, 0.90),
       kN1 + kA1 + a1_notice + kR1 + kN2 + kA2 + kThirdStageNotice + kR2 + kN3 + kA3 + kEfficiency},
      {"a3 lowered by the one-fourth rule", "20\n0\n3\n20\n1\n100\n20\n\n100\n",
       plan_of({20, 0, 3}, {20, 1, 100}, {20, 15}),
       kN1 + kA1 + kR1 + kN2 + kA2 + kThirdStageNotice + kR2 + kN3 + kA3 +
           "\nThe Third Stage Accept Number will be 99, which is the minimum allowed when\n"
           "the Second Stage Reject Number is 100.\n"
           "\nThird Stage Accept Number will be 15, which is about one-fourth of the"
           "\nThree Stage Sample Total Size of 60.\n" +
           kEfficiency + kEfficiencyDefault},
  };
  for (const auto& c : cases) {
    // The same three percentages follow every plan, so a case needs to supply its plan lines only,
    // up to and including the efficiency.
    const auto run = run_program("B\nthree\n\n", {{"three.in", "three\n" + c.plan_lines + "1\n4.5\n20\n-1\n"}});
    EXPECT_EQ(run.console, batch_head("three", "three.csv") + c.dialog + summary(c.plan) + step_prompt(0) +
                               step_results(c.plan, 1, false) + step_prompt(1) + step_results(c.plan, 4.5, false) +
                               step_prompt(2) + step_results(c.plan, 20, false) + step_prompt(3))
        << c.what;
    EXPECT_EQ(run.files.at("three.csv"), file_head(c.plan) + data_row(c.plan, 1) + data_row(c.plan, 4.5) +
                                             data_row(c.plan, 20) + kFileEnd)
        << c.what;
  }
}

TEST(EndToEnd, ThreeStageHandCheckedYield) {
  // All majors at 1 % and 90 % efficiency: p_major = 0.009 and no minor, so with
  // a1 = -1 the lot passes exactly when the 60 units of two stages show no major:
  // 0.991^60 = 0.5813.
  const auto run = run_program("B\nthree\n\n", {{"three.in", "three\n30\n-1\n3\n30\n1\n4\n30\n4\n90\n1\n-1\n"}});
  const std::string& file = run.files.at("three.csv");
  // The leading line end ties the match to the start of a row, so a 1.00 inside another row cannot
  // be found by mistake.
  const std::size_t row = file.find("\r\n   1.00,");
  ASSERT_NE(row, std::string::npos);
  // The search starts two characters on, past the row's own leading line end; otherwise it would
  // find that one again.
  const std::size_t row_end = file.find("\r\n", row + 2);
  // The last column is the one for 100 % major. Its comma and a value six characters wide make the
  // seven characters before the line end.
  EXPECT_EQ(file.substr(row_end - 7, 7), ", 58.13");
}

// The step loop in batch mode, for one two-stage plan.
const SamplingPlan kLoopPlan = plan_of({80, 1, 4}, {80, 4, 5}, 95 * 0.01);
// Stops after the efficiency and has no -1, so the entries of each case begin at the first step
// prompt and must bring their own end.
const std::string kLoopPlanLines = "loop\n80\n1\n4\n80\n4\n5\n95\n";

// Ends with the summary and leaves out the first step prompt, which every case lists itself.
std::string loop_head() {
  return batch_head("loop", "loop.csv") + kN1 + kA1 + kR1 + kN2 + kA2 + kR2 + two_stage_minimum(5, 4) +
         kEfficiency + summary(kLoopPlan);
}

std::string shown(double percentage) { return step_results(kLoopPlan, percentage, false); }
std::string row(double percentage) { return data_row(kLoopPlan, percentage); }
// At 0 percent no unit is nonconforming, so the lot passes at each of the five shares of majors; a
// yield of 1 is shown as 100.00.
const double kAllAccepted[SHARE_COUNT] = {1, 1, 1, 1, 1};

struct LoopCase {
  const char* what;
  std::string entries;
  std::string console_after_summary;
  std::string rows;
};

class StepLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(StepLoop, ConsoleAndResultsFile) {
  const LoopCase& c = GetParam();
  const auto run = run_program("B\nloop\n\n", {{"loop.in", kLoopPlanLines + c.entries}});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.console, loop_head() + c.console_after_summary) << c.what;
  EXPECT_EQ(run.files.at("loop.csv"), file_head(kLoopPlan) + c.rows + kFileEnd) << c.what;
}

// An entry equal to the current percentage shows its results again but adds no row and leaves the
// prompt number alone. The loop starts at 0.00, so a first 0 is a repeat, while 3 and then 0 makes
// two steps. 5, 5.0 and an empty line give one row. 100 and 250 both become 99, so the 99 after
// them is a repeat without the cap message. The Ctrl-Z literal is split because a hex escape would
// take the following 4 as a digit.
INSTANTIATE_TEST_SUITE_P(
    Table, StepLoop,
    ::testing::Values(
        LoopCase{"a first entry of 0 repeats the 0.00 start", "0\n-1\n",
                 step_prompt(0) + step_results(kLoopPlan, 0, false, kAllAccepted) + step_prompt(0), ""},
        LoopCase{"an empty first entry evaluates 0.10", "\n-1\n", step_prompt(0) + shown(0.10) + step_prompt(1),
                 row(0.10)},
        LoopCase{"equal entries and an empty one are repeats", "5\n5.0\n\n-1\n",
                 step_prompt(0) + shown(5) + step_prompt(1) + shown(5) + step_prompt(1) + shown(5) + step_prompt(1),
                 row(5)},
        LoopCase{"100 and more are capped at 99", "100\n250\n99\n-1\n",
                 step_prompt(0) + kCap + shown(99) + step_prompt(1) + kCap + shown(99) + step_prompt(1) + shown(99) +
                     step_prompt(1),
                 row(99)},
        LoopCase{"0 after another entry is a new step", "3\n0\n-1\n",
                 step_prompt(0) + shown(3) + step_prompt(1) + step_results(kLoopPlan, 0, false, kAllAccepted) +
                     step_prompt(2),
                 row(3) + "\r\n   0.00,100.00,100.00,100.00,100.00,100.00"},
        LoopCase{"a negative entry ends the run at once", "-0.5\n7\n", step_prompt(0), ""},
        LoopCase{"-0 is not negative", "-0\n-1\n",
                 step_prompt(0) + step_results(kLoopPlan, -0.0, false, kAllAccepted) + step_prompt(0), ""},
        LoopCase{"the end of the batch file ends the loop", "2\n4", step_prompt(0) + shown(2) + step_prompt(1) +
                                                                        shown(4) + step_prompt(2),
                 row(2) + row(4)},
        LoopCase{"Ctrl-Z ends the batch file", "2\n\x1a" "4\n-1\n", step_prompt(0) + shown(2) + step_prompt(1),
                 row(2)}),
    lotvista::testing::NameFrom<&LoopCase::what>());

TEST(EndToEnd, NinetyNineNewStepsEndTheRun) {
  std::string entries, console, rows;
  // Gives 110 different percentages from 0.5 to 55, more than the run can take, plus a repeat
  // after every tenth.
  for (int k = 1; k <= 110; ++k) {
    entries += std::to_string(k * 0.5) + "\n";
    if (k % 10 == 0) entries += std::to_string(k * 0.5) + "\n";  // repeats do not count
  }
  int step = 0;
  // Builds what must appear: steps 1 to 99, with the nine repeats after 10, 20 and so on up to 90.
  // No prompt follows step 99, and 50, which would be the hundredth new entry, is never evaluated.
  for (int k = 1; step < 99; ++k) {
    console += step_prompt(step) + shown(k * 0.5);
    rows += row(k * 0.5);
    if (k % 10 == 0) console += step_prompt(step + 1) + shown(k * 0.5);
    ++step;
  }
  const auto run = run_program("B\nloop\n\n", {{"loop.in", kLoopPlanLines + entries}});
  EXPECT_EQ(run.console, loop_head() + console);
  EXPECT_EQ(run.files.at("loop.csv"), file_head(kLoopPlan) + rows + kFileEnd);
}

const SamplingPlan kDefaultPlan = plan_of({50, 0, 1});
// Covers the whole plan dialog when every answer is empty, up to the summary; the step prompt is
// left to the caller.
std::string default_plan_dialog() {
  return kN1 + kN1Default + kA1 + kR1 + single_stage_minimum(1, 0) + kEfficiency + kEfficiencyDefault +
         summary(kDefaultPlan);
}

TEST(EndToEnd, KeyboardInputEndingAtAPauseFinishesTheStep) {
  // The input ends after one of the five pauses. The remaining pauses must not block or cut the
  // step: its results are complete, its row is written and the next prompt appears before the run
  // ends.
  const auto run = run_program("K\n\n\n\n\n\n\n2\n\n");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.console, keyboard_head() + default_plan_dialog() + step_prompt(0) +
                             step_results(kDefaultPlan, 2, true) + step_prompt(1));
  EXPECT_EQ(run.files.at("lotvista.csv"), file_head(kDefaultPlan) + data_row(kDefaultPlan, 2) + kFileEnd);
}

TEST(EndToEnd, KeyboardInputEndingAtTheStartWait) {
  // One line end fewer than the default run needs, so the start wait itself meets the end of the
  // input. The first step prompt is still printed, and the file is closed with its end line.
  const auto run = run_program("K\n\n\n\n\n\n");
  EXPECT_EQ(run.console, keyboard_head() + default_plan_dialog() + step_prompt(0));
  EXPECT_EQ(run.files.at("lotvista.csv"), file_head(kDefaultPlan) + kFileEnd);
}

TEST(EndToEnd, StartWaitTakesOneCharacterAndLeavesTheLineEnd) {
  // The x answers the start wait. Its line end stays in the input and is read as an empty first
  // entry, which evaluates 0.10.
  const auto run = run_program("K\n\n\n\n\n\nx\n" + kFivePauses + "-1\n");
  EXPECT_EQ(run.console, keyboard_head() + default_plan_dialog() + step_prompt(0) +
                             step_results(kDefaultPlan, 0.10, true) + step_prompt(1));
}

TEST(EndToEnd, EndOfBatchFileDuringThePlanReparsesTheLastLine) {
  // The file ends after n1: a1 and r1 take 30 again, a1 becomes 7 by the one-fourth rule,
  // r1 = 30 opens a second stage, and every later prompt sees 30 as well.
  const auto run = run_program("B\nshort\n\n", {{"short.in", "short\n30\n"}});
  // n2 and a2 become 30, and a2 stays because it is below 30 + 30 = 60. An r2 of 30 is not above
  // a2, so it becomes 31, and the efficiency is 30 %. The step loop does not take the old line
  // again: it ends at its first prompt and writes no row.
  const SamplingPlan plan = plan_of({30, 7, 30}, {30, 30, 31}, 30 * 0.01);
  EXPECT_EQ(run.console,
            batch_head("short", "short.csv") + kN1 + kA1 +
                "\nStage 1 Accept Number will be 7, which is about one-fourth the Sample Size of 30.\n" + kR1 + kN2 +
                kA2 + kR2 + two_stage_minimum(31, 30) + kEfficiency +
                summary(plan) + step_prompt(0));
  EXPECT_EQ(run.files.at("short.csv"), file_head(plan) + kFileEnd);
}

}  // namespace
}  // namespace lotvista
