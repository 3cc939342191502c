/*
 * Implements the chart's file access on the real file system, passing each name through file_path
 * first and reporting failures as text.
 */
#include "chart/disk_chart_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/file_names.h"
#include "platform/whole_files.h"

namespace lotvista::chart {

namespace fs = std::filesystem;

std::unique_ptr<std::istream> DiskChartFiles::open(const std::string& name, std::string& why) {
  std::error_code code;
  // Tested first because some systems let a directory be opened as a stream and fail only on
  // reading.
  if (fs::is_directory(file_path(name), code)) {
    why = "is a directory";
    return nullptr;
  }
  auto in = std::make_unique<std::ifstream>(file_path(name), std::ios::binary);
  if (!*in) {
    why = std::string("cannot open: ") + std::strerror(errno);
    return nullptr;
  }
  return in;
}

bool DiskChartFiles::same_file(const std::string& name, const std::string& output) {
  std::error_code code;
  // An output not yet there cannot be the input, and a failed comparison counts as different.
  return fs::exists(file_path(output), code) && fs::equivalent(file_path(name), file_path(output), code);
}

bool DiskChartFiles::write(const std::string& output, const std::string& text, std::string& error) {
  return write_whole_files({{output, text}}, error);
}

}  // namespace lotvista::chart
