// lotvista-standard's command line on arbitrary arguments: the input split at
// each NUL byte.
//
// Invariants: the parse either refuses with a UsageError, asks for the help or
// the version, or gives a request the tables can answer: a lot of 2 units or
// more with a code letter, an AQL that is one of the standard's columns, a plan
// for every severity and sampling asked for, risks and shares in their ranges,
// a base name that the dialog keeps whole with its suffix (in any folder), and
// a width in range only with a drawing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/command_line.h"
#include "platform/utf8_text.h"
#include "standard/standard_request.h"
#include "tables/standard_plans.h"

using lotvista::fuzzing::broken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lotvista;
  const std::vector<std::string> arguments = fuzzing::arguments_of(data, size);
  standard::StandardRequest request;
  try {
    request = standard::parse_standard_arguments(arguments);
  } catch (const UsageError&) {
    return 0;
  }
  if (request.action != standard::StandardRequest::Action::look_up) return 0;
  if (request.lot < 2) broken("lot");
  const std::string letter = tables::code_letter(request.lot, request.level);
  if (letter.empty()) broken("no code letter");
  bool column = false;
  for (const std::string& c : tables::aql_columns()) column = column || c == request.aql;
  if (!column) broken("AQL column");
  for (tables::Severity severity : request.severities) {
    if (!tables::single_plan(severity, letter, request.aql) ||
        !tables::double_plan(severity, letter, request.aql))
      broken("a plan the tables lack");
  }
  if (!(request.alpha > 0 && request.alpha < 100 && request.beta > 0 && request.beta < 100)) broken("risk");
  if (!(request.major >= 0 && request.major <= 100 && request.efficiency >= 10 && request.efficiency <= 100))
    broken("share or efficiency");
  if (request.width &&
      (request.chart.empty() || *request.width < MIN_FIGURE_WIDTH || *request.width > MAX_FIGURE_WIDTH))
    broken("--width");
  // BASE without the folder of DIR/BASE, which the name does not hold.
  const std::string name = base_without_folder(request.base);
  if (character_count(name) > 5 || name.find_first_of(". \t\n\v\f\r") != std::string::npos)
    broken("a base name the dialog would cut");
  return 0;
}
