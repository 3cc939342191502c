// Failures of the file system that the built program cannot be made to meet as
// root (permissions) or only by chance (a write that fails after creation), run in
// process on the in-memory platform.
#include <gtest/gtest.h>

#include <string>

#include "dialog/run.h"
#include "tests/support/memory_run.h"
#include "tests/support/results_file_check.h"
#include "tests/transcript.h"

namespace lotvista {
namespace {

using testing::MemoryFileSystem;
using testing::results_file_fault;
using testing::run_in_memory;

const std::string kBatch = "plan80\n80\n1\n4\n80\n4\n5\n95\n0.5\n1\n2.5\n-1\n";

TEST(PlatformFaults, UnreadableBatchFileFallsBackToKeyboard) {
  MemoryFileSystem fs;
  fs.files["plan.in"] = kBatch;
  fs.unreadable.insert("plan.in");
  const auto run = run_in_memory("B\nplan\n\n\n\n\n\n\n1\n\n\n\n\n\n-1\n", fs);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors,
            "lotvista: the batch input file plan.in could not be opened, so the plan and every other answer came "
            "from standard input, not from it\n");
  EXPECT_NE(run.console.find(transcript::cannot_read_batch("plan.in")), std::string::npos);
  EXPECT_EQ(results_file_fault(run.files.at("plan.csv"), 1), "");
  EXPECT_EQ(run.files.count("plan80.csv"), 0u);
}

// A results file that cannot be written whole (a full disk): the dialog goes on
// to its end as always, the earlier file of that name stays as it was, and the
// run ends with a message on standard error and status 1.
TEST(PlatformFaults, FailingWritesLeaveTheConsoleAndTheEarlierFileUnchanged) {
  MemoryFileSystem working;
  working.files["plan80.in"] = kBatch;
  MemoryFileSystem failing = working;
  failing.failing_writes.insert("plan80.csv");
  failing.files["plan80.csv"] = "an earlier results file";
  const auto normal = run_in_memory("B\nplan80\n\n", working);
  const auto lost = run_in_memory("B\nplan80\n\n", failing);
  EXPECT_EQ(normal.exit_status, 0);
  EXPECT_EQ(normal.errors, "");
  EXPECT_EQ(lost.exit_status, 1);
  EXPECT_EQ(lost.console, normal.console);
  EXPECT_EQ(lost.errors,
            "lotvista: the results file was not written: cannot write plan80.csv: No space left on device; a file of "
            "that name from before is as it was\n");
  EXPECT_EQ(lost.files.at("plan80.csv"), "an earlier results file");
  EXPECT_EQ(results_file_fault(normal.files.at("plan80.csv"), 3), "");
}

TEST(PlatformFaults, ResultsFileIsClosedOnceWhateverEndsTheRun) {
  for (const std::string& input : {std::string("K\n\n\n\n\n\n\n-1\n"), std::string("K\n\n\n\n\n\n\n"),
                                   std::string("K\n\n\n\n\n\n\n2\n\n")}) {
    MemoryFileSystem fs;
    testing::StringSource source(input);
    testing::StringSink console;
    EXPECT_EQ(run_lotvista({source, console, fs}), 0);
    EXPECT_EQ(fs.closes["lotvista.csv"], 1) << input;
  }
}

}  // namespace
}  // namespace lotvista
