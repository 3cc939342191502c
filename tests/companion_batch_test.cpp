// Every batch file that lotvista-standard writes over the standard's whole table
// (every code letter, AQL column, severity, single and double) and that
// lotvista-design writes over a grid of requirements, run through the console:
// the plan the console keeps is the plan of the file's row, as --tsv gives it.
// A row without a batch file says why, and the file it would have had is one
// the console would read as another plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_run.h"
#include "platform/format.h"
#include "platform/output_files.h"
#include "standard/standard_batch_files.h"
#include "standard/standard_plan_figures.h"
#include "standard/standard_request.h"
#include "standard/standard_run.h"
#include "tables/standard_plans.h"
#include "tests/support/memory_run.h"
#include "tests/support/plans.h"
#include "tests/transcript.h"

namespace lotvista {
namespace {

using testing::MemoryFileSystem;
using testing::plan_of;
using testing::run_in_memory;

class KeptFiles : public OutputFiles {
 public:
  bool write(const NamedFiles& files, std::string&, const std::vector<std::string>&,
             std::vector<std::string>*) override {
    for (const auto& file : files) written[file.first] = file.second;
    return true;
  }
  std::map<std::string, std::string> written;
};

// The fields of a line, an empty last one included.
std::vector<std::string> words(const std::string& line, char separator) {
  std::vector<std::string> out(1);
  for (const char c : line) {
    if (c == separator)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

std::vector<std::vector<std::string>> tsv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) rows.push_back(words(line, '\t'));
  return rows;
}

// What the console does with a batch file: its exit status and the head of its
// results file, which repeats the plan it kept.
struct ConsoleRun {
  int status;
  std::string results;
};
// Every line within the dialog's line limits: 79 characters for the name, 98 and
// the line end for a value (a longer line would be read as two answers).
void expect_lines_fit(const std::string& batch, const std::string& what) {
  std::size_t start = 0, line = 0;
  while (start < batch.size()) {
    const std::size_t end = batch.find('\n', start);
    EXPECT_LE(end - start, line == 0 ? 79u : 98u) << what << ": " << batch.substr(start, end - start);
    start = end + 1;
    ++line;
  }
}

ConsoleRun console_on(const std::string& name, const std::string& batch) {
  expect_lines_fit(batch, name);
  MemoryFileSystem fs;
  fs.files[name + ".in"] = batch;
  const auto run = run_in_memory("B\n" + name + "\n\n", fs);
  const auto results = run.files.find(name + ".csv");
  return {run.exit_status, results == run.files.end() ? "" : results->second};
}

bool starts_with(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

// The plan of a row of lotvista-standard --tsv as the console should run it: the
// last accept number Re - 1 (a lot between Ac and Re counts as accepted).
SamplingPlan standard_row_plan(const std::vector<std::string>& row, double efficiency) {
  const auto count = [&](int k) { return std::stoi(row[k]); };
  if (row[7] == "-") return plan_of({count(4), count(6) - 1, count(6)}, efficiency);
  return plan_of({count(4), count(5), count(6)}, {count(7), count(9) - 1, count(9)}, efficiency);
}

// A lot size for every code letter at level II, and one at level III for R.
struct LotAtLevel {
  long long lot;
  const char* level;
};
const LotAtLevel kLetterLots[] = {{5, "II"},      {12, "II"},     {20, "II"},     {40, "II"},
                                  {70, "II"},     {120, "II"},    {200, "II"},    {400, "II"},
                                  {1000, "II"},   {2000, "II"},   {5000, "II"},   {20000, "II"},
                                  {100000, "II"}, {300000, "II"}, {800000, "II"}, {800000, "III"}};

TEST(CompanionBatchFiles, TheStandardsWholeTableRunsAsItsRowsSay) {
  std::set<std::string> letters;
  int files = 0, refused = 0;
  for (const auto& [lot, level] : kLetterLots) {
    letters.insert(tables::code_letter(lot, *tables::level_of(level)));
    for (const std::string& aql : tables::aql_columns()) {
      const std::vector<std::string> arguments = {"--lot", std::to_string(lot), "--aql",
                                                  aql,     "--level",           level};
      const std::string what = "lot " + std::to_string(lot) + " level " + level + " AQL " + aql;
      std::vector<std::string> asked = arguments;
      asked.insert(asked.end(), {"-o", "b", "--tsv"});
      std::ostringstream out, err;
      KeptFiles kept;
      ASSERT_EQ(standard::run_standard(asked, out, err, kept), 0) << what << ": " << err.str();
      const auto rows = tsv_rows(out.str());
      const std::size_t note = rows.at(0).size() - 1;
      ASSERT_EQ(rows[0][note], "note");
      std::set<std::string> expected_files;
      for (std::size_t k = 1; k < rows.size(); ++k) {
        const auto& row = rows[k];
        ASSERT_EQ(row.size(), rows[0].size()) << what;
        const std::string name = "b-" + row[0].substr(0, 1) + row[1].substr(0, 1);
        const std::string which = what + " " + row[0] + " " + row[1];
        if (row[note] == "100% inspection") continue;
        const SamplingPlan plan = standard_row_plan(row, 1.0);
        if (row[note].find("no batch file: ") != std::string::npos) {
          ++refused;
          EXPECT_EQ(kept.written.count(name + ".in"), 0u) << which;
          EXPECT_NE(row[note].find("the console cannot hold it"), std::string::npos)
              << which << ": " << row[note];
          // The file it would have had: the console runs another plan.
          const standard::StandardRequest request = standard::parse_standard_arguments(arguments);
          const std::string letter = tables::code_letter(lot, request.level);
          for (const standard::PlanFigures& f : standard::figure_plans(request, letter)) {
            if (standard::batch_base_name("b", f) != name) continue;
            const ConsoleRun run = console_on(name, standard::batch_file_text(name, request, letter, f));
            EXPECT_FALSE(starts_with(run.results, transcript::file_head(plan)))
                << which << " is kept after all";
          }
          continue;
        }
        expected_files.insert(name + ".in");
        const auto file = kept.written.find(name + ".in");
        ASSERT_NE(file, kept.written.end()) << which;
        const ConsoleRun run = console_on(name, file->second);
        ++files;
        EXPECT_EQ(run.status, 0) << which;
        EXPECT_TRUE(starts_with(run.results, transcript::file_head(plan))) << which << ": the console kept\n"
                                                                           << run.results.substr(0, 400);
      }
      for (const auto& [name, text] : kept.written)
        EXPECT_EQ(expected_files.count(name), 1u) << what << ": " << name;
    }
  }
  EXPECT_EQ(letters.size(), 16u);  // A to R without I and O
  // Both kinds occur over the table.
  EXPECT_GT(files, 1000);
  EXPECT_GT(refused, 50);
}

// The plan of a row of lotvista-design --tsv: stages, then n1 to a3.
SamplingPlan designed_row_plan(const std::vector<std::string>& row, double efficiency) {
  const auto count = [&](int k) { return std::stoi(row[k]); };
  if (row[0] == "1") return plan_of({count(1), count(2), count(3)}, efficiency);
  if (row[0] == "2")
    return plan_of({count(1), count(2), count(3)}, {count(4), count(5), count(6)}, efficiency);
  return plan_of({count(1), count(2), count(3)}, {count(4), count(5), count(6)}, {count(7), count(8)},
                 efficiency);
}

TEST(CompanionBatchFiles, TheDesignsGridRunsAsItsRowsSay) {
  std::vector<std::string> requirements;
  for (const double aql : {0.1, 0.5, 1.0, 2.5, 6.5, 15.0})
    for (const double factor : {2.5, 4.0, 10.0})
      for (const char* rest : {"", " --major 2 --efficiency 90", " --alpha 1 --beta 20"})
        requirements.push_back("--aql " + shortest_text(aql) + " --ltpd " +
                               shortest_text(std::min(aql * factor, 60.0)) + rest);
  for (const char* more :
       {"--aql 1 --ltpd 5 --alpha 10 --beta 5", "--aql 2 --ltpd 8 --equal-stages",
        "--aql 1 --ltpd 5 --lot 500", "--aql 1 --ltpd 5 --lot 200 --finite",
        "--aql 4 --ltpd 20 --lot 50 --finite --major 5", "--aql 30 --ltpd 45 --efficiency 75",
        "--least-inspection --lot 500 --average 0.5 --ltpd 5",
        "--least-inspection --lot 5000 --average 2 --ltpd 6 --major 10 --efficiency 95",
        "--aoql 3 --lot 2000 --average 1"})
    requirements.push_back(more);
  int files = 0;
  for (const std::string& requirement : requirements) {
    std::vector<std::string> arguments = words(requirement, ' ');
    arguments.insert(arguments.end(), {"-o", "d", "--tsv"});
    std::ostringstream out, err;
    KeptFiles kept;
    const int status = design::run_design(arguments, out, err, nullptr, kept);
    ASSERT_LE(status, 1) << requirement << ": " << err.str();
    const auto rows = tsv_rows(out.str());
    const std::size_t note = rows.at(0).size() - 1;
    ASSERT_EQ(rows[0][note], "note");
    const std::size_t at = requirement.find("--efficiency ");
    const double efficiency = at == std::string::npos ? 1.0 : std::stod(requirement.substr(at + 13)) / 100;
    std::size_t with_plans = 0;
    for (std::size_t k = 1; k < rows.size(); ++k) {
      const auto& row = rows[k];
      ASSERT_EQ(row.size(), rows[0].size()) << requirement;
      const std::string name = "d-" + row[0], which = requirement + ", " + row[0] + " stages";
      if (row[1] == "-") {
        EXPECT_EQ(kept.written.count(name + ".in"), 0u) << which;
        continue;
      }
      ++with_plans;
      EXPECT_EQ(row[note], "") << which;  // the console keeps every designed plan
      const auto file = kept.written.find(name + ".in");
      ASSERT_NE(file, kept.written.end()) << which;
      const ConsoleRun run = console_on(name, file->second);
      ++files;
      EXPECT_EQ(run.status, 0) << which;
      const SamplingPlan plan = designed_row_plan(row, efficiency);
      EXPECT_TRUE(starts_with(run.results, transcript::file_head(plan))) << which << ": the console kept\n"
                                                                         << run.results.substr(0, 400);
    }
    EXPECT_EQ(kept.written.size(), with_plans) << requirement;
  }
  EXPECT_GT(files, 150);
}

}  // namespace
}  // namespace lotvista
