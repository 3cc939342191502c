#include "platform/whole_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/file_names.h"

namespace lotvista {

bool write_whole_files(const std::vector<std::pair<std::string, std::string>>& files, std::string& error) {
  namespace fs = std::filesystem;
  std::random_device random;
  std::vector<std::string> temporaries;
  const auto remove_temporaries = [&] {
    std::error_code ignored;
    for (const std::string& t : temporaries) fs::remove(file_path(t), ignored);
  };
  for (const auto& [name, text] : files) {
    const std::string temporary = name + ".tmp" + std::to_string(random() % 1000000);
    std::ofstream out(file_path(temporary), std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + name + ": " + std::strerror(errno);
      remove_temporaries();
      return false;
    }
    temporaries.push_back(temporary);
    out << text;
    out.close();
    if (!out) {
      error = "cannot write " + name;
      remove_temporaries();
      return false;
    }
  }
  for (std::size_t k = 0; k < files.size(); ++k) {
    std::error_code code;
    fs::rename(file_path(temporaries[k]), file_path(files[k].first), code);
    if (code) {
      error = "cannot write " + files[k].first + ": " + code.message();
      remove_temporaries();
      return false;
    }
  }
  return true;
}

}  // namespace lotvista
