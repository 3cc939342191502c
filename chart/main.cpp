// lotvista-chart: draws the exact OC curves, the risk points and the average
// sample number of the plans in LotVista results files as one SVG file, or lists
// the risk points.
#include <iostream>
#include <string>
#include <vector>

#include "chart/chart_run.h"
#include "chart/disk_chart_files.h"
#include "platform/file_names.h"

int main(int argc, char** argv) {
  const lotvista::Utf8Console console;  // names beyond ASCII show as they are on Windows too
  const std::vector<std::string> arguments = lotvista::utf8_arguments(argc, argv);
  lotvista::chart::DiskChartFiles files;
  return lotvista::chart::run_chart(arguments, files, std::cout, std::cerr);
}
