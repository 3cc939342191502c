/*
 * Runs the dialog on string-backed streams and gathers its results.
 */
#include "tests/support/memory_run.h"

#include <utility>

#include "dialog/run.h"

namespace lotvista::testing {

MemoryRun run_in_memory(const std::string& standard_input, MemoryFileSystem file_system) {
  StringSource input(standard_input);
  StringSink console;
  StringSink errors;
  MemoryRun run;
  run.exit_status = run_lotvista({input, console, file_system, &errors});
  run.console = console.text();
  run.errors = errors.text();
  // The file system was passed by value, so moving its map out leaves the caller's copy intact.
  run.files = std::move(file_system.files);
  run.standard_input_reads = input.reads();
  return run;
}

}  // namespace lotvista::testing
