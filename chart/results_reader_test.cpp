// Reading results files back, and refusing everything that is not one.
#include "chart/results_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/plan_analysis.h"
#include "tests/support/example_results.h"
#include "tests/support/memory_run.h"

namespace lotvista::chart {
namespace {

const std::string& kExample = testing::kPlan80Results;

std::string without_cr(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(ResultsReader, ReadsPlanAndRowsWithEitherLineEnd) {
  for (const std::string& file : {kExample, without_cr(kExample), kExample + "\r\n"}) {
    const ResultsData data = read_results(file);
    EXPECT_EQ(data.plan.stages, 2);
    EXPECT_EQ(data.plan.n1, 80);
    EXPECT_EQ(data.plan.a1, 1);
    EXPECT_EQ(data.plan.r1, 4);
    EXPECT_EQ(data.plan.n2, 80);
    EXPECT_EQ(data.plan.a2, 4);
    EXPECT_EQ(data.plan.r2, 5);
    EXPECT_DOUBLE_EQ(data.plan.efficiency, 0.95);
    ASSERT_EQ(data.rows.size(), 4u);
    EXPECT_EQ(data.rows[0].percentage, 0.0);
    EXPECT_EQ(data.rows[0].line, 11);
    EXPECT_EQ(data.rows[3].percentage, 2.5);
    EXPECT_EQ(data.rows[3].yields[0], 69.76);
    EXPECT_EQ(data.rows[3].yields[4], 14.62);
  }
}

TEST(ResultsReader, ReadsOneAndThreeStagePlans) {
  const std::string one =
      "  50, = First Stage Sample Size,,,,\r\nMAJOR, Nonconformance Reject Number = 1, at ALL Stages.,,,\r\n"
      "  -1, = First Stage MINOR Nonconformance Accept Number,,,,\r\n"
      "   0, = First Stage MINOR Nonconformance Reject Number,,,,\r\n  10.0, = Testing Efficiency %,,,,\r\n"
      "         ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@\r\n"
      "In%TOTAL,00%Major,10%Major,25%Major,50%Major,100%Major\r\n   0.00,100.00,100.00,100.00,100.00,100.00";
  const ResultsData single = read_results(one);  // a file cut before its end line still reads
  EXPECT_EQ(single.plan.stages, 1);
  EXPECT_EQ(single.plan.a1, -1);
  EXPECT_DOUBLE_EQ(single.plan.efficiency, 0.10);
  EXPECT_EQ(single.rows.size(), 1u);

  const std::string three = replaced(kExample, "  95.0, = Testing",
                                     "  50, = Third Stage Sample Size,,,,\r\n"
                                     " 999, = Final MINOR Nonconformance Accept Number,,,,\r\n  95.0, = Testing");
  const ResultsData data = read_results(three);
  EXPECT_EQ(data.plan.stages, 3);
  EXPECT_EQ(data.plan.n3, 50);
  EXPECT_EQ(data.plan.a3, 999);

  // An entry of 99.999 is not capped and shows as 100.00.
  EXPECT_EQ(read_results(replaced(kExample, "   2.50,", " 100.00,")).rows[3].percentage, 100.0);
}

TEST(ResultsReader, RefusesWhatIsNotAResultsFile) {
  const struct {
    const char* what;
    std::string file;
    int line;
    std::string message;
  } cases[] = {
      {"empty file", "", 0, "empty file"},
      {"some other CSV", "name,value\r\nx,1\r\n", 1, "not a LotVista results file"},
      {"damaged MAJOR line", replaced(kExample, "MAJOR, Non", "MAJOR Non"), 2, "damaged MAJOR"},
      {"sample size not a number", replaced(kExample, "  80, = First", "  8x, = First"), 1, "no whole number"},
      {"sample size out of range", replaced(kExample, "  80, = First", "9000, = First"), 1, "out of range"},
      {"sample size beyond any count", replaced(kExample, "  80, = First", "99999999999, = First"), 1,
       "99999999999 is out of range 2 to 5000"},
      {"reject number beyond any count", replaced(kExample, "   4, = First", "-1e300, = First"), 4, "no whole number"},
      {"accept number out of range", replaced(kExample, "   1, = First", "1000, = First"), 3, "out of range"},
      {"reject number not above accept", replaced(kExample, "   4, = First", "   1, = First"), 4, "out of range"},
      {"reject line missing", replaced(kExample, "   4, = First Stage MINOR Nonconformance Reject Number,,,,\r\n", ""),
       4, "expected the line"},
      {"damaged efficiency", replaced(kExample, "  95.0, = Testing", "  ninety, = Testing"), 8, "efficiency"},
      {"efficiency out of range", replaced(kExample, "  95.0, = Testing", " 120.0, = Testing"), 8, "efficiency"},
      {"damaged table head", replaced(kExample, "In%TOTAL", "In%TOT"), 10, "second table head"},
      {"file ends in the head", kExample.substr(0, kExample.find("  95.0")), 8, "file ends before"},
      {"no data rows", kExample.substr(0, kExample.find("   0.00,")), 11, "no data rows"},
      {"no data rows before the end line",
       kExample.substr(0, kExample.find("   0.00,")) + " -1, ...End of Input Signal...,,,,", 11, "no data rows"},
      {"row with five fields", replaced(kExample, ", 82.45, 68.32", ", 82.45"), 12, "5 fields instead of 6"},
      {"row with seven fields", replaced(kExample, ", 82.45, 68.32", ", 82.45, 68.32, 1.00"), 12,
       "7 fields instead of 6"},
      {"yield above 100", replaced(kExample, " 99.87,", "100.87,"), 12, "yield out of range"},
      {"negative yield", replaced(kExample, " 99.87,", " -9.87,"), 12, "yield out of range"},
      {"yield not a number", replaced(kExample, " 99.87,", " 99.8x,"), 12, "not a number"},
      {"percentage above 100", replaced(kExample, "   2.50,", " 100.01,"), 14, "percentage out of range"},
      {"negative percentage", replaced(kExample, "   2.50,", "  -2.50,"), 14, "percentage out of range"},
      {"text after the end line", kExample + "\r\nmore", 16, "after the end line"},
  };
  for (const auto& c : cases) {
    try {
      read_results(c.file);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ReadError& e) {
      EXPECT_EQ(e.line(), c.line) << c.what;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// The plan read back from a results file is the plan the console program
// evaluated, efficiency included to the last bit, so the chart's yields are the
// console program's. Percentages times 0.01 and divided by 100 differ in the last
// bit at these efficiencies, among others.
TEST(ResultsReader, EfficiencyReadsBackAsTheDialogSetIt) {
  for (const int percent : {35, 41, 47, 57, 69, 70, 82, 83, 94, 95, 10, 50, 99}) {
    testing::MemoryFileSystem files;
    files.files["p.in"] = "p\n80\n1\n4\n80\n4\n5\n" + std::to_string(percent) + "\n2.5\n-1\n";
    const testing::MemoryRun run = testing::run_in_memory("B\np\n\n", files);
    const ResultsData data = read_results(run.files.at("p.csv"));
    EXPECT_EQ(data.plan.efficiency, percent * 0.01) << percent;
    // The yield the chart computes at the file's own row rounds to the row's figure.
    analysis::PlanAnalysis analysis(data.plan);
    for (int share = 0; share < SHARE_COUNT; ++share) {
      EXPECT_NEAR(analysis.yield(2.5, MAJOR_SHARES[share]), data.rows[1].yields[share], 0.005) << percent;
    }
  }
}

}  // namespace
}  // namespace lotvista::chart
