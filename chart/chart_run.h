// One run of lotvista-chart: the command line in, the chart file or the table of
// risk points out. Every refusal is one line on err, "lotvista-chart: ...", with
// status 1, and leaves no file behind.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "chart/chart_files.h"

namespace lotvista::chart {

// The arguments after the program's name; returns the exit status.
int run_chart(const std::vector<std::string>& arguments, ChartFiles& files, std::ostream& out, std::ostream& err);

}  // namespace lotvista::chart
