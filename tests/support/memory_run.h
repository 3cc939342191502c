// One whole run in this process, on the in-memory platform.
#pragma once

#include <map>
#include <string>

#include "tests/support/memory_platform.h"

namespace lotvista::testing {

struct MemoryRun {
  int exit_status = -1;
  std::string console;
  std::string errors;                        // standard error
  std::map<std::string, std::string> files;  // every file after the run, inputs included
  std::size_t standard_input_reads = 0;      // byte reads of standard input
};

// file_system holds the input files and any failures to stage.
MemoryRun run_in_memory(const std::string& standard_input, MemoryFileSystem file_system = {});

}  // namespace lotvista::testing
