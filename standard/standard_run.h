// The whole run of lotvista-standard for its command line: the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/output_files.h"

namespace lotvista::standard {

// files: where the batch files of -o go.
int run_standard(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, OutputFiles& files);

}  // namespace lotvista::standard
