// lotvista-design's command line on arbitrary arguments: the input split at each
// NUL byte.
//
// Invariants: the parse either refuses with a UsageError or gives a requirement
// the search takes without complaint (inside every range, no NaN; the
// least-inspection problem for --least-inspection and --aoql), families from
// 1 to 3 in ascending order, and a base name that the dialog keeps whole (in
// any folder).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "design/design_request.h"
#include "fuzz/fuzz_support.h"
#include "platform/command_line.h"
#include "platform/utf8_text.h"

using lotvista::fuzzing::broken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lotvista::design;
  const std::vector<std::string> arguments = lotvista::fuzzing::arguments_of(data, size);
  DesignRequest request;
  try {
    request = parse_design_arguments(arguments);
  } catch (const lotvista::UsageError&) {
    return 0;
  }
  if (request.action != DesignRequest::Action::design) return 0;
  try {
    if (request.goal == DesignRequest::Goal::least_inspection)
      check_inspection_problem(request.inspection);
    else
      check_design_problem(request.problem);
  } catch (const std::invalid_argument&) {
    broken("a requirement the search refuses");
  }
  if (request.jobs < 0 || request.jobs > 256) broken("a number of threads");
  int last = 0;
  for (int stages : request.stages) {
    if (stages <= last || stages > 3) broken("families");
    last = stages;
  }
  // The dialog keeps 8 characters, a UTF-8 sequence counting as one: BASE-3
  // must fit (BASE without the folder of DIR/BASE, which the name does not hold).
  const std::string name = lotvista::base_without_folder(request.base);
  if (lotvista::character_count(name) > 6 || name.find_first_of(". \t\n\v\f\r") != std::string::npos)
    broken("a base name the dialog would cut");
  return 0;
}
