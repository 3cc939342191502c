// What a run of lotvista-design is asked to do, from its command line.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "design/plan_search.h"

namespace lotvista::design {

struct DesignRequest {
  enum class Action { design, help, version };
  Action action = Action::design;
  DesignProblem problem;
  std::vector<int> stages = {1, 2, 3};  // ascending, each once
  std::string base;                      // -o: batch files BASE-1.in ...; empty: none
  bool tab_separated = false;            // --tsv
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments after the program's name. Throws UsageError.
DesignRequest parse_design_arguments(const std::vector<std::string>& arguments);

}  // namespace lotvista::design
