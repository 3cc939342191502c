// lotvista-design and lotvista-standard run for the page: the same command line,
// table, messages and exit status, the batch files of -o kept in memory.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/output_files.h"

namespace lotvista::web {

struct CompanionRun {
  int status = 0;
  std::string out;
  std::string err;
  NamedFiles files;  // the batch files written, in the order written
};

// progress: receives the design's progress line each time it changes (text that
// begins with a carriage return), or is empty for none.
CompanionRun run_design_on(const std::vector<std::string>& arguments,
                           const std::function<void(const std::string&)>& progress);
CompanionRun run_standard_on(const std::vector<std::string>& arguments);

}  // namespace lotvista::web
