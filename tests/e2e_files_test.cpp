// The input source question, the batch input file and the results file: names,
// fall-backs and the end of standard input, through the built program.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/run_program.h"
#include "tests/support/test_names.h"
#include "tests/transcript.h"

namespace lotvista {
namespace {

using namespace transcript;
using testing::run_program;
using testing::ScratchDirectory;

// Stands above kDefaultFile because variables at namespace scope are initialised in the order of
// their definitions, and kDefaultFile is built from this plan.
const SamplingPlan kDefaultPlan = plan_of({50, 0, 1});
// The plan answers of the default plan and the end, one per line.
const std::string kDefaultAnswers = "\n\n\n\n";

// The console from the first plan question to the first step prompt, when each plan question gets
// an empty line. Keyboard and batch tests append this same text, so both sources must show the
// same dialog from here on.
std::string default_plan_to_first_prompt() {
  return kN1 + kN1Default + kA1 + kR1 + single_stage_minimum(1, 0) + kEfficiency + kEfficiencyDefault +
         summary(kDefaultPlan) + step_prompt(0);
}
// Holds no step between head and end, because the runs compared with it answer -1 at the first
// percentage.
const std::string kDefaultFile = file_head(kDefaultPlan) + kFileEnd;

// The empty line after the answer takes the default results name. A keyboard script has one more
// empty line between the plan answers and the first percentage than a batch file has, hence
// "\n-1\n" here and "-1\n" in the batch tests.
TEST(InputSource, AnswersThatSelectKeyboard) {
  for (const char* answer : {"k", "K", "kb", "Keyboard"}) {
    const auto run = run_program(std::string(answer) + "\n\n" + kDefaultAnswers + "\n-1\n");
    EXPECT_EQ(run.console, keyboard_head() + default_plan_to_first_prompt()) << answer;
    // at() throws when the file is absent, so a missing results file fails the test as well as a
    // wrong one.
    EXPECT_EQ(run.files.at("lotvista.csv"), kDefaultFile) << answer;
  }
}

// Standard input only selects the batch file here. The name of the results file, the plan answers
// and the closing -1 come from lotvista.in, whose empty first line leaves the default name.
TEST(InputSource, AnswersThatSelectBatch) {
  for (const char* answer : {"b", "B", "batch"}) {
    const auto run =
        run_program(std::string(answer) + "\n\n\n", {{"lotvista.in", "\n" + kDefaultAnswers + "-1\n"}});
    EXPECT_EQ(run.console, batch_head("lotvista", "lotvista.csv") + default_plan_to_first_prompt()) << answer;
    EXPECT_EQ(run.files.at("lotvista.csv"), kDefaultFile) << answer;
  }
}

TEST(InputSource, InvalidAnswersAskAgain) {
  // Four answers are refused: "x", " K", the empty line and "\tB". Blanks before the letter are
  // not skipped here, unlike in file names, so only the fifth line, "K", selects the keyboard.
  const auto run = run_program("x\n K\n\n\tB\nK\n\n" + kDefaultAnswers + "\n-1\n");
  EXPECT_EQ(run.console, banner() + kSourceQuestion + kRetry + kRetry + kRetry + kRetry + kKeyboardSelected +
                             results_question("lotvista", "lotvista.csv") + default_plan_to_first_prompt());
}

TEST(InputSource, LongAnswerLineIsConsumedWhole) {
  // If part of the long line were left unread, the remaining x's would answer the results file
  // question and "name" would slip to a plan question.
  const auto run = run_program("K" + std::string(400, 'x') + "\nname\n" + kDefaultAnswers + "\n-1\n");
  EXPECT_EQ(run.console, keyboard_head("name.csv") + default_plan_to_first_prompt());
  EXPECT_EQ(run.files.at("name.csv"), kDefaultFile);
}

TEST(InputSource, StandardInputEndingBeforeAnAnswerEndsTheRun) {
  for (const std::string input : {"", "x\n", "x", "\n\n"}) {
    const auto run = run_program(input);
    std::string retries;
    // One retry for each complete line, so "\n\n" gives two and the empty input gives none.
    for (char c : input) retries += c == '\n' ? kRetry : "";
    // "x" has no line end for the loop to count, yet the program still takes it as an answer and
    // refuses it once.
    if (input == "x") retries = kRetry;
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, banner() + kSourceQuestion + retries + "\n") << '"' << input << '"';
    // The run ends before the results file question, so nothing may have been created.
    EXPECT_TRUE(run.files.empty()) << '"' << input << '"';
  }
}

TEST(InputSource, OnlyKOnStandardInputNamesTheResultsFileK) {
  // The results file question finds the end of input and parses "K" again.
  const auto run = run_program("K\n");
  EXPECT_EQ(run.exit_status, 0);
  ASSERT_EQ(run.files.count("K.csv"), 1u);
  EXPECT_EQ(run.files.size(), 1u);
  // Only the start of the console is compared; what the dialog prints after it, with no input
  // left, is not fixed by this test.
  EXPECT_EQ(run.console.substr(0, keyboard_head("K.csv").size()), keyboard_head("K.csv"));
}

struct BatchNameCase {
  std::string answer;
  std::string base;  // the batch input file is base + ".in"
};

class BatchFileName : public ::testing::TestWithParam<BatchNameCase> {};

// The scratch directory holds the batch file under the expected base name only, so a name cut
// differently would show the fall-back to the keyboard. The file's first line, "out", keeps the
// results name apart from the batch name.
TEST_P(BatchFileName, OpensTheCutName) {
  const BatchNameCase& c = GetParam();
  const auto run =
      run_program("B\n" + c.answer + "\n\n", {{c.base + ".in", "out\n" + kDefaultAnswers + "-1\n"}});
  EXPECT_EQ(run.console, banner() + kSourceQuestion + kBatchSelected + batch_name_question(c.base + ".in") +
                             results_question(c.base, "out.csv") + default_plan_to_first_prompt())
      << c.answer;
  EXPECT_EQ(run.files.at("out.csv"), kDefaultFile);
}

// Leading blanks are skipped, then the name ends at the first dot or blank, or after 8 characters:
// "  a.b.c" gives "a" and "verylongname" gives "verylong". Where nothing remains, as with ".x",
// four blanks or a leading CR, the default name is used.
INSTANTIATE_TEST_SUITE_P(Table, BatchFileName,
                         ::testing::Values(BatchNameCase{"", "lotvista"}, BatchNameCase{"plan.dat", "plan"},
                                           BatchNameCase{"verylongname", "verylong"},
                                           BatchNameCase{".x", "lotvista"}, BatchNameCase{"my plan", "my"},
                                           BatchNameCase{"    ", "lotvista"},
                                           BatchNameCase{"\rplan", "lotvista"},
                                           BatchNameCase{"  a.b.c", "a"}),
                         lotvista::testing::NameFrom<&BatchNameCase::answer>());

TEST(BatchFile, EmptyFirstLineNamesResultsAfterTheBatchFile) {
  // A base other than "lotvista" shows that the default comes from the batch file's name and not
  // from the built-in one.
  const auto run = run_program("B\nplan\n\n", {{"plan.in", "\n" + kDefaultAnswers + "-1\n"}});
  EXPECT_EQ(run.console, batch_head("plan", "plan.csv") + default_plan_to_first_prompt());
  EXPECT_EQ(run.files.at("plan.csv"), kDefaultFile);
}

TEST(BatchFile, FirstLineOfFiftyNamesTheResultsFile) {
  // The first line is a name even when it reads like a sample size; the plan answers start on the
  // second line.
  const auto run = run_program("B\nplan\n\n", {{"plan.in", "50\n" + kDefaultAnswers + "-1\n"}});
  EXPECT_EQ(run.files.count("50.csv"), 1u);
}

// Without its batch file the run goes on at the keyboard; the results file's
// default is still the batch base name. The run then ends with status 1 and one
// line on standard error, so that a script sees that the plan was not the file's.
std::string keyboard_fallback_console() {
  return banner() + kSourceQuestion + kBatchSelected + batch_name_question("plan.in") +
         cannot_read_batch("plan.in") + results_question("plan", "plan.csv") + default_plan_to_first_prompt();
}
const std::string kKeyboardAfterFallback = "B\nplan\n\n" + kDefaultAnswers + "\n-1\n";
const std::string kNotOpened =
    "lotvista: the batch input file plan.in could not be opened, so the plan and every other answer came from "
    "standard input, not from it\n";

TEST(BatchFile, MissingFallsBackToKeyboardAndEndsWithStatus1) {
  const auto run = run_program(kKeyboardAfterFallback);
  EXPECT_EQ(run.console, keyboard_fallback_console());
  EXPECT_EQ(run.files.at("plan.csv"), kDefaultFile);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, kNotOpened);
}

TEST(BatchFile, DirectoryFallsBackToKeyboardAndEndsWithStatus1) {
  ScratchDirectory dir;
  dir.make_directory("plan.in");
  const auto run = dir.run(kKeyboardAfterFallback);
  EXPECT_EQ(run.console, keyboard_fallback_console());
  EXPECT_EQ(run.files.at("plan.csv"), kDefaultFile);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, kNotOpened);
}

const std::string kTwoStageExample = "plan80\n80\n1\n4\n80\n4\n5\n95\n0.5\n1\n2.5\n-1\n";

// The byte-order mark that some editors put before UTF-8 text is no part of the
// first answer: the run is that of the file without it. Only the first three
// bytes are judged; a mark further on is read as before (here an n1 line that
// holds no number).
TEST(BatchFile, AUtf8ByteOrderMarkAtTheStartIsSkipped) {
  const std::string mark = "\xEF\xBB\xBF";
  const auto plain = run_program("B\nplan\n\n", {{"plan.in", kTwoStageExample}});
  const auto marked = run_program("B\nplan\n\n", {{"plan.in", mark + kTwoStageExample}});
  EXPECT_EQ(marked.exit_status, 0);
  EXPECT_EQ(marked.errors, "");
  EXPECT_EQ(marked.console, plain.console);
  ASSERT_EQ(marked.files.size(), 2u);  // plan.in and plan80.csv, not a name that starts with the mark
  EXPECT_EQ(marked.files.at("plan80.csv"), plain.files.at("plan80.csv"));
  const auto later = run_program("B\nplan\n\n", {{"plan.in", "plan80\n" + mark + "80\n1\n2\n\n-1\n"}});
  EXPECT_EQ(later.console, batch_head("plan", "plan80.csv") + kN1 + kN1Default + kA1 + kR1 +
                               single_stage_minimum(2, 1) + kEfficiency + kEfficiencyDefault +
                               summary(plan_of({50, 1, 2})) + step_prompt(0));
}

// A batch file saved as UTF-16 (Windows' "Unicode"), which its byte-order mark
// shows, or without one the zero byte beside its first character, holds no
// answer the dialog can read: it is not read, the run goes on at the keyboard as
// for a file that cannot be opened, and its line on standard error names the
// form and says how to save the file.
TEST(BatchFile, Utf16IsNotReadAndTheRunSaysToSaveItAsPlainText) {
  struct Form {
    const char* name;
    std::string mark;
    bool little_endian;
  };
  for (const Form& form : {Form{"UTF-16 little-endian", "\xFF\xFE", true}, Form{"UTF-16 big-endian", "\xFE\xFF", false},
                           Form{"UTF-16 little-endian", "", true}, Form{"UTF-16 big-endian", "", false}}) {
    std::string bytes = form.mark;
    for (const char c : kTwoStageExample) bytes += form.little_endian ? std::string{c, '\0'} : std::string{'\0', c};
    const auto run = run_program(kKeyboardAfterFallback, {{"plan.in", bytes}});
    EXPECT_EQ(run.console, keyboard_fallback_console()) << form.name;
    EXPECT_EQ(run.files.at("plan.csv"), kDefaultFile) << form.name;
    EXPECT_EQ(run.files.count("plan80.csv"), 0u) << form.name;
    EXPECT_EQ(run.exit_status, 1) << form.name;
    EXPECT_EQ(run.errors, std::string("lotvista: the batch input file plan.in is ") + form.name +
                              " text, which lotvista does not read: save it as plain text (UTF-8); the plan and "
                              "every other answer came from standard input, not from it\n")
        << form.name;
  }
}

struct ResultsNameCase {
  std::string answer;
  std::string file;
};

class ResultsFileName : public ::testing::TestWithParam<ResultsNameCase> {};

TEST_P(ResultsFileName, CreatesTheCutName) {
  const ResultsNameCase& c = GetParam();
  const auto run = run_program("K\n" + c.answer + "\n" + kDefaultAnswers + "\n-1\n");
  EXPECT_EQ(run.console, keyboard_head(c.file) + default_plan_to_first_prompt()) << c.answer;
  EXPECT_EQ(run.files.at(c.file), kDefaultFile) << c.answer;
  // Rules out a second file, such as one under the default name or a leftover temporary one.
  EXPECT_EQ(run.files.size(), 1u);
}

// The same cutting rules as for batch names, with ".csv" added afterwards: "report2024final" keeps
// its first 8 characters and becomes "report20.csv".
INSTANTIATE_TEST_SUITE_P(Table, ResultsFileName,
                         ::testing::Values(ResultsNameCase{"results.txt", "results.csv"},
                                           ResultsNameCase{"report2024final", "report20.csv"},
                                           ResultsNameCase{"", "lotvista.csv"},
                                           ResultsNameCase{"  x y", "x.csv"},
                                           ResultsNameCase{"\t", "lotvista.csv"}),
                         lotvista::testing::NameFrom<&ResultsNameCase::answer>());

TEST(ResultsFile, DirectoryPartIsCutLikeAnyText) {
  ScratchDirectory dir;
  dir.make_directory("data");
  // The slash counts towards the 8 characters: "data/plan1" has 10 and is cut to "data/pla", which
  // still leads into the directory.
  const auto run = dir.run("K\ndata/plan1\n" + kDefaultAnswers + "\n-1\n");
  EXPECT_EQ(run.console, keyboard_head("data/pla.csv") + default_plan_to_first_prompt());
  // The collected files are those directly in the working directory, so the one in data has to be
  // read separately below.
  EXPECT_TRUE(run.files.empty());
  std::ifstream in(dir.path() + "/work/data/pla.csv", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), kDefaultFile);
}

TEST(ResultsFile, ExistingFileIsEmptied) {
  // The old content is long, so that bytes surviving behind the new text would break the
  // comparison.
  const auto run =
      run_program("K\n\n" + kDefaultAnswers + "\n-1\n", {{"lotvista.csv", std::string(5000, 'z')}});
  EXPECT_EQ(run.files.at("lotvista.csv"), kDefaultFile);
}

TEST(ResultsFile, UncreatableNameFallsBackToLotvistaCsv) {
  ScratchDirectory dir;
  // A directory that already has the results file's name keeps a file of that name from being
  // created.
  dir.make_directory("busy.csv");
  const auto run = dir.run("K\nbusy\n" + kDefaultAnswers + "\n-1\n");
  EXPECT_EQ(run.console, keyboard_head("busy.csv") + cannot_write("busy.csv") + kUsingDefaultOutfile +
                             default_plan_to_first_prompt());
  EXPECT_EQ(run.files.at("lotvista.csv"), kDefaultFile);
}

TEST(ResultsFile, NoFileAtAllStillCompletesTheRun) {
  ScratchDirectory dir;
  dir.make_directory("busy.csv");
  dir.make_directory("lotvista.csv");
  // With both names blocked, one step at 3 percent is still run to show that its results reach the
  // console. The notice about using the default file is not expected, since that file fails too.
  const auto run = dir.run("K\nbusy\n" + kDefaultAnswers + "\n3\n" + "\n\n\n\n\n" + "-1\n");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.console, keyboard_head("busy.csv") + cannot_write("busy.csv") + cannot_write("lotvista.csv") +
                             default_plan_to_first_prompt() + step_results(kDefaultPlan, 3, true) +
                             step_prompt(1));
  EXPECT_TRUE(run.files.empty());
}

}  // namespace
}  // namespace lotvista

namespace lotvista {
namespace {

// Names are bytes, taken as UTF-8 on every system: letters beyond ASCII name the
// same file on Windows as on Linux.
TEST(FileNames, ResultsAndBatchFileNamesWithLettersBeyondAscii) {
  // At 7 bytes the name is under the limit of 8 however it is counted, so this test depends on the
  // encoding alone and not on the cut.
  const std::string results = "r\xc3\xa9sult";  // "résult": 7 bytes
  const auto keyboard = run_program("K\n" + results + "\n" + kDefaultAnswers + "\n-1\n");
  EXPECT_EQ(keyboard.console, keyboard_head(results + ".csv") + default_plan_to_first_prompt());
  ASSERT_EQ(keyboard.files.count(results + ".csv"), 1u) << "files: " << keyboard.files.size();
  EXPECT_EQ(keyboard.files.at(results + ".csv"), kDefaultFile);

  const std::string batch = "pl\xc3\xa4n";    // "plän"
  // The literal is split because a hex escape takes in every hex digit that follows, and "b" and
  // "e" are hex digits.
  const std::string named = "\xc3\xbc" "ber";  // "über"
  const auto run = run_program("B\n" + batch + "\n\n", {{batch + ".in", named + "\n" + kDefaultAnswers + "-1\n"}});
  EXPECT_EQ(run.console, batch_head(batch, named + ".csv") + default_plan_to_first_prompt());
  ASSERT_EQ(run.files.count(named + ".csv"), 1u);
  EXPECT_EQ(run.files.at(named + ".csv"), kDefaultFile);
}

// The cut keeps at most 8 characters, and a valid UTF-8 sequence is one of them:
// no results file name ends inside a letter. Other bytes count one each.
TEST(FileNames, TheCutKeepsWholeCharacters) {
  // Characters and bytes differ in each case. The first answer is 4 characters in 12 bytes and
  // stays whole, where a cut at 8 bytes would split its third letter. "abcdefg\xc3\xa9h" has 9
  // characters and keeps 8, which are 9 bytes.
  const struct {
    std::string answer, file;
  } cases[] = {
      {"\xe6\x95\xb0\xe6\x8d\xae\xe6\x96\x87\xe4\xbb\xb6", "\xe6\x95\xb0\xe6\x8d\xae\xe6\x96\x87\xe4\xbb\xb6.csv"},  // 数据文件
      {"\xc3\x9c" "bungsplan", "\xc3\x9c" "bungspl.csv"},  // Übungsplan
      {"\xe6\x95\xb0\xe6\x8d\xae\xe6\x96\x87\xe4\xbb\xb6\xe6\x95\xb0\xe6\x8d\xae\xe6\x96\x87\xe4\xbb\xb6\xe6\x95\xb0",
       "\xe6\x95\xb0\xe6\x8d\xae\xe6\x96\x87\xe4\xbb\xb6\xe6\x95\xb0\xe6\x8d\xae\xe6\x96\x87\xe4\xbb\xb6.csv"},
      {"r\xc3\xa9sum\xc3\xa9.txt", "r\xc3\xa9sum\xc3\xa9.csv"},
      {"abcdefg\xc3\xa9h", "abcdefg\xc3\xa9.csv"},
  };
  for (const auto& c : cases) {
    const auto run = run_program("K\n" + c.answer + "\n" + kDefaultAnswers + "\n-1\n");
    EXPECT_EQ(run.console, keyboard_head(c.file) + default_plan_to_first_prompt()) << c.answer;
    EXPECT_EQ(run.files.count(c.file), 1u) << c.answer;
    EXPECT_EQ(run.files.size(), 1u) << c.answer;
  }
}

}  // namespace
}  // namespace lotvista
