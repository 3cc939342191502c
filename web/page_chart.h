// lotvista-chart run on files the page holds: the same command line, the same
// messages and exit status, the chart kept in memory instead of written.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lotvista::web {

struct ChartRun {
  int status = 0;
  std::string out;        // standard output: the table of --points
  std::string err;        // standard error: refusals, warnings and "wrote"
  std::string output;     // the chart's name, when one was written
  std::string chart;      // and its SVG
};

// files: each results file's name and bytes, read where they stand; a name not
// among them cannot be opened.
ChartRun run_chart_on(const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string_view>& files);

}  // namespace lotvista::web
