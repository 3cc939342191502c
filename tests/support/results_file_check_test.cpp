// The checker that the truncation tests and the fuzzer trust must itself refuse
// damaged files.
#include "tests/support/results_file_check.h"

#include "tests/support/example_results.h"

#include <gtest/gtest.h>

#include <string>

namespace lotvista::testing {
namespace {

const std::string& kHead = kPlan80Head;
// The CR LF stands in front, so rows can be joined after the head in any number and the file still
// ends without a line end.
const std::string kRow = "\r\n   0.50, 99.87, 96.03, 90.62, 82.45, 68.32";
const std::string& kEnd = kEndLine;

TEST(ResultsFileCheck, AcceptsWellFormedFiles) {
  EXPECT_EQ(results_file_fault(kHead + kEnd, 0), "");
  EXPECT_EQ(results_file_fault(kHead + kRow + "\r\n  -0.00,100.00,100.00,100.00,100.00,100.00" + kEnd, 2), "");
  // Entries just below 100 are not capped at 99.
  EXPECT_EQ(results_file_fault(kHead + "\r\n  99.01, 14.01,  4.96,  4.21,  3.01,  0.60" +
                                   "\r\n 100.00,  0.00,  0.00,  0.00,  0.00,  0.00" + kEnd,
                               2),
            "");
}

TEST(ResultsFileCheck, RefusesDamagedFiles) {
  // Apart from the two cases about the row count, steps agrees with the rows in the file, so that
  // the damage named, and not the count, is what gets the file refused.
  const struct {
    const char* what;
    std::string file;
    std::size_t steps;
  } cases[] = {
      {"no end line", kHead + kRow, 1},
      {"line end after the end line", kHead + kRow + kEnd + "\r\n", 1},
      {"a row too many", kHead + kRow + kRow + kEnd, 1},
      {"a row too few", kHead + kEnd, 1},
      {"LF alone", kHead + "\n   0.50, 99.87, 96.03, 90.62, 82.45, 68.32" + kEnd, 1},
      {"CR alone", kHead + "\r   0.50, 99.87, 96.03, 90.62, 82.45, 68.32" + kEnd, 1},
      {"yield above 100", kHead + "\r\n   0.50,100.01, 96.03, 90.62, 82.45, 68.32" + kEnd, 1},
      {"negative yield", kHead + "\r\n   0.50, -1.00, 96.03, 90.62, 82.45, 68.32" + kEnd, 1},
      {"percentage above 100", kHead + "\r\n 100.01, 99.87, 96.03, 90.62, 82.45, 68.32" + kEnd, 1},
      {"five yields", kHead + "\r\n   0.50, 99.87, 96.03, 90.62, 82.45" + kEnd, 1},
      {"narrow field", kHead + "\r\n   0.50,99.9, 96.03, 90.62, 82.45, 68.32" + kEnd, 1},
      {"empty first line", "\r\n" + kHead + kEnd, 0},
      {"second stage without its reject line", kHead.substr(0, kHead.find("   5, = Second")) +
                                                   kHead.substr(kHead.find("  95.0")) + kEnd,
       0},
  };
  // Checks only that some fault is reported, not which one, so the wording of the faults can
  // change freely.
  for (const auto& c : cases) EXPECT_NE(results_file_fault(c.file, c.steps), "") << c.what;
}

TEST(ResultsFileCheck, CountsTheNewStepsShown) {
  // The checker keeps its own copies of these texts in an unnamed namespace, out of reach here, so
  // a change of wording has to be made in both places.
  const std::string prompt = "\n\nStep Number = ";
  const std::string quit = "\n\nTo QUIT, enter a NEGATIVE Total Nonconformance Percentage...";
  EXPECT_EQ(new_steps_shown("no loop reached"), 0u);
  // The prompt after the reminder already counts the finished step, so its number is taken as it
  // is.
  EXPECT_EQ(new_steps_shown(prompt + "0" + "\n\nEnter..." + quit + prompt + "1" + "\n\nEnter..."), 1u);
  // Here the reminder comes last, as at the step limit, so one is added to 98.
  EXPECT_EQ(new_steps_shown(prompt + "98" + "\n\nEnter..." + quit), 99u);
}

}  // namespace
}  // namespace lotvista::testing
