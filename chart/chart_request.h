// What a run of lotvista-chart is asked to do, from its command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/curtailed_inspection.h"
#include "analysis/rectifying_inspection.h"
#include "analysis/risk_points.h"
#include "platform/command_line.h"

namespace lotvista::chart {

constexpr std::size_t MAX_FILES = 8;

struct ChartRequest {
  enum class Action { draw, points, at, curves, help, version };
  Action action = Action::draw;
  std::vector<std::string> files;       // one results file, or two to eight side by side
  std::string output;                   // the SVG; empty: the one file's name with .svg
  std::optional<double> share;          // --share: percent of the nonconforming units major, 0 to 100
  analysis::Requirements requirements;  // --aql, --ltpd, --alpha, --beta
  std::optional<double> max;            // --max: the top of the percentage axis
  std::optional<int> lot;               // --lot: units per lot, for the AOQ and ATI panels
  std::optional<double> average;        // --average: the process average, percent, marked on them
  bool finite = false;                  // --finite: the isolated lot of `lot` units beside the process
  std::optional<analysis::Curtailment> curtail;  // --curtail: curtailed inspection beside the full one
  std::vector<double> at;               // --at: percentages whose figures are printed as rows
  std::vector<long long> at_count;      // --at-count: counts of nonconforming units of the lot, likewise
  std::string figure;                   // --figure: "oc", "asn", "aoq" or "ati" drawn alone; empty: the chart
  std::optional<int> width;             // --width: that figure's width, in units of the chart's text
  // --plan and --efficiency: a typed plan in place of the results files.
  std::optional<std::string> plan;
  std::vector<Count> plan_counts;
  std::optional<double> efficiency;
};

// The arguments after the program's name. Throws UsageError.
ChartRequest parse_chart_arguments(const std::vector<std::string>& arguments);

}  // namespace lotvista::chart
