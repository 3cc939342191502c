// Running the built companion programs (lotvista-chart, lotvista-design) in a
// scratch directory, for their end-to-end tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/run_program.h"
#include "tests/support/console_text.h"
#include "tests/support/plans.h"

namespace lotvista::testing {

namespace fs = std::filesystem;

inline const std::string kExampleBatch = "plan80\n80\n1\n4\n80\n4\n5\n95\n0.5\n1\n2.5\n-1\n";

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Command {
  int status;
  std::string out;
  std::string err;
};

// Runs a program in the scratch directory's work folder; arguments are passed
// through the shell as written.
inline Command run_tool(const ScratchDirectory& dir, const std::string& binary, const std::string& arguments) {
  const std::string work = dir.path() + "/work";
  const std::string command = "cd '" + work + "' && '" + binary + "' " + arguments + " >'" + dir.path() +
                              "/tool.out' 2>'" + dir.path() + "/tool.err'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, console_text(read_file(dir.path() + "/tool.out")),
          console_text(read_file(dir.path() + "/tool.err"))};
}

// The same with standard output on a full disk (/dev/full): out stays empty.
inline Command run_tool_on_full_disk(const ScratchDirectory& dir, const std::string& binary,
                                     const std::string& arguments) {
  const std::string command = "cd '" + dir.path() + "/work' && '" + binary + "' " + arguments + " >/dev/full 2>'" +
                              dir.path() + "/tool.err'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", console_text(read_file(dir.path() + "/tool.err"))};
}

inline Command chart(const ScratchDirectory& dir, const std::string& arguments) {
  return run_tool(dir, LOTVISTA_CHART_BINARY, arguments);
}

inline Command design(const ScratchDirectory& dir, const std::string& arguments) {
  return run_tool(dir, LOTVISTA_DESIGN_BINARY, arguments);
}

// The plan of a line of a lotvista-design --tsv table: stages, then n1 to a3.
inline SamplingPlan designed_plan(const std::vector<std::string>& row, double efficiency = 1.0) {
  const auto count = [&](int k) { return std::stoi(row[k]); };
  const Stage first{count(1), count(2), count(3)};
  if (row[0] == "1") return plan_of(first, efficiency);
  const Stage second{count(4), count(5), count(6)};
  if (row[0] == "2") return plan_of(first, second, efficiency);
  return plan_of(first, second, {count(7), count(8)}, efficiency);
}

// Tab-separated output: one vector of fields per line.
inline std::vector<std::vector<std::string>> tab_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    rows.push_back(fields);
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return rows;
}

// Runs lotvista on a batch file BASE.in of the given lines, leaving BASE.csv.
inline bool run_batch(const ScratchDirectory& dir, const std::string& base, const std::string& lines) {
  dir.write_file(base + ".in", lines);
  return dir.run("B\n" + base + "\n\n").exit_status == 0 && fs::exists(dir.path() + "/work/" + base + ".csv");
}

// Checked with xmllint and rendered with rsvg-convert; the test command installs
// both, and a test fails without them.
inline void expect_well_formed_and_renderable(const ScratchDirectory& dir, const std::string& svg_name) {
  const std::string svg = dir.path() + "/work/" + svg_name;
  ASSERT_EQ(std::system("command -v xmllint >/dev/null 2>&1 && command -v rsvg-convert >/dev/null 2>&1"), 0)
      << "xmllint and rsvg-convert are needed (Debian: libxml2-utils, librsvg2-bin)";
  EXPECT_EQ(std::system(("xmllint --noout '" + svg + "'").c_str()), 0) << svg_name;
  const std::string png = dir.path() + "/" + svg_name + ".png";
  ASSERT_EQ(std::system(("rsvg-convert '" + svg + "' -o '" + png + "'").c_str()), 0) << svg_name;
  EXPECT_EQ(read_file(png).substr(1, 3), "PNG");
}

}  // namespace lotvista::testing
