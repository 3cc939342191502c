// Where a program's output files go: on disk, written whole and together
// (whole_files.h); in memory for the page.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lotvista {

using NamedFiles = std::vector<std::pair<std::string, std::string>>;  // name, contents

class OutputFiles {
 public:
  virtual ~OutputFiles() = default;
  // Writes every file whole and removes the files in removals that exist, all or
  // nothing; removed, when given, receives the removals that existed. False with
  // the reason in error.
  virtual bool write(const NamedFiles& files, std::string& error, const std::vector<std::string>& removals = {},
                     std::vector<std::string>* removed = nullptr) = 0;
};

}  // namespace lotvista
