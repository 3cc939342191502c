// Plan answers and the messages they must produce, in order, through the built
// program in batch mode: the complete console and the results file's head.
#include <gtest/gtest.h>

#include <string>

#include "tests/run_program.h"
#include "tests/support/test_names.h"
#include "tests/transcript.h"

namespace lotvista {
namespace {

using namespace transcript;
using testing::run_program;

// One row of the plan table: the lines a user would type, what the dialog must say to them, and
// the plan that results. The entered numbers and the expected plan often differ, because the rules
// replace an entry out of range and say so.
struct PlanCase {
  const char* what;
  // The number of lines must match the stages that the entries open: four for one stage (n1, a1,
  // r1, efficiency), seven for two, nine for three. An empty line counts as an answer. With one
  // line too few, the closing -1 that the test appends would be taken as a plan answer instead of
  // ending the run.
  std::string answers;  // the plan lines of the batch file, efficiency included
  // Each prompt is followed by the messages its answer causes, in the order the rules apply. An
  // entry that is accepted unchanged adds nothing before the next prompt.
  std::string dialog;   // prompts and messages up to the summary
  // The plan after all replacements, grouped by stage as size, accept number and reject number;
  // the third stage has no reject number. It feeds the summary, the first step prompt and the head
  // of the results file, so a wrong value here fails both comparisons.
  SamplingPlan plan;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PlanCase. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.what; }

class PlanEntry : public ::testing::TestWithParam<PlanCase> {};

// The batch file's first line, p, names the results file, then come the row's answers, and -1 at
// the first step prompt ends the run before any step is computed. The console is compared as a
// whole, so a message that is missing, added or out of order fails the row. The results file must
// hold the head for the plan and the end, with nothing between them.
TEST_P(PlanEntry, MessagesAndPlan) {
  const PlanCase& c = GetParam();
  const auto run = run_program("B\np\n\n", {{"p.in", "p\n" + c.answers + "-1\n"}});
  EXPECT_EQ(run.console, batch_head("p", "p.csv") + c.dialog + summary(c.plan) + step_prompt(0)) << c.what;
  EXPECT_EQ(run.files.at("p.csv"), file_head(c.plan) + kFileEnd) << c.what;
}

// Fits only rows whose r1 also ends as 1: the minimum message has the reject number 1 and the
// accept number 0 written into it. Rows with another a1 spell out the three parts with their own
// numbers.
const std::string kOneStage = kA1 + kR1 + single_stage_minimum(1, 0);  // a1 0 and r1 empty

// The text must bring its own line end, since only the leading one is added here.
std::string n1_message(const char* text) { return std::string("\nFirst Stage Sample Size will be ") + text; }
std::string later_size(const char* stage, const char* text) {
  return std::string("\n") + stage + " Stage Sample Size will be " + text;
}
// Expected when the entered a2 lies below a1 and is raised to it. With a1 of 5 and an entered a2
// of 3, both arguments are 5: the first is the a2 after the raise, the second the a1 that forced
// it.
std::string a2_minimum(int a2, int a1) {
  return with("\nSecond Stage Accept Number will be %d, which is the minimum allowed when\n", a2) +
         with("the First Stage Accept Number is %d.\n", a1);
}
// Endings for the size messages, shared between stages; both carry the line end that n1_message
// and later_size leave out.
const char* const kDefault50 = "50, the default.\n";
const char* const kMax5000 = "5,000...which is the maximum allowed here.\n";

// The accept number rules run in sequence and each reports itself. For n1 of 5000, an a1 of 6000
// is not below the sample size, so it becomes 5000 / 4 = 1250 and then 999, with two messages;
// 4000 is below it and meets only the cap. Later stages take a fourth of the running total,
// rounded down: 3000 + 1 + 50 = 3051 gives 762. An r1 above a1 + 1 opens a second stage. The NUL
// row passes a length of 4 because a std::string built from a plain literal would stop at the NUL,
// and splits the literal because "\030" would be a single octal escape.
INSTANTIATE_TEST_SUITE_P(
    Table, PlanEntry,
    ::testing::Values(
        PlanCase{"empty lines give the default one-stage plan", "\n\n\n\n",
                 kN1 + kN1Default + kOneStage + kEfficiency + kEfficiencyDefault, plan_of({50, 0, 1})},
        PlanCase{"n1 of 1 becomes 2", "1\n0\n\n55\n",
                 kN1 + n1_message("2, the minimum allowed.\n") + kOneStage + kEfficiency,
                 plan_of({2, 0, 1}, 55 * 0.01)},
        PlanCase{"n1 of 5001 becomes 5000", "5001\n0\n\n10\n",
                 kN1 + n1_message(kMax5000) + kOneStage + kEfficiency, plan_of({5000, 0, 1}, 10 * 0.01)},
        PlanCase{"n1 of -7 becomes 50", "-7\n0\n\n100\n",
                 kN1 + kN1Default + kOneStage + kEfficiency + kEfficiencyDefault, plan_of({50, 0, 1})},
        PlanCase{"a line that starts with NUL is empty",
                 std::string("\0"
                             "30\n",
                             4) +
                     "\n\n\n",
                 kN1 + kN1Default + kOneStage + kEfficiency + kEfficiencyDefault, plan_of({50, 0, 1})},
        // A count beyond 16 bits is the nearest 16-bit count, which the rules
        // then replace as any count past their limits.
        PlanCase{"n1 of 70000 becomes 5000", "70000\n0\n\n50\n",
                 kN1 + n1_message(kMax5000) + kOneStage + kEfficiency, plan_of({5000, 0, 1}, 50 * 0.01)},
        PlanCase{"n1 of -70000 becomes 50", "-70000\n0\n\n50\n",
                 kN1 + kN1Default + kOneStage + kEfficiency, plan_of({50, 0, 1}, 50 * 0.01)},
        PlanCase{"a1 of 99999999999 with n1 of 40000: 5000, one-fourth, then 999", "40000\n99999999999\n\n\n",
                 kN1 + n1_message(kMax5000) + kA1 +
                     "\nStage 1 Accept Number will be 1250, which is about one-fourth the Sample Size of 5000.\n" +
                     kAcceptCap + kR1 + single_stage_minimum(1000, 999) + kEfficiency + kEfficiencyDefault,
                 plan_of({5000, 999, 1000})},
        PlanCase{"n2 of 100000 becomes 5000, r2 of 65536 opens a third stage, n3 of -65536 becomes 50",
                 "50\n0\n2\n100000\n1\n65536\n-65536\n\n\n",
                 kN1 + kA1 + kR1 + kN2 + later_size("Second", kMax5000) + kA2 + kR2 + kN3 +
                     later_size("Third", kDefault50) + kA3 +
                     "\nThe Third Stage Accept Number will be 32766, which is the minimum allowed when\n"
                     "the Second Stage Reject Number is 32767.\n"
                     "\nThird Stage Accept Number will be 1275, which is about one-fourth of the"
                     "\nThree Stage Sample Total Size of 5100.\n" +
                     kAcceptCap + kEfficiency + kEfficiencyDefault,
                 plan_of({50, 0, 2}, {5000, 1, 32767}, {50, 999})},
        PlanCase{"a1 below -1 becomes 0", "20\n-5\n\n\n",
                 kN1 + kA1 + "\nStage 1 Accept Number will be 0, the default.\n" + kR1 +
                     single_stage_minimum(1, 0) + kEfficiency + kEfficiencyDefault,
                 plan_of({20, 0, 1})},
        PlanCase{
            "a1 of 50 with n1 of 50 becomes 12", "50\n50\n13\n0.5\n",
            kN1 + kA1 +
                "\nStage 1 Accept Number will be 12, which is about one-fourth the Sample Size of 50.\n" +
                kR1 + single_stage_minimum(13, 12) + kEfficiency + kEfficiencyDefault,
            plan_of({50, 12, 13})},
        PlanCase{
            "a1 of 6000 with n1 of 5000: one-fourth, then 999", "5000\n6000\n\n-3\n",
            kN1 + kA1 +
                "\nStage 1 Accept Number will be 1250, which is about one-fourth the Sample Size of 5000.\n" +
                kAcceptCap + kR1 + single_stage_minimum(1000, 999) + kEfficiency + kEfficiencyDefault,
            plan_of({5000, 999, 1000})},
        PlanCase{
            "a1 of 4000 with n1 of 5000: only 999", "5000\n4000\n\n120\n",
            kN1 + kA1 + kAcceptCap + kR1 + single_stage_minimum(1000, 999) + kEfficiency + kEfficiencyDefault,
            plan_of({5000, 999, 1000})},
        PlanCase{"a1 of -1 always opens a second stage", "30\n-1\n\n\n\n\n1\n",
                 kN1 + kA1 + "\nA Stage 1 Accept Number of -1 indicates that the lot cannot be accepted\n" +
                     "at this first stage even if zero nonconformances are observed.\n" + kR1 + kN2 +
                     later_size("Second", kDefault50) + kA2 + kR2 + two_stage_minimum(1, 0) + kEfficiency +
                     kEfficiencyMinimum,
                 plan_of({30, -1, 1}, {50, 0, 1}, 0.10)},
        PlanCase{"r1 of a1 + 1 keeps one stage with the messages", "40\n2\n3\n9.99\n",
                 kN1 + kA1 + kR1 + single_stage_minimum(3, 2) + kEfficiency + kEfficiencyMinimum,
                 plan_of({40, 2, 3}, 0.10)},
        PlanCase{"r1 of 1000 with n1 of 50 stays", "50\n2\n1000\n1\n10\n\n\n",
                 kN1 + kA1 + kR1 + kN2 + kA2 + kThirdStageNotice + kR2 + two_stage_minimum(11, 10) +
                     kEfficiency + kEfficiencyDefault,
                 plan_of({50, 2, 1000}, {1, 10, 11})},
        PlanCase{
            "an empty a2 gives 0 and the notice; an empty r2 two stages", "50\n0\n2\n50\n\n\n95\n",
            kN1 + kA1 + kR1 + kN2 + kA2 + kThirdStageNotice + kR2 + two_stage_minimum(1, 0) + kEfficiency,
            plan_of({50, 0, 2}, {50, 0, 1}, 95 * 0.01)},
        PlanCase{"a2 lowered below a1 by the one-fourth rule", "2000\n999\n1001\n1\n5000\n\n\n",
                 kN1 + kA1 + kR1 + kN2 + kA2 +
                     "\nSecond Stage Accept Number will be 500, which is about one-fourth of the"
                     "\n1st and 2nd Stage Sample Size of 2001.\n" +
                     kR2 + two_stage_minimum(501, 500) + kEfficiency + kEfficiencyDefault,
                 plan_of({2000, 999, 1001}, {1, 500, 501})},
        PlanCase{"a2 below a1 is raised, a2 of 6000 and n2 of 6000", "100\n5\n8\n6000\n3\n\n\n",
                 kN1 + kA1 + kR1 + kN2 + later_size("Second", kMax5000) + kA2 + a2_minimum(5, 5) +
                     kThirdStageNotice + kR2 + two_stage_minimum(6, 5) + kEfficiency + kEfficiencyDefault,
                 plan_of({100, 5, 8}, {5000, 5, 6})},
        PlanCase{"a1 and a2 of -1: r2 becomes 0", "30\n-1\n5\n10\n-1\n\n\n",
                 kN1 + kA1 + "\nA Stage 1 Accept Number of -1 indicates that the lot cannot be accepted\n" +
                     "at this first stage even if zero nonconformances are observed.\n" + kR1 + kN2 + kA2 +
                     kThirdStageNotice + kR2 + two_stage_minimum(0, -1) + kEfficiency + kEfficiencyDefault,
                 plan_of({30, -1, 5}, {10, -1, 0})},
        PlanCase{"third stage sizes and the 999 cap of a3", "3000\n0\n3\n1\n1\n9000\n0\n5000\n77\n",
                 kN1 + kA1 + kR1 + kN2 + kA2 + kThirdStageNotice + kR2 + kN3 +
                     later_size("Third", kDefault50) + kA3 +
                     "\nThe Third Stage Accept Number will be 8999, which is the minimum allowed when\n"
                     "the Second Stage Reject Number is 9000.\n"
                     "\nThird Stage Accept Number will be 762, which is about one-fourth of the"
                     "\nThree Stage Sample Total Size of 3051.\n" +
                     kEfficiency,
                 plan_of({3000, 0, 3}, {1, 1, 9000}, {50, 762}, 77 * 0.01)},
        PlanCase{"a3 above 999 after the minimum", "5000\n0\n3\n5000\n1\n3000\n5000\n5000\n\n",
                 kN1 + kA1 + kR1 + kN2 + kA2 + kThirdStageNotice + kR2 + kN3 + kA3 + kAcceptCap +
                     kEfficiency + kEfficiencyDefault,
                 plan_of({5000, 0, 3}, {5000, 1, 3000}, {5000, 999})},
        PlanCase{"a third stage size of 1 stays", "10\n0\n3\n1\n1\n4\n1\n3\n\n",
                 kN1 + kA1 + kR1 + kN2 + kA2 + kThirdStageNotice + kR2 + kN3 + kA3 + kEfficiency +
                     kEfficiencyDefault,
                 plan_of({10, 0, 3}, {1, 1, 4}, {1, 3})}),
    lotvista::testing::NameFrom<&PlanCase::what>());

// One efficiency answer and its outcome; the sampling numbers are the same for all rows and stand
// in the test body.
struct EfficiencyCase {
  const char* entry;
  // A fraction, while the entry is a percentage: 55 is expected as 55 * 0.01. The product is
  // written out because a decimal literal need not equal it to the last bit.
  double efficiency;
  // Empty when the entry is taken as it is, so that the summary follows the prompt directly.
  std::string message;
};

class Efficiency : public ::testing::TestWithParam<EfficiencyCase> {};

// The plan is held at 20, 0, 1, so only the efficiency answer can change the console. The r1 typed
// as 1 equals a1 + 1, which keeps one stage but still prints the single-stage minimum message.
// This test compares the console alone, not the results file.
TEST_P(Efficiency, Rules) {
  const EfficiencyCase& c = GetParam();
  const auto run = run_program("B\np\n\n", {{"p.in", std::string("p\n20\n0\n1\n") + c.entry + "\n-1\n"}});
  const SamplingPlan plan = plan_of({20, 0, 1}, c.efficiency);
  EXPECT_EQ(run.console, batch_head("p", "p.csv") + kN1 + kA1 + kR1 + single_stage_minimum(1, 0) +
                             kEfficiency + c.message + summary(plan) + step_prompt(0))
      << c.entry;
}

INSTANTIATE_TEST_SUITE_P(Table, Efficiency,
                         ::testing::Values(EfficiencyCase{"", 1.0, kEfficiencyDefault},
                                           EfficiencyCase{"0.5", 1.0, kEfficiencyDefault},
                                           EfficiencyCase{"-3", 1.0, kEfficiencyDefault},
                                           EfficiencyCase{"100", 1.0, kEfficiencyDefault},
                                           EfficiencyCase{"120", 1.0, kEfficiencyDefault},
                                           EfficiencyCase{"1", 0.10, kEfficiencyMinimum},
                                           EfficiencyCase{"9.99", 0.10, kEfficiencyMinimum},
                                           EfficiencyCase{"10", 10 * 0.01, ""},
                                           EfficiencyCase{"55", 55 * 0.01, ""},
                                           EfficiencyCase{"55.5", 55.5 * 0.01, ""}),
                         lotvista::testing::NameFrom<&EfficiencyCase::entry>());

}  // namespace
}  // namespace lotvista
