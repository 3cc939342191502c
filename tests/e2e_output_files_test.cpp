// What every program does with the files it writes, when the disk, a signal or
// the user gets in the way: an earlier file stays as it was until the new one is
// complete, a device or a link is written through and never replaced, a failure
// is said and ends with status 1, and an interrupted run leaves no temporary file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/companion_runs.h"

namespace lotvista {
namespace {

using namespace testing;

// A failure message as the test compares it: on Windows, whose C library words
// the reasons otherwise (and knows no full device), without the system's reason.
std::string shape(const std::string& message) {
#ifdef LOTVISTA_CONSOLE_CRLF
  std::string text = console_text(message);
  const std::size_t name = text.find("cannot write ");
  if (name == std::string::npos) return text;
  const std::size_t from = text.find(": ", name);
  const std::size_t to = text.find_first_of(";\n", from);
  return text.replace(from + 2, to - from - 2, "<reason>");
#else
  return message;
#endif
}

std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A batch run of 60 steps: its results file is some 3 KB.
std::string long_batch(const std::string& base) {
  std::string text = base + "\n80\n1\n4\n80\n4\n5\n95\n";
  for (int k = 1; k <= 60; ++k) text += std::to_string(k * 0.1) + "\n";
  return text + "-1\n";
}

// The program run with every file it writes limited to `blocks` KiB, as a nearly
// full disk limits it: the write past it fails with EFBIG instead of killing.
// Its standard output and error go through pipes to files outside the limit.
Command with_file_limit(const ScratchDirectory& dir, int blocks, const std::string& input,
                        const std::string& program, const std::string& arguments) {
  const std::string limited =
      "(trap '' XFSZ; ulimit -f " + std::to_string(blocks) + "; exec '" + program + "' " + arguments + ")";
  std::ofstream(dir.path() + "/limited.sh")
      << "set -o pipefail\ncd '" << dir.path() << "/work'\n{ printf '" << input << "' | " << limited
      << " 2>&1 1>&3 | cat >'" << dir.path() << "/err.txt'; } 3>&1 | cat >'" << dir.path() << "/out.txt'\n";
  const int status = std::system(("bash '" + dir.path() + "/limited.sh'").c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir.path() + "/out.txt"),
          read_file(dir.path() + "/err.txt")};
}

TEST(OutputFiles, AFullDiskLeavesTheEarlierResultsFileAsItWas) {
  ScratchDirectory dir;
  dir.write_file("plan.in", long_batch("plan"));
  dir.write_file("plan.csv", "the results of an earlier run\r\n");
  const Command run = with_file_limit(dir, 1, "B\\nplan\\n\\n", LOTVISTA_BINARY, "");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Step Number = 59"), std::string::npos) << "the dialog goes on to its end";
  EXPECT_EQ(shape(run.err),
            shape("lotvista: the results file was not written: cannot write plan.csv: File too large; a "
                  "file of that name from before is as it was\n"));
  EXPECT_EQ(read_file(dir.path() + "/work/plan.csv"), "the results of an earlier run\r\n");
  EXPECT_EQ(entries(dir.path() + "/work"), (std::set<std::string>{"plan.in", "plan.csv"}));
}

TEST(OutputFiles, AFullDiskLeavesTheCompanionsEarlierFilesAsTheyWere) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  dir.write_file("plan80.svg", "an earlier chart");
  const Command chart_run = with_file_limit(dir, 8, "", LOTVISTA_CHART_BINARY, "plan80.csv");
  EXPECT_EQ(chart_run.status, 1);
  EXPECT_EQ(shape(chart_run.err), shape("lotvista-chart: cannot write plan80.svg: File too large\n"));
  EXPECT_EQ(read_file(dir.path() + "/work/plan80.svg"), "an earlier chart");
  dir.write_file("lot-1.in", "an earlier batch file");
  const Command design_run =
      with_file_limit(dir, 0, "", LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5 --stages 1 -o lot");
  EXPECT_EQ(design_run.status, 1);
  EXPECT_EQ(shape(design_run.err), shape("lotvista-design: cannot write lot-1.in: File too large\n"));
  EXPECT_EQ(read_file(dir.path() + "/work/lot-1.in"), "an earlier batch file");
  EXPECT_EQ(entries(dir.path() + "/work"),
            (std::set<std::string>{"plan80.in", "plan80.csv", "plan80.svg", "lot-1.in"}));
}

// Devices, links, permissions and signals as POSIX systems have them; the
// Windows programs, run under Wine, meet none of them.
#ifndef LOTVISTA_CONSOLE_CRLF

// A device is written, not replaced; so is whatever a link leads to, and the
// link stays; an existing file keeps its permissions.
TEST(OutputFiles, DevicesAndLinksAreWrittenThroughAndPermissionsKept) {
  ScratchDirectory dir;
  ASSERT_TRUE(run_batch(dir, "plan80", kExampleBatch));
  const std::string work = dir.path() + "/work";
  // A twin of /dev/full where this user may make devices (root), else a link to it.
  const bool twin = mknod((work + "/full.svg").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  if (!twin) fs::create_symlink("/dev/full", work + "/full.svg");
  const Command full = chart(dir, "plan80.csv -o full.svg");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "lotvista-chart: cannot write full.svg: No space left on device\n");
  EXPECT_TRUE(twin ? fs::is_character_file(fs::symlink_status(work + "/full.svg"))
                   : fs::is_symlink(work + "/full.svg"));

  fs::create_symlink("/proc/self/fd/1", work + "/stdout.svg");
  const Command through = chart(dir, "plan80.csv -o stdout.svg");
  EXPECT_EQ(through.status, 0) << through.err;
  EXPECT_EQ(through.out.rfind("<?xml", 0), 0u) << "the chart went to standard output";
  EXPECT_TRUE(fs::is_symlink(work + "/stdout.svg"));

  dir.write_file("mine.svg", "old");
  fs::permissions(work + "/mine.svg", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(chart(dir, "plan80.csv -o mine.svg").status, 0);
  EXPECT_EQ(fs::status(work + "/mine.svg").permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(read_file(work + "/mine.svg").rfind("<?xml", 0), 0u);
}

// SIGINT while the dialog waits in keyboard mode: the results file being written
// is removed, the earlier one is as it was, and the program ends with the signal.
TEST(OutputFiles, AnInterruptedRunLeavesTheEarlierResultsFileAndNoTemporaryFile) {
  ScratchDirectory dir;
  const std::string work = dir.path() + "/work";
  dir.write_file("plan.csv", "the results of an earlier run\r\n");
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGINT, SIG_DFL);
    if (chdir(work.c_str()) != 0 || dup2(input[0], 0) < 0 || !std::freopen("/dev/null", "w", stdout))
      _exit(99);
    close(input[1]);
    execl(LOTVISTA_BINARY, LOTVISTA_BINARY, static_cast<char*>(nullptr));
    _exit(98);
  }
  close(input[0]);
  // Two steps, then the dialog waits for the third percentage.
  const std::string answers = "K\nplan\n\n\n\n\n\n\n1\n\n\n\n\n\n2\n\n\n\n\n\n";
  ASSERT_EQ(write(input[1], answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
  bool temporary_seen = false;
  for (int k = 0; k < 200 && !temporary_seen; ++k) {  // the results file is written beside its name
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    temporary_seen = entries(work).size() > 1;
  }
  EXPECT_TRUE(temporary_seen);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(input[1]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_EQ(read_file(work + "/plan.csv"), "the results of an earlier run\r\n");
  EXPECT_EQ(entries(work), std::set<std::string>{"plan.csv"});
}

// SIGINT before the companions have written anything: a long search, a chart of
// eight of the heaviest plans. The outputs of an earlier run stay as they were
// and nothing else is left.
pid_t start(const std::string& folder, const std::vector<std::string>& command) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGINT, SIG_DFL);
    std::vector<char*> arguments;
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    if (chdir(folder.c_str()) != 0 || !std::freopen("/dev/null", "w", stdout)) _exit(99);
    execv(arguments[0], arguments.data());
    _exit(98);
  }
  return child;
}

void interrupt_and_wait(pid_t child) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

TEST(OutputFiles, InterruptedCompanionsLeaveTheEarlierOutputs) {
  ScratchDirectory dir;
  const std::string work = dir.path() + "/work";
  dir.write_file("lot-3.in", "an earlier batch file");
  // Among the longest searches there are: a tight least-inspection design of
  // three stages for large lots, minutes.
  const pid_t design =
      start(work, {LOTVISTA_DESIGN_BINARY, "--least-inspection", "--lot", "100000", "--average", "5", "--ltpd",
                   "6", "--stages", "3", "--jobs", "1", "-o", "lot"});
  ASSERT_GT(design, 0);
  interrupt_and_wait(design);
  EXPECT_EQ(read_file(work + "/lot-3.in"), "an earlier batch file");
  EXPECT_EQ(entries(work), std::set<std::string>{"lot-3.in"});

  ASSERT_TRUE(run_batch(dir, "big", "big\n5000\n-1\n32767\n5000\n999\n32767\n5000\n999\n100\n1\n-1\n"));
  dir.write_file("side.svg", "an earlier chart");
  std::vector<std::string> command = {LOTVISTA_CHART_BINARY};
  for (int k = 0; k < 8; ++k) command.push_back("big.csv");
  // Eight of the heaviest plans alone now take about 0.3 s, as long as the wait
  // before the signal; in isolated lots of 16,000 they take many seconds.
  for (const char* option : {"--lot", "16000", "--finite", "-o", "side.svg"}) command.push_back(option);
  const std::set<std::string> before = entries(work);
  const pid_t chart_run = start(work, command);
  ASSERT_GT(chart_run, 0);
  interrupt_and_wait(chart_run);
  EXPECT_EQ(read_file(work + "/side.svg"), "an earlier chart");
  EXPECT_EQ(entries(work), before);
}

#endif

// Names in messages show control characters escaped.
TEST(OutputFiles, ControlCharactersInNamesAreShownEscaped) {
  ScratchDirectory dir;
  const Command run = chart(dir, "\"$(printf 'a\\nb.csv')\"");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("lotvista-chart: a\\nb.csv: cannot open: ", 0), 0u) << run.err;
  const Command design_run =
      run_tool(dir, LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5 -o \"$(printf 'a\\033b')\"");
#ifdef LOTVISTA_CONSOLE_CRLF
  EXPECT_EQ(design_run.status, 2) << "Windows takes no control character in a name";
  EXPECT_EQ(design_run.err, "lotvista-design: option -o: 'a\\x1Bb' holds '\\x1B', which Windows does not take in a "
                            "file name; see --help\n");
#else
  EXPECT_EQ(design_run.status, 0) << design_run.err;
  EXPECT_NE(design_run.err.find("lotvista-design: wrote a\\x1Bb-1.in\n"), std::string::npos)
      << design_run.err;
#endif
}

}  // namespace
}  // namespace lotvista
