// Reading results files back, and refusing everything that is not one.
#include "chart/results_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "analysis/plan_analysis.h"
#include "tests/support/example_results.h"
#include "tests/support/memory_run.h"

namespace lotvista::chart {
namespace {

const std::string& kExample = testing::kPlan80Results;

// Drops a CR wherever it stands, which turns the example's CR LF into LF.
std::string without_cr(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// Changes the first occurrence only, so a pattern needs enough text to pick its line, as "80, =
// First" does against the second stage's 80. A pattern that is not found is reported, and
// std::string::replace then throws out_of_range at npos, so a case cannot quietly run on the
// unchanged file.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(ResultsReader, ReadsPlanAndRowsWithEitherLineEnd) {
  // The third form has a line end after the end line, which must not count as text after it.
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
    // ASSERT rather than EXPECT, since the checks below index up to rows[3].
    ASSERT_EQ(data.rows.size(), 4u);
    EXPECT_EQ(data.rows[0].percentage, 0.0);
    EXPECT_EQ(data.rows[0].line, 11);
    EXPECT_EQ(data.rows[3].percentage, 2.5);
    EXPECT_EQ(data.rows[3].yields[0], 69.76);
    EXPECT_EQ(data.rows[3].yields[4], 14.62);
  }
}

TEST(ResultsReader, ReadsOneAndThreeStagePlans) {
  // The accept number -1 begins its line as the end line begins, yet in the head it must read as a
  // number. The reject number 0 is the next whole number above it.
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

  // The new lines go in before the efficiency, and the replacement repeats the text it matched, so
  // the efficiency line survives. The third stage adds a sample size and a final accept number but
  // no reject number. Its 999 is read, while the refusals below include an accept number of 1000.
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

// What a spreadsheet makes of the file when it saves it again: the same plan and
// rows in every form.
std::string spreadsheet_form(const std::string& file, const std::string& form) {
  std::string out;
  std::size_t start = 0;
  // With <= one more pass runs when start equals the size, as for an empty file or one that ends
  // in CR LF. A last line without a line end moves start to size + 2 and ends the loop. Each line
  // is written with a line end, so the result has one after its last line even where the file had
  // none.
  while (start <= file.size()) {
    std::size_t end = file.find("\r\n", start);
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(start, end - start);
    std::vector<std::string> fields;
    // A line with no comma gives one field, and a trailing comma gives an empty last field: 80,x,,
    // splits into four.
    for (std::size_t from = 0;;) {
      const std::size_t comma = line.find(',', from);
      fields.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    // For a field of spaces alone the first search gives npos and the erase empties the field. The
    // second search then gives npos too, and npos + 1 wraps to 0, which is a valid position in the
    // empty string.
    const auto trim = [](std::string f) {
      f.erase(0, f.find_first_not_of(' '));
      f.erase(f.find_last_not_of(' ') + 1);
      return f;
    };
    // The UTF-16 forms are separated by tabs as well; their encoding is applied once the whole
    // text is built.
    const bool tabs = form == "tabs" || form == "tabs, decimal commas" || form == "UTF-16LE" || form == "UTF-16BE";
    const std::string separator = form == "semicolons" ? ";" : tabs ? "\t" : ",";
    std::string joined;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      std::string f = fields[k];
      if (form == "trimmed" || form == "semicolons" || form == "quoted" || tabs) f = trim(f);
      if (form == "padded") f = "  " + f + " ";
      // A number is told by its characters: 95.0 and -1 pass, 10%Major fails. A field of spaces
      // alone would pass too, but the forms that use this flag have trimmed it to empty by now,
      // and an empty field does not count as a number.
      const bool number = !f.empty() && f.find_first_not_of("0123456789.- ") == std::string::npos;
      // Text keeps its dots: 95.0 becomes 95,0, but the full stop after "Stages" stays.
      if ((form == "semicolons" || form == "tabs, decimal commas") && number) std::replace(f.begin(), f.end(), '.', ',');
      // An empty field is not a number, so it is written as a pair of quotes.
      if (form == "quoted" && !number) f = "\"" + f + "\"";
      // A skipped field takes its separator with it, so 80,x,,,, becomes 80,x. The first field
      // stays even when empty, so that the line keeps its first column.
      if (form == "no empty fields" && f.empty() && k > 0) continue;
      joined += (k == 0 ? "" : separator) + f;
    }
    if (form == "extra empty fields") joined += ",,";
    // Replaces the whole joined line, leaving -1 and one empty field without the words of the end
    // line.
    if (form == "end line alone" && line.find("End of Input") != std::string::npos) joined = "-1,";
    out += joined + (form == "lf" ? "\n" : "\r\n");
    start = end + 2;
  }
  if (form == "UTF-16LE" || form == "UTF-16BE") {  // the text is ASCII: each byte a code unit
    const bool little = form == "UTF-16LE";
    std::string wide = little ? "\xFF\xFE" : "\xFE\xFF";
    // The braces make a string of two characters, zero byte included: A becomes 41 00 in
    // little-endian order and 00 41 in big-endian.
    for (const char c : out) wide += little ? std::string{c, '\0'} : std::string{'\0', c};
    return wide;
  }
  return (form == "byte-order mark" ? "\xEF\xBB\xBF" : "") + out;
}

TEST(ResultsReader, ReadsWhatASpreadsheetSavesAgain) {
  const ResultsData original = read_results(kExample);
  for (const char* form : {"byte-order mark", "trimmed", "padded", "lf", "no empty fields", "extra empty fields",
                           "semicolons", "quoted", "end line alone", "tabs", "tabs, decimal commas", "UTF-16LE",
                           "UTF-16BE"}) {
    const std::string saved = spreadsheet_form(kExample, form);
    // A form that is refused is reported with its name and its bytes, and the loop goes on with
    // the next form.
    try {
      const ResultsData data = read_results(saved);
      EXPECT_EQ(data.plan.n1, original.plan.n1) << form;
      EXPECT_EQ(data.plan.r2, original.plan.r2) << form;
      EXPECT_EQ(data.plan.efficiency, original.plan.efficiency) << form;
      // A different row count ends the test here, before the loop indexes rows that one side may
      // lack.
      ASSERT_EQ(data.rows.size(), original.rows.size()) << form;
      for (std::size_t k = 0; k < data.rows.size(); ++k) {
        EXPECT_EQ(data.rows[k].percentage, original.rows[k].percentage) << form;
        EXPECT_EQ(data.rows[k].yields, original.rows[k].yields) << form;
      }
    } catch (const ReadError& e) {
      ADD_FAILURE() << form << ": line " << e.line() << ": " << e.what() << "\n" << saved;
    }
  }
}

// An endless input is refused at the first line a results file cannot have, and
// nothing past it is read.
TEST(ResultsReader, AnEndlessInputStopsAtItsFirstLine) {
  // Serves the same 512 zero bytes at each refill and counts them, so the input has neither an end
  // nor a line end.
  struct Zeros : std::streambuf {
    std::size_t served = 0;
    int_type underflow() override {
      static char block[512] = {};
      setg(block, block, block + sizeof block);
      served += sizeof block;
      // underflow returns the current character, here the zero at the start of the block;
      // returning eof would end the input.
      return 0;
    }
  } zeros;
  std::istream in(&zeros);
  try {
    read_results(in);
    ADD_FAILURE() << "accepted";
  } catch (const ReadError& e) {
    EXPECT_EQ(e.line(), 1);
    EXPECT_EQ(std::string(e.what()), "a line longer than 4096 bytes: not a LotVista results file");
  }
  // Going past the limit takes 4097 bytes, which is nine blocks or 4608 bytes. The bound of
  // sixteen blocks leaves some room for reading ahead.
  EXPECT_LE(zeros.served, 8192u);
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
      {"damaged MAJOR line", replaced(kExample, "MAJOR, Non", "MAJOR Non"), 2, "expected the MAJOR nonconformance line \"MAJOR, Nonconformance Reject Number = 1, at ALL Stages.,,,\", found \"MAJOR Non"},
      {"sample size not a number", replaced(kExample, "  80, = First", "  8x, = First"), 1, "expected a whole number before \"= First Stage Sample Size\", found \"8x\""},
      {"sample size out of range", replaced(kExample, "  80, = First", "9000, = First"), 1, "out of range"},
      {"sample size beyond any count", replaced(kExample, "  80, = First", "99999999999, = First"), 1,
       "99999999999 is out of range 2 to 5000"},
      {"reject number beyond any count", replaced(kExample, "   4, = First", "-1e300, = First"), 4, "expected a whole number before \"= First Stage MINOR Nonconformance Reject Number\", found \"-1e300\""},
      {"accept number out of range", replaced(kExample, "   1, = First", "1000, = First"), 3, "out of range"},
      {"reject number not above accept", replaced(kExample, "   4, = First", "   1, = First"), 4, "out of range"},
      {"reject line missing", replaced(kExample, "   4, = First Stage MINOR Nonconformance Reject Number,,,,\r\n", ""),
       4, "expected \"N, = First Stage MINOR Nonconformance Reject Number\", found \"  80, = Second Stage"},
      {"damaged efficiency", replaced(kExample, "  95.0, = Testing", "  ninety, = Testing"), 8, "efficiency"},
      {"efficiency out of range", replaced(kExample, "  95.0, = Testing", " 120.0, = Testing"), 8, "efficiency"},
      {"damaged table head", replaced(kExample, "In%TOTAL", "In%TOT"), 10, "second table head"},
      {"file ends in the head", kExample.substr(0, kExample.find("  95.0")), 8, "the file ends where \"PCT, = Testing Efficiency %\" should stand"},
      {"no data rows", kExample.substr(0, kExample.find("   0.00,")), 11, "found the end of the file"},
      {"no data rows before the end line",
       kExample.substr(0, kExample.find("   0.00,")) + " -1, ...End of Input Signal...,,,,", 11, "found the end line"},
      {"row with five fields", replaced(kExample, ", 82.45, 68.32", ", 82.45"), 12, "expected a data row: the percentage and five yields, found 5 fields in"},
      {"row with seven fields", replaced(kExample, ", 82.45, 68.32", ", 82.45, 68.32, 1.00"), 12,
       "found 7 fields in"},
      {"yield above 100", replaced(kExample, " 99.87,", "100.87,"), 12, "data row: yield 1 100.87 is out of range 0 to 100"},
      {"negative yield", replaced(kExample, " 99.87,", " -9.87,"), 12, "data row: yield 1 -9.87 is out of range 0 to 100"},
      {"yield not a number", replaced(kExample, " 99.87,", " 99.8x,"), 12, "not a number"},
      {"percentage above 100", replaced(kExample, "   2.50,", " 100.01,"), 14, "data row: the percentage 100.01 is out of range 0 to 100"},
      {"negative percentage", replaced(kExample, "   2.50,", "  -2.50,"), 14, "data row: the percentage -2.50 is out of range 0 to 100"},
      {"text after the end line", kExample + "\r\nmore", 16, "text after the end line: \"more\""},
      {"a blank line among the rows", replaced(kExample, "\r\n   1.00,", "\r\n\r\n   1.00,"), 13,
       "a blank line among the data rows"},
      {"a line too long", kExample.substr(0, 100) + std::string(5000, '7'), 3, "a line longer than 4096 bytes"},
      {"too many lines", testing::kPlan80Head + std::string(2000, '\n') + "x", 1000,
       "more lines than a results file holds (at most 1000)"},
      // Forms a spreadsheet saves that are not text: what they seem to be, and to save as CSV.
      {"an .xlsx workbook", std::string("PK\x03\x04\x14\0\x06\0", 8) + "[Content_Types].xml", 1,
       "; it seems to be a workbook (.xlsx or .ods), not text: save it from the spreadsheet as CSV"},
      {"an .xls workbook", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), 1,
       "; it seems to be an .xls workbook, not text: save it from the spreadsheet as CSV"},
      {"UTF-16 without its byte-order mark", std::string("8\0000\0,\0", 6), 1,
       "; it seems to be UTF-16 text without a byte-order mark, or another binary form: save it from the "
       "spreadsheet as CSV"},
      {"a web page", "<html><body><table>", 1, "; it seems to be a web page or spreadsheet XML, not CSV"},
      {"a damaged UTF-16 file", replaced(spreadsheet_form(kExample, "UTF-16LE"), std::string("9\0", 2), std::string("x\0", 2)), 8,
       "expected the testing efficiency \"PCT, = Testing Efficiency %\", found \"x5.0"},
  };
  for (const auto& c : cases) {
    try {
      read_results(c.file);
      // Reached only when nothing was thrown; the loop then goes on, so one run shows every case
      // that is accepted.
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
  // The values go through the console program in memory, so this checks its writing and the reader
  // together.
  for (const int percent : {35, 41, 47, 57, 69, 70, 82, 83, 94, 95, 10, 50, 99}) {
    testing::MemoryFileSystem files;
    // The plan is the example's, 80/1/4 and 80/4/5, followed by the efficiency in percent, the
    // single entry 2.5 and -1 to end the entries.
    files.files["p.in"] = "p\n80\n1\n4\n80\n4\n5\n" + std::to_string(percent) + "\n2.5\n-1\n";
    const testing::MemoryRun run = testing::run_in_memory("B\np\n\n", files);
    const ResultsData data = read_results(run.files.at("p.csv"));
    // Compared exactly, not with a tolerance: a reader that is off in the last bit has to fail
    // here.
    EXPECT_EQ(data.plan.efficiency, percent * 0.01) << percent;
    // The yield the chart computes at the file's own row rounds to the row's figure.
    analysis::PlanAnalysis analysis(data.plan);
    for (int share = 0; share < SHARE_COUNT; ++share) {
      // Row 0 is the 0.00 starting row, so the entry 2.5 is row 1. The tolerance is half of the
      // yield's last printed decimal.
      EXPECT_NEAR(analysis.yield(2.5, MAJOR_SHARES[share]), data.rows[1].yields[share], 0.005) << percent;
    }
  }
}

}  // namespace
}  // namespace lotvista::chart
