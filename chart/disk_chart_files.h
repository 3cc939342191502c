// The chart's files on disk: names are UTF-8, the chart is written whole or not
// at all (platform/whole_files.h).
#pragma once

#include "chart/chart_files.h"

namespace lotvista::chart {

class DiskChartFiles : public ChartFiles {
 public:
  std::unique_ptr<std::istream> open(const std::string& name, std::string& why) override;
  bool same_file(const std::string& name, const std::string& output) override;
  bool write(const std::string& output, const std::string& text, std::string& error) override;
};

}  // namespace lotvista::chart
