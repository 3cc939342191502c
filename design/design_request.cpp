#include "design/design_request.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/command_line.h"

namespace lotvista::design {
namespace {

enum class Bounds { open, closed };

double percentage(const std::string& option, const std::string& text, double low, double high, Bounds bounds) {
  const std::optional<double> value = number_of(text);
  if (!value) throw UsageError("option " + option + " needs a number, not '" + text + "'");
  const bool inside = bounds == Bounds::open ? *value > low && *value < high : *value >= low && *value <= high;
  if (!inside) {
    const auto n = [](double x) {
      std::string s = std::to_string(x);
      s.erase(s.find_last_not_of('0') + 1);
      if (s.back() == '.') s.pop_back();
      return s;
    };
    const std::string range = bounds == Bounds::open ? "strictly between " + n(low) + " and " + n(high)
                                                     : "from " + n(low) + " to " + n(high);
    throw UsageError("option " + option + ": " + text + " is not a percentage " + range);
  }
  return *value;
}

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

// The dialog cuts a base name at its first "." or blank within 8 characters and
// after 8 characters: BASE-3 must come through whole, as the batch file's name
// and as its results file's.
void check_base(const std::string& base) {
  if (base.empty()) throw UsageError("option -o needs a base name, not an empty one");
  if (base.find_first_of(". \t\n\v\f\r") != std::string::npos)
    throw UsageError("option -o: '" + base + "' holds a '.' or a blank, where lotvista cuts a file name");
  if (base.size() + 2 > 8)
    throw UsageError("option -o: '" + base + "' is longer than 6 characters; lotvista keeps 8 of '" + base +
                     "-1'");
}

}  // namespace

DesignRequest parse_design_arguments(const std::vector<std::string>& arguments) {
  DesignRequest request;
  bool aql = false, ltpd = false;
  DesignProblem& p = request.problem;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Argument argument = split_argument(arguments[i]);
    const std::string& option = argument.option;
    const std::optional<std::string>& attached = argument.attached;
    const auto value = [&]() -> std::string {
      if (attached) return *attached;
      if (i + 1 == arguments.size()) throw UsageError("option " + option + " needs a value");
      return arguments[++i];
    };
    const auto flag = [&] {
      if (attached) throw UsageError("option " + option + " takes no value");
    };
    if (option == "--help" || option == "-h") {
      request.action = DesignRequest::Action::help;
      return request;
    }
    if (option == "--version") {
      request.action = DesignRequest::Action::version;
      return request;
    }
    if (option == "--aql") {
      p.aql = percentage(option, value(), 0, 100, Bounds::open);
      aql = true;
    } else if (option == "--ltpd") {
      p.ltpd = percentage(option, value(), 0, 100, Bounds::open);
      ltpd = true;
    } else if (option == "--alpha") {
      p.alpha = percentage(option, value(), 0, 100, Bounds::open);
    } else if (option == "--beta") {
      p.beta = percentage(option, value(), 0, 100, Bounds::open);
    } else if (option == "--major") {
      p.major = percentage(option, value(), 0, 100, Bounds::closed);
    } else if (option == "--efficiency") {
      p.efficiency = percentage(option, value(), 10, 100, Bounds::closed);
    } else if (option == "--stages") {
      request.stages = stage_list(value());
    } else if (option == "--equal-stages") {
      flag();
      p.equal_stages = true;
    } else if (option == "--tsv") {
      flag();
      request.tab_separated = true;
    } else if (option == "-o") {
      if (i + 1 == arguments.size()) throw UsageError("option -o needs a base name");
      request.base = arguments[++i];
      check_base(request.base);
    } else if (option.size() > 1 && option[0] == '-') {
      throw UsageError("unknown option " + option);
    } else {
      throw UsageError("unexpected argument '" + option + "'");
    }
  }
  if (!aql) throw UsageError("the AQL is missing: give --aql PCT");
  if (!ltpd) throw UsageError("the LTPD is missing: give --ltpd PCT");
  if (p.aql >= p.ltpd) throw UsageError("the AQL must be below the LTPD");
  return request;
}

}  // namespace lotvista::design
