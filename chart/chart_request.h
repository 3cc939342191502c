// What a run of lotvista-chart is asked to do, from its command line.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/risk_points.h"

namespace lotvista::chart {

constexpr std::size_t MAX_FILES = 8;

struct ChartRequest {
  enum class Action { draw, points, help, version };
  Action action = Action::draw;
  std::vector<std::string> files;     // one results file, or two to eight side by side
  std::string output;                 // the SVG; empty: the one file's name with .svg
  std::optional<int> share;           // index into MAJOR_SHARES; side by side: 0 unless given
  analysis::Requirements requirements;  // --aql, --ltpd, --alpha, --beta
  std::optional<double> max;          // --max: the top of the percentage axis
};

// A command line that cannot be followed; the message says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments after the program's name. Throws UsageError.
ChartRequest parse_chart_arguments(const std::vector<std::string>& arguments);

// The share index of a percentage major (0, 10, 25, 50 or 100); nothing for others.
std::optional<int> share_of_percent(double percent);

}  // namespace lotvista::chart
