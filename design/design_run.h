// One run of lotvista-design: the command line in, the table of designed plans
// and, with -o, their batch files out.
//
// Exit status: 0 when at least one family has a plan, 1 when none has, 2 when the
// command line is refused (before any search) or a batch file cannot be written.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/output_files.h"

namespace lotvista::design {

// progress: where to show how far the search is, as a line that each report
// writes over (standard error when it is a terminal), or null: then each family
// that takes more than a second says so in one line on err at the end; files:
// where the batch files of -o go.
int run_design(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               std::ostream* progress, OutputFiles& files);

}  // namespace lotvista::design
