// The whole run of lotvista-standard for its command line: the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lotvista::standard {

int run_standard(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace lotvista::standard
