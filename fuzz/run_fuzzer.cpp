// The whole run in process: the input, up to its first 0xFF byte, is standard
// input; the rest is the batch input file, present as lotvista.in and plan.in.
//
// Invariants: the run ends, without reading standard input past its end, with exit
// status 0, or 1 with its one line on standard error where a batch input file it
// names is missing or UTF-16 text; a results file, when one was created, is well formed: it starts with the
// first plan line, uses CR LF between lines, holds one data row per new step with
// every yield from 0.00 to 100.00, and ends with the end line and no line end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/memory_run.h"
#include "tests/support/results_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lotvista::testing;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\xff');
  const std::string standard_input = bytes.substr(0, split);
  MemoryFileSystem files;
  if (split != std::string::npos) {
    files.files["lotvista.in"] = bytes.substr(split + 1);
    files.files["plan.in"] = bytes.substr(split + 1);
  }
  const MemoryRun run = run_in_memory(standard_input, files);
  const auto fail = [](const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
  };
  const std::string end = run_end_fault(run.exit_status, run.console, run.errors);
  if (!end.empty()) fail(end);
  if (run.standard_input_reads > standard_input.size() + 1) fail("standard input read past its end");
  for (const auto& [name, contents] : run.files) {
    if (name == "lotvista.in" || name == "plan.in") continue;
    const std::string fault = results_file_fault(contents, new_steps_shown(run.console));
    if (!fault.empty()) fail(name + ": " + fault);
  }
  return 0;
}
