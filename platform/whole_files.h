// Writing files so that a failure leaves none of them half written: every file
// goes to a temporary name beside its own first, and only when all are complete
// are they renamed into place. Names are UTF-8 (file_names.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lotvista {

// (name, contents) pairs. On failure, error names the file the caller asked for
// and what went wrong, and no temporary file is left.
bool write_whole_files(const std::vector<std::pair<std::string, std::string>>& files, std::string& error);

}  // namespace lotvista
