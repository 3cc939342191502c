// The companions' tables for people: every line within 100 columns, and each
// heading the words of a --tsv column, so that what a reader sees and what a
// program reads are called the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/companion_runs.h"

namespace lotvista {
namespace {

using namespace testing;

// The characters of a line of UTF-8.
std::size_t characters(const std::string& line) {
  return static_cast<std::size_t>(std::count_if(
      line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A heading line's headings: the texts between runs of two or more blanks.
std::vector<std::string> headings(const std::string& line) {
  std::vector<std::string> out;
  std::string word;
  for (std::size_t k = 0; k <= line.size(); ++k) {
    if (k == line.size() || (line[k] == ' ' && k + 1 < line.size() && line[k + 1] == ' ')) {
      if (!word.empty()) out.push_back(word);
      word.clear();
      while (k + 1 < line.size() && line[k + 1] == ' ') ++k;
      continue;
    }
    word += line[k];
  }
  return out;
}

// "accepted at AQL" as a --tsv name: "accepted_at_aql".
std::string tsv_name(std::string heading) {
  for (char& c : heading) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return heading;
}

TEST(Tables, FitOneHundredColumnsAndHeadTheirColumnsWithTheTsvWords) {
  // Where a long plan leaves no room, the figures that matter least give way,
  // and a line under the table names them.
  const struct {
    const char* binary;
    const char* arguments;
    const char* first_heading;
    const char* left_out;
  } cases[] = {
      {LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5", "stages", ""},
      {LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5 --lot 2000", "stages", ""},
      {LOTVISTA_DESIGN_BINARY, "--aql 1 --ltpd 5 --lot 200 --finite", "stages", ""},
      {LOTVISTA_DESIGN_BINARY, "--aql 0.5 --ltpd 5 --major 10", "stages", ""},
      {LOTVISTA_DESIGN_BINARY, "--least-inspection --lot 2000 --average 1 --ltpd 5", "stages", ""},
      {LOTVISTA_DESIGN_BINARY, "--aoql 2 --lot 2000 --average 1", "stages", ""},
      {LOTVISTA_DESIGN_BINARY, "--aql 2 --ltpd 3 --stages 3", "stages", "accepted at LTPD"},
      {LOTVISTA_DESIGN_BINARY, "--least-inspection --lot 20000 --average 3 --ltpd 4.5 --stages 3", "stages",
       "accepted at average"},
      {LOTVISTA_STANDARD_BINARY, "--lot 1000 --aql 1", "severity", ""},
      {LOTVISTA_STANDARD_BINARY, "--lot 1000 --aql 1 --finite", "severity", ""},
      {LOTVISTA_STANDARD_BINARY, "--lot 50 --aql 0.010", "severity", ""},
      {LOTVISTA_STANDARD_BINARY, "--lot 9 --aql 40 --finite", "severity", ""},
      {LOTVISTA_STANDARD_BINARY, "--lot 200000 --aql 0.65 --level III", "severity", ""},
      {LOTVISTA_STANDARD_BINARY, "--lot 1000 --aql 1 --curtail reject", "severity", ""},
      {LOTVISTA_STANDARD_BINARY, "--lot 1000 --aql 1 --sampling single,double,multiple", "severity",
       "consumer quality"},
      {LOTVISTA_STANDARD_BINARY, "--lot 150000 --aql 2.5 --sampling multiple", "severity",
       "consumer quality, ASN at AQL"},
      {LOTVISTA_STANDARD_BINARY, "--lot 10000 --aql 6.5 --finite --curtail reject", "severity",
       "accepted at AQL lot, curtailed ASN"},
  };
  // Headings of the plan in words, which --tsv gives as its counts.
  const std::set<std::string> plan_headings = {"plan", "lotvista"};
  for (const auto& c : cases) {
    ScratchDirectory dir;
    const std::string what =
        std::string(c.binary).substr(std::string(c.binary).rfind('/') + 1) + " " + c.arguments;
    const Command tsv = run_tool(dir, c.binary, std::string(c.arguments) + " --tsv");
    const auto names = tab_rows(tsv.out).at(0);
    const std::set<std::string> tsv_names(names.begin(), names.end());
    for (const bool wide : {false, true}) {
      const Command people = run_tool(dir, c.binary, std::string(c.arguments) + (wide ? " --wide" : ""));
      ASSERT_FALSE(people.out.empty()) << what << ": " << people.err;
      std::vector<std::string> lines;
      for (std::size_t start = 0; start < people.out.size();) {
        const std::size_t end = people.out.find('\n', start);
        lines.push_back(people.out.substr(start, end - start));
        start = end + 1;
      }
      if (!wide) {
        for (const std::string& line : lines) EXPECT_LE(characters(line), 100u) << what << ":\n" << line;
      }
      // The line that names the columns left out, which --wide never needs.
      const std::string left_out_start = "Left out to keep within 100 columns: ";
      const std::string left_out_end = "; --wide shows every column.";
      std::string left_out;
      for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].rfind(left_out_start, 0) != 0) continue;
        std::string said = lines[k];
        while (said.find(left_out_end) == std::string::npos && k + 1 < lines.size()) said += " " + lines[++k];
        ASSERT_NE(said.find(left_out_end), std::string::npos) << what << ":\n" << people.out;
        left_out = said.substr(left_out_start.size(), said.find(left_out_end) - left_out_start.size());
      }
      EXPECT_EQ(left_out, wide ? "" : c.left_out) << what << ":\n" << people.out;
      const auto head = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(c.first_heading, 0) == 0;
      });
      ASSERT_NE(head, lines.end()) << what << ":\n" << people.out;
      std::set<std::string> shown;
      for (const std::string& heading : headings(*head)) {
        EXPECT_EQ(shown.count(heading), 0u) << what << ": the heading '" << heading << "' twice";
        shown.insert(heading);
        if (plan_headings.count(heading)) continue;
        EXPECT_EQ(tsv_names.count(tsv_name(heading)), 1u)
            << what << ": '" << heading << "' is no --tsv column";
      }
      // What the line names is what the table lacks.
      for (std::size_t start = 0; !left_out.empty() && start <= left_out.size();) {
        const std::size_t end = std::min(left_out.find(", ", start), left_out.size());
        const std::string heading = left_out.substr(start, end - start);
        EXPECT_EQ(shown.count(heading), 0u) << what << ": '" << heading << "' left out and shown";
        EXPECT_EQ(tsv_names.count(tsv_name(heading)), 1u) << what << ": '" << heading << "' is no --tsv column";
        start = end + 2;
      }
      // --wide shows every figure of --tsv.
      if (!wide) continue;
      for (const std::string& name : names) {
        // The plan's parts (n1, ac1, ...; a multiple plan's stages, ac and re)
        // are in its words.
        const bool figure = name != "note" && name != "code_letter" && name != "source_letter" &&
                            name != "stages" && name != "ac" && name != "re" &&
                            !(name.size() <= 3 && std::isdigit(static_cast<unsigned char>(name.back())));
        if (!figure) continue;
        bool found = false;
        for (const std::string& heading : shown) found = found || tsv_name(heading) == name;
        EXPECT_TRUE(found) << what << ": --wide lacks " << name;
      }
    }
  }
}

}  // namespace
}  // namespace lotvista
