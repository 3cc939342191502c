// Damaged input and a failing world, through the built program: batch files that
// are empty, cut short, binary or huge; standard input that is empty, closed or a
// directory; a results file on a full disk or in a missing directory; console
// output into a closed pipe. Every run ends with exit status 0 and a well-formed
// results file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>

#include "tests/run_program.h"
#include "tests/support/console_text.h"
#include "tests/support/results_file_check.h"
#include "tests/support/test_names.h"
#include "tests/transcript.h"

namespace lotvista {
namespace {

using namespace transcript;
using testing::new_steps_shown;
using testing::results_file_fault;
using testing::run_program;
using testing::ScratchDirectory;

const std::string kExample = "plan80\n80\n1\n4\n80\n4\n5\n95\n0.5\n1\n2.5\n-1\n";
const std::string kExampleInput = "B\nplan80\n\n";

void expect_well_formed(const testing::ProgramRun& run, const std::string& name, const std::string& what) {
  EXPECT_EQ(run.exit_status, 0) << what;
  ASSERT_EQ(run.files.count(name), 1u) << what;
  EXPECT_EQ(results_file_fault(run.files.at(name), new_steps_shown(run.console)), "") << what;
}

TEST(Faults, ShippedExampleCutAtEveryLineEnd) {
  for (std::size_t end = kExample.find('\n'); end != std::string::npos; end = kExample.find('\n', end + 1)) {
    const std::string cut = kExample.substr(0, end + 1);
    expect_well_formed(run_program(kExampleInput, {{"plan80.in", cut}}), "plan80.csv",
                       "batch file of " + std::to_string(cut.size()) + " bytes");
    // The same cut without its last line end.
    expect_well_formed(run_program(kExampleInput, {{"plan80.in", kExample.substr(0, end)}}), "plan80.csv",
                       "batch file of " + std::to_string(end) + " bytes");
  }
}

// Batch files as they arrive from other editors and systems. The results file is
// named by the first line, or after the batch file when there is none to read.
struct DamagedBatch {
  const char* what;
  std::string bytes;
  std::string results_file;
};

class DamagedBatchFile : public ::testing::TestWithParam<DamagedBatch> {};

TEST_P(DamagedBatchFile, EndsWithACompleteResultsFile) {
  const DamagedBatch& c = GetParam();
  const auto run = run_program("B\nplan\n\n", {{"plan.in", c.bytes}});
  expect_well_formed(run, c.results_file, c.what);
}

std::string binary_bytes() {
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedBatchFile,
    ::testing::Values(
        DamagedBatch{"empty", "", "plan.csv"}, DamagedBatch{"one line without LF", "named", "named.csv"},
        DamagedBatch{"one-megabyte line", std::string(1 << 20, '7'), "77777777.csv"},
        DamagedBatch{"one-megabyte line of digits after a name", "x\n" + std::string(1 << 20, '1'), "x.csv"},
        DamagedBatch{"lone CRs", "old\r80\r1\r-1\r", "old.csv"},
        DamagedBatch{"Ctrl-Z in the percentages", kExample.substr(0, 30) + "\x1a" + "7\n-1\n", "plan80.csv"}),
    lotvista::testing::NameFrom<&DamagedBatch::what>());

TEST(Faults, BinaryBatchFileNamesTheResultsFileByItsBytes) {
  // The binary file's first line is its first 79 bytes; whatever name they cut to,
  // that file is created and complete, or the run falls back to lotvista.csv.
  const auto run = run_program("B\nplan\n\n", {{"plan.in", binary_bytes()}});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.files.size(), 2u);
  for (const auto& [name, bytes] : run.files) {
    if (name == "plan.in") continue;
    EXPECT_EQ(results_file_fault(bytes, new_steps_shown(run.console)), "") << name;
  }
}

// A file without read permission; for root, whom permissions do not stop, a
// link to itself, which nobody can open.
TEST(Faults, UnreadableBatchFileFallsBackToKeyboard) {
  ScratchDirectory dir;
  if (geteuid() == 0) {
    dir.make_symlink("plan.in", "plan.in");
  } else {
    dir.write_file("plan.in", kExample);
    ASSERT_EQ(std::system(("chmod 000 '" + dir.path() + "/work/plan.in'").c_str()), 0);
  }
  const auto run = dir.run("B\nplan\n\n\n\n\n\n\n-1\n");
  EXPECT_NE(run.console.find(cannot_read_batch("plan.in")), std::string::npos);
  ASSERT_EQ(run.files.count("plan.csv"), 1u);
  EXPECT_EQ(results_file_fault(run.files.at("plan.csv"), new_steps_shown(run.console)), "");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors,
            "lotvista: the batch input file plan.in could not be opened, so the plan and every other answer came "
            "from standard input, not from it\n");
}

// Standard input that ends, or was never there, before each question.
TEST(Faults, StandardInputEmptyClosedOrADirectory) {
  ScratchDirectory dir;
  for (const std::string& source : {std::string("/dev/null"), dir.path()}) {
    const auto run = dir.run("", source);
    EXPECT_EQ(run.exit_status, 0) << source;
    EXPECT_EQ(run.console, banner() + kSourceQuestion + "\n") << source;
    EXPECT_TRUE(run.files.empty()) << source;
  }
  const std::string binary = std::string(LOTVISTA_BINARY);
  const std::string out = dir.path() + "/closed.out";
  const int status =
      std::system(("cd '" + dir.path() + "/work' && '" + binary + "' <&- >'" + out + "' 2>&1").c_str());
  EXPECT_EQ(status, 0);
  std::ifstream in(out, std::ios::binary);
  EXPECT_EQ(testing::console_text(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())),
            banner() + kSourceQuestion + "\n");
}

TEST(Faults, StandardInputEndingAtEachKeyboardQuestion) {
  const std::string script = "K\nnamed\n50\n1\n3\n50\n2\n\n95\n\n2\n\n\n\n\n\n-1\n";
  for (std::size_t end = script.find('\n'); end != std::string::npos; end = script.find('\n', end + 1)) {
    const auto run = run_program(script.substr(0, end + 1));
    const std::string file = end == 1 ? "K.csv" : "named.csv";  // "K" alone is re-read as the name
    expect_well_formed(run, file, "standard input of " + std::to_string(end + 1) + " bytes");
  }
}

// A results file that leads to a full device: the dialog is as always, and the
// end says that the file could not be written, with status 1. The link stays.
TEST(Faults, FullDiskLeavesTheConsoleUnchangedAndSaysSoAtTheEnd) {
  const auto normal = run_program(kExampleInput, {{"plan80.in", kExample}});
  EXPECT_EQ(normal.exit_status, 0);
  EXPECT_EQ(normal.errors, "");
  ScratchDirectory dir;
  dir.write_file("plan80.in", kExample);
  dir.make_symlink("/dev/full", "plan80.csv");
  const auto full = dir.run(kExampleInput);
  EXPECT_EQ(full.exit_status, 1);
  EXPECT_EQ(full.console, normal.console);
  const std::string start = "lotvista: the results file was not written: cannot write plan80.csv: ";
  EXPECT_EQ(full.errors.rfind(start, 0), 0u) << full.errors;
#ifndef LOTVISTA_CONSOLE_CRLF  // Windows words the reason otherwise
  EXPECT_EQ(full.errors, start + "No space left on device; a file of that name from before is as it was\n");
#endif
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/work/plan80.csv"));
}

TEST(Faults, ResultsFileInAMissingDirectoryFallsBack) {
  const auto run = run_program("K\nnodir/x\n\n\n\n\n\n-1\n");
  EXPECT_NE(run.console.find(cannot_write("nodir/x.csv") + kUsingDefaultOutfile), std::string::npos);
  expect_well_formed(run, "lotvista.csv", "missing directory");
}

TEST(Faults, ClosedConsolePipeStillCompletesTheResultsFile) {
  ScratchDirectory dir;
  dir.write_file("plan80.in", kExample);
  dir.write_file("stdin", kExampleInput);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  close(pipe_ends[0]);  // nobody will ever read the console
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string work = dir.path() + "/work";
    if (chdir(work.c_str()) != 0 || !std::freopen("stdin", "rb", stdin) || dup2(pipe_ends[1], 1) < 0)
      _exit(99);
    execl(LOTVISTA_BINARY, LOTVISTA_BINARY, static_cast<char*>(nullptr));
    _exit(98);
  }
  close(pipe_ends[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(dir.path() + "/work/plan80.csv", std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(results_file_fault(file, 3), "");
}

}  // namespace
}  // namespace lotvista
