// Input cut short anywhere: every run still ends, with exit status 0 (1 when the
// batch input file it names is not there, as it says), and leaves a well-formed
// results file holding one row per new step it showed. Runs in
// process on the in-memory platform, so every byte offset can be tried.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_run.h"
#include "tests/support/results_file_check.h"

namespace lotvista {
namespace {

using testing::MemoryFileSystem;
using testing::new_steps_shown;
using testing::results_file_fault;
using testing::run_end_fault;
using testing::run_in_memory;

struct Script {
  const char* name;
  std::string standard_input;
  std::string batch_file;  // staged as plan.in when not empty
  std::string results_file;
};

const std::vector<Script>& scripts() {
  static const std::vector<Script> all = {
      {"two-stage batch example", "B\nplan\n\n", "plan80\n80\n1\n4\n80\n4\n5\n95\n0.5\n1\n2.5\n-1\n", "plan80.csv"},
      {"three-stage batch with CR LF and a repeat", "B\nplan\n\n",
       "three\r\n50\r\n0\r\n3\r\n50\r\n1\r\n200\r\n50\r\n\r\n\r\n1\r\n2\r\n2\r\n200\r\n-1\r\n", "three.csv"},
      {"typical keyboard run", "K\n\n50\n1\n3\n50\n2\n\n95\n\n2\n\n\n\n\n\n0.5\n\n\n\n\n\n-1\n", "", "lotvista.csv"},
      {"keyboard after a missing batch file", "B\nnone\n\n\n\n\n\n\n1\n\n\n\n\n\n-1\n", "", "none.csv"},
  };
  return all;
}

MemoryFileSystem files_with(const std::string& batch_file) {
  MemoryFileSystem fs;
  if (!batch_file.empty()) fs.files["plan.in"] = batch_file;
  return fs;
}

// The run ends, reads no byte of standard input past its end, and leaves a
// well-formed results file.
void expect_clean_end(const testing::MemoryRun& run, const Script& script, std::size_t input_length,
                      const std::string& cut) {
  EXPECT_EQ(run_end_fault(run.exit_status, run.console, run.errors), "") << script.name << ", " << cut;
  EXPECT_LE(run.standard_input_reads, input_length + 1) << script.name << ", " << cut;
  for (const auto& [name, bytes] : run.files) {
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".csv") != 0) continue;
    EXPECT_EQ(results_file_fault(bytes, new_steps_shown(run.console)), "")
        << script.name << ", " << cut << ", " << name;
  }
}

TEST(Truncation, StandardInputCutAtEveryByte) {
  for (const Script& script : scripts()) {
    for (std::size_t cut = 0; cut <= script.standard_input.size(); ++cut) {
      const std::string input = script.standard_input.substr(0, cut);
      expect_clean_end(run_in_memory(input, files_with(script.batch_file)), script, cut,
                       "standard input cut at " + std::to_string(cut));
    }
  }
}

TEST(Truncation, BatchFileCutAtEveryByte) {
  for (const Script& script : scripts()) {
    for (std::size_t cut = 1; cut <= script.batch_file.size(); ++cut) {
      const auto run = run_in_memory(script.standard_input, files_with(script.batch_file.substr(0, cut)));
      expect_clean_end(run, script, script.standard_input.size(), "batch file cut at " + std::to_string(cut));
    }
  }
}

// Cut after a whole percentage line, the file holds exactly the rows of the
// percentages before the cut, then the end line.
TEST(Truncation, BatchFileCutAfterAPercentageKeepsTheRowsBefore) {
  const Script& script = scripts()[0];
  const std::string full = run_in_memory(script.standard_input, files_with(script.batch_file)).files.at("plan80.csv");
  const std::string end_line = "\r\n -1, ...End of Input Signal...,,,,";
  const std::string head = full.substr(0, full.find("\r\n   0.50,"));
  const std::vector<std::string> rows = {"\r\n   0.50, 99.87, 96.03, 90.62, 82.45, 68.32",
                                         "\r\n   1.00, 98.12, 90.56, 80.63, 67.04, 46.60",
                                         "\r\n   2.50, 69.76, 59.10, 46.47, 31.90, 14.62"};
  ASSERT_EQ(full, head + rows[0] + rows[1] + rows[2] + end_line);
  std::size_t line_end = script.batch_file.find("95\n") + 2;  // the efficiency line
  std::string expected = head;
  for (std::size_t kept = 0; kept <= rows.size(); ++kept) {
    const auto run = run_in_memory(script.standard_input, files_with(script.batch_file.substr(0, line_end + 1)));
    EXPECT_EQ(run.files.at("plan80.csv"), expected + end_line) << kept << " percentages kept";
    if (kept < rows.size()) expected += rows[kept];
    line_end = script.batch_file.find('\n', line_end + 1);
  }
}

}  // namespace
}  // namespace lotvista
