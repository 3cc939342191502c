// lotvista-chart on results files that the console program wrote: the curves
// carry the file's values through the axis mapping, the average sample number
// matches the binomial formula, and bad input is refused without leaving a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/run_program.h"
#include "tests/support/binomial_reference.h"

namespace lotvista {
namespace {

using testing::ScratchDirectory;
namespace fs = std::filesystem;

const std::string kExample = "plan80\n80\n1\n4\n80\n4\n5\n95\n0.5\n1\n2.5\n-1\n";

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Command {
  int status;
  std::string out;
  std::string err;
};

// Runs the chart program in the scratch directory's work folder.
Command chart(const ScratchDirectory& dir, const std::string& arguments) {
  const std::string work = dir.path() + "/work";
  const std::string command = "cd '" + work + "' && '" + std::string(LOTVISTA_CHART_BINARY) + "' " +
                              arguments + " >'" + dir.path() + "/chart.out' 2>'" + dir.path() + "/chart.err'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir.path() + "/chart.out"),
          read_file(dir.path() + "/chart.err")};
}

// --- a little reading of the SVG the chart writes ---

std::string attribute(const std::string& element, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = element.find(key);
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size();
  return element.substr(start, element.find('"', start) - start);
}

// Every element of the given tag in text, with its content for <text>.
struct Element {
  std::string tag;
  std::string content;
};
std::vector<Element> elements(const std::string& text, const std::string& tag) {
  std::vector<Element> found;
  for (std::size_t at = text.find("<" + tag + " "); at != std::string::npos;
       at = text.find("<" + tag + " ", at + 1)) {
    const std::size_t end = text.find('>', at);
    Element e{text.substr(at, end - at + 1), ""};
    if (tag == "text") e.content = text.substr(end + 1, text.find("</text>", end) - end - 1);
    found.push_back(e);
  }
  return found;
}

std::string panel(const std::string& svg, const std::string& id) {
  const std::size_t start = svg.find("<g id=\"" + id + "\">");
  if (start == std::string::npos) return "";
  const std::size_t next = svg.find("<g id=\"", start + 1);
  return svg.substr(start, next == std::string::npos ? std::string::npos : next - start);
}

// Pixel = offset + scale * value, fitted through the first and last tick labels.
struct Mapping {
  double offset = 0, scale = 1;
  double value_of(double pixel) const { return (pixel - offset) / scale; }
};
Mapping axis_mapping(const std::string& panel_text, const std::string& label_class, const char* coordinate,
                     double label_shift) {
  std::vector<std::pair<double, double>> ticks;  // value, pixel
  for (const Element& e : elements(panel_text, "text")) {
    if (attribute(e.tag, "class") != label_class) continue;
    ticks.push_back({std::stod(e.content), std::stod(attribute(e.tag, coordinate)) - label_shift});
  }
  EXPECT_GE(ticks.size(), 3u) << label_class;
  if (ticks.size() < 2) return {};
  Mapping m;
  m.scale = (ticks.back().second - ticks.front().second) / (ticks.back().first - ticks.front().first);
  m.offset = ticks.front().second - m.scale * ticks.front().first;
  for (const auto& [value, pixel] : ticks)
    EXPECT_NEAR(m.offset + m.scale * value, pixel, 0.02) << label_class;
  return m;
}

// The curves of a panel in data units, by share ("0", "10", ... "100").
std::map<std::string, std::vector<std::pair<double, double>>> curves(const std::string& panel_text) {
  const Mapping x = axis_mapping(panel_text, "x-tick-label", "x", 0.0);
  const Mapping y = axis_mapping(panel_text, "y-tick-label", "y", 4.0);
  std::map<std::string, std::vector<std::pair<double, double>>> result;
  for (std::size_t at = panel_text.find("<g class=\"curve\""); at != std::string::npos;
       at = panel_text.find("<g class=\"curve\"", at + 1)) {
    const std::string group = panel_text.substr(at, panel_text.find("</g>", at) - at);
    const std::string share = attribute(group.substr(0, group.find('>')), "data-share");
    const std::vector<Element> lines = elements(group, "polyline");
    EXPECT_EQ(lines.size(), 1u);
    std::string points = attribute(lines.at(0).tag, "points");
    for (std::size_t start = 0; start < points.size();) {
      std::size_t end = points.find(' ', start);
      if (end == std::string::npos) end = points.size();
      const std::string pair = points.substr(start, end - start);
      const std::size_t comma = pair.find(',');
      result[share].push_back(
          {x.value_of(std::stod(pair.substr(0, comma))), y.value_of(std::stod(pair.substr(comma + 1)))});
      start = end + 1;
    }
  }
  return result;
}

const char* const kShares[] = {"0", "10", "25", "50", "100"};

TEST(Chart, ShippedExampleDrawsTheFileValues) {
  ScratchDirectory dir;
  dir.write_file("plan80.in", kExample);
  ASSERT_EQ(dir.run("B\nplan80\n\n").exit_status, 0);
  const Command run = chart(dir, "plan80.csv");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  const std::string svg = read_file(dir.path() + "/work/plan80.svg");

  EXPECT_NE(
      svg.find(">Two-stage plan: n1 = 80, a1 = 1, r1 = 4; n2 = 80, a2 = 4; testing efficiency 95.0%</text>"),
      std::string::npos);
  for (const std::string id : {"oc", "asn"}) {
    std::vector<std::string> legend;
    for (const Element& e : elements(panel(svg, id), "text"))
      if (attribute(e.tag, "class") == "legend-label") legend.push_back(e.content);
    EXPECT_EQ(legend,
              (std::vector<std::string>{"0% major", "10% major", "25% major", "50% major", "100% major"}));
  }

  // The rows of the file, through the axis mapping.
  const std::vector<double> percentages = {0.0, 0.5, 1.0, 2.5};
  const std::vector<std::vector<double>> yields = {{100.00, 100.00, 100.00, 100.00, 100.00},
                                                   {99.87, 96.03, 90.62, 82.45, 68.32},
                                                   {98.12, 90.56, 80.63, 67.04, 46.60},
                                                   {69.76, 59.10, 46.47, 31.90, 14.62}};
  const auto oc = curves(panel(svg, "oc"));
  ASSERT_EQ(oc.size(), 5u);
  for (int share = 0; share < 5; ++share) {
    const auto& points = oc.at(kShares[share]);
    ASSERT_EQ(points.size(), percentages.size()) << kShares[share];
    for (std::size_t k = 0; k < points.size(); ++k) {
      EXPECT_NEAR(points[k].first, percentages[k], 0.001) << kShares[share] << " point " << k;
      EXPECT_NEAR(points[k].second, yields[k][share], 0.005) << kShares[share] << " point " << k;
    }
  }

  // The average sample number: 80 + 80 * (P(2; 80) + P(3; 80)), the second sample
  // taken after 2 or 3 minor units and no major one, at 95 % efficiency.
  const auto asn = curves(panel(svg, "asn"));
  ASSERT_EQ(asn.size(), 5u);
  for (int share = 0; share < 5; ++share) {
    const double major_share = std::stod(kShares[share]) / 100.0;
    const auto& points = asn.at(kShares[share]);
    ASSERT_EQ(points.size(), percentages.size()) << kShares[share];
    for (std::size_t k = 0; k < points.size(); ++k) {
      const double p_major = percentages[k] * major_share * 0.01 * 0.95;
      const double p_minor = std::max((percentages[k] - percentages[k] * major_share) * 0.01 * 0.95, 1e-10);
      const double expected = 80 + 80 * (testing::reference_exactly(2, 80, p_minor, p_major) +
                                         testing::reference_exactly(3, 80, p_minor, p_major));
      EXPECT_NEAR(points[k].second, expected, 0.01) << kShares[share] << " point " << k;
    }
  }
  EXPECT_EQ(svg, read_file(std::string(LOTVISTA_SOURCE_DIR) + "/docs/plan80.svg"))
      << "docs/plan80.svg is out of date: bash scripts/make_docs_chart.sh";
  EXPECT_NE(svg.find(">n1 + n2 = 160</text>"), std::string::npos);
  EXPECT_NE(svg.find(">n1 = 80</text>"), std::string::npos);

  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("xmllint --noout '" + dir.path() + "/work/plan80.svg'").c_str()), 0);
  }
  if (std::system("command -v rsvg-convert >/dev/null 2>&1") == 0) {
    const std::string png = dir.path() + "/plan80.png";
    ASSERT_EQ(std::system(("rsvg-convert '" + dir.path() + "/work/plan80.svg' -o '" + png + "'").c_str()), 0);
    EXPECT_EQ(read_file(png).substr(1, 3), "PNG");
  }
}

TEST(Chart, OneStagePlanHasNoSecondPanelAndRowsAreSortedOnce) {
  // Percentages 2, 1, 2 (a new step after 1), 0: each drawn once, in order.
  ScratchDirectory dir;
  const auto run = dir.run("K\none\n\n\n\n\n\n2\n\n\n\n\n\n1\n\n\n\n\n\n2\n\n\n\n\n\n0\n\n\n\n\n\n-1\n");
  ASSERT_EQ(run.exit_status, 0);
  const Command result = chart(dir, "one.csv -o drawn.svg");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string svg = read_file(dir.path() + "/work/drawn.svg");
  EXPECT_EQ(panel(svg, "asn"), "");
  EXPECT_NE(svg.find(">One-stage plan: n1 = 50, a1 = 0; testing efficiency 100.0%</text>"),
            std::string::npos);
  const auto oc = curves(panel(svg, "oc"));
  const std::vector<double> expected_x = {0.0, 1.0, 2.0};
  for (const char* share : kShares) {
    const auto& points = oc.at(share);
    ASSERT_EQ(points.size(), 3u) << share;
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(points[k].first, expected_x[k], 0.001);
    EXPECT_NEAR(points[1].second, 60.50, 0.005);  // 0.99^50
  }
  EXPECT_FALSE(fs::exists(dir.path() + "/work/one.svg"));
}

// Every refusal: status 1, one line on standard error naming the file (and the
// line), and no chart or temporary file left behind.
TEST(Chart, RefusesBadInputAndLeavesNoFile) {
  const std::string good =
      "  50, = First Stage Sample Size,,,,\r\nMAJOR, Nonconformance Reject Number = 1, at ALL Stages.,,,\r\n"
      "   0, = First Stage MINOR Nonconformance Accept Number,,,,\r\n"
      "   1, = First Stage MINOR Nonconformance Reject Number,,,,\r\n 100.0, = Testing Efficiency %,,,,\r\n"
      "         ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@\r\n"
      "In%TOTAL,00%Major,10%Major,25%Major,50%Major,100%Major\r\n   "
      "0.00,100.00,100.00,100.00,100.00,100.00\r\n"
      "   1.00, 60.50, 60.50, 60.50, 60.50, 60.50\r\n -1, ...End of Input Signal...,,,,";
  const std::string head = good.substr(0, good.find("   0.00,"));
  const struct {
    const char* what;
    std::string arguments;
    std::string file;  // written as in.csv; empty: no file
    std::string message;
  } cases[] = {
      {"missing file", "in.csv", "", "lotvista-chart: in.csv: cannot open: No such file or directory\n"},
      {"a directory", "sub", "", "lotvista-chart: sub: is a directory\n"},
      {"not a results file", "in.csv", "a,b,c\n1,2,3\n",
       "lotvista-chart: in.csv:1: not a LotVista results file (no first stage sample size line)\n"},
      {"damaged head line", "in.csv",
       good.substr(0, good.find("MAJOR,")) + "MAJOR" + good.substr(good.find("MAJOR,") + 6),
       "lotvista-chart: in.csv:2: damaged MAJOR nonconformance line\n"},
      {"wrong field count", "in.csv", head + "   0.00,100.00,100.00\r\n",
       "lotvista-chart: in.csv:8: data row with 3 fields instead of 6\n"},
      {"value out of range", "in.csv", head + "   0.00,100.00,100.00,100.00,100.00,130.00\r\n",
       "lotvista-chart: in.csv:8: data row: yield out of range 0 to 100\n"},
      {"no data rows", "in.csv", head, "lotvista-chart: in.csv:8: no data rows\n"},
      {"unknown option", "--colour in.csv", good, "lotvista-chart: unknown option --colour; see --help\n"},
      {"-o without a name", "in.csv -o", good, "lotvista-chart: option -o needs a file name; see --help\n"},
      {"two inputs", "in.csv other.csv", good,
       "lotvista-chart: more than one results file given; see --help\n"},
      {"output over the input", "in.csv -o in.csv", good,
       "lotvista-chart: in.csv: is the results file itself; choose another output name\n"},
      {"-o with an empty name", "in.csv -o ''", good,
       "lotvista-chart: option -o needs a file name, not an empty one; see --help\n"},
      {"output in a missing directory", "in.csv -o nodir/x.svg", good,
       "lotvista-chart: cannot write nodir/x.svg: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    dir.make_directory("sub");
    if (!c.file.empty()) dir.write_file("in.csv", c.file);
    const Command result = chart(dir, c.arguments);
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_EQ(result.out, "") << c.what;
    EXPECT_EQ(result.err.substr(0, c.message.size()), c.message) << c.what;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.what;
    for (const auto& entry : fs::directory_iterator(dir.path() + "/work")) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "in.csv" || name == "sub") << c.what << " left " << name;
    }
    if (!c.file.empty()) {
      EXPECT_EQ(read_file(dir.path() + "/work/in.csv"), c.file) << c.what;
    }
  }
}

TEST(Chart, HelpVersionAndUsage) {
  ScratchDirectory dir;
  const Command help = chart(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: lotvista-chart RESULTS.csv [-o OUT.svg]\n", 0), 0u);
  const Command version = chart(dir, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "lotvista-chart 1.0.0\n");
  const Command nothing = chart(dir, "");
  EXPECT_EQ(nothing.status, 1);
  EXPECT_EQ(nothing.err.rfind("Usage: lotvista-chart", 0), 0u);
}

TEST(Chart, ExistingChartIsReplacedWhole) {
  ScratchDirectory dir;
  dir.write_file("plan80.in", kExample);
  ASSERT_EQ(dir.run("B\nplan80\n\n").exit_status, 0);
  dir.write_file("plan80.svg", std::string(100000, 'x'));
  ASSERT_EQ(chart(dir, "plan80.csv").status, 0);
  const std::string svg = read_file(dir.path() + "/work/plan80.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace lotvista
