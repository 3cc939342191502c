// Where lotvista-chart reads its results files and writes its chart: the disk for
// the program (disk_chart_files.h), memory for the page.
#pragma once

#include <istream>
#include <memory>
#include <string>

namespace lotvista::chart {

class ChartFiles {
 public:
  virtual ~ChartFiles() = default;
  // The results file to read, or null with the reason after the name ("is a
  // directory", "cannot open: No such file or directory").
  virtual std::unique_ptr<std::istream> open(const std::string& name, std::string& why) = 0;
  // Whether output exists and is the file name.
  virtual bool same_file(const std::string& name, const std::string& output) = 0;
  // Writes the chart whole, or leaves what stood there; false with the reason.
  virtual bool write(const std::string& output, const std::string& text, std::string& error) = 0;
};

}  // namespace lotvista::chart
