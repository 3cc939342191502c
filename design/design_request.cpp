#include "design/design_request.h"

#include <algorithm>
#include <cmath>
#include <optional>



namespace lotvista::design {
namespace {

std::vector<int> stage_list(const std::string& text) {
  std::vector<int> stages;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item != "1" && item != "2" && item != "3")
      throw UsageError("option --stages: '" + item + "' is not a number of stages (1, 2 or 3)");
    stages.push_back(item[0] - '0');
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::sort(stages.begin(), stages.end());
  stages.erase(std::unique(stages.begin(), stages.end()), stages.end());
  return stages;
}

}  // namespace

DesignRequest parse_design_arguments(const std::vector<std::string>& arguments) {
  DesignRequest request;
  bool aql = false, ltpd = false;
  DesignProblem& p = request.problem;
  const auto percentage = [](const char* option, double& field, double low, double high, Range range, bool* given) {
    return Option{option, true, [=, &field](const std::string& value) {
                    field = percentage_option(option, value, low, high, range);
                    if (given) *given = true;
                  }};
  };
  const std::vector<Option> options = {
      percentage("--aql", p.aql, 0, 100, Range::open, &aql),
      percentage("--ltpd", p.ltpd, 0, 100, Range::open, &ltpd),
      percentage("--alpha", p.alpha, 0, 100, Range::open, nullptr),
      percentage("--beta", p.beta, 0, 100, Range::open, nullptr),
      percentage("--major", p.major, 0, 100, Range::closed, nullptr),
      percentage("--efficiency", p.efficiency, 10, 100, Range::closed, nullptr),
      {"--stages", true, [&](const std::string& value) { request.stages = stage_list(value); }},
      {"--equal-stages", false, [&](const std::string&) { p.equal_stages = true; }},
      {"--tsv", false, [&](const std::string&) { request.tab_separated = true; }},
      {"-o", true,
       [&](const std::string& value) {
         check_batch_base(value, "-1");
         request.base = value;
       }},
  };
  const Request asked = parse_command_line(arguments, options);
  if (asked == Request::help) request.action = DesignRequest::Action::help;
  if (asked == Request::version) request.action = DesignRequest::Action::version;
  if (asked != Request::run) return request;
  if (!aql) throw UsageError("the AQL is missing: give --aql PCT");
  if (!ltpd) throw UsageError("the LTPD is missing: give --ltpd PCT");
  if (p.aql >= p.ltpd) throw UsageError("the AQL must be below the LTPD");
  return request;
}

}  // namespace lotvista::design
