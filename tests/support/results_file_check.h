// What every run must leave behind, whatever its input: a well-formed results file
// with one data row per new step. Used by the truncation and fault tests and by the
// whole-run fuzzer.
#pragma once

#include <cstddef>
#include <string>

namespace lotvista::testing {

// The number of new steps a run's console shows: the last step number prompted for,
// plus the step that ended the run at the step limit.
std::size_t new_steps_shown(const std::string& console);

// Empty when the file is well formed and holds exactly new_steps data rows;
// otherwise what is wrong with it.
std::string results_file_fault(const std::string& file, std::size_t new_steps);

// Empty when a run whose results file was written ended as its console says:
// with status 0 and nothing on standard error, or, where the console says that
// the batch input file could not be read, with status 1 and the one line that
// says the answers came from standard input; otherwise what is wrong.
std::string run_end_fault(int exit_status, const std::string& console, const std::string& errors);

}  // namespace lotvista::testing
