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

}  // namespace lotvista::testing
