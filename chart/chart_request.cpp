#include "chart/chart_request.h"

#include <cmath>

#include "platform/command_line.h"
#include "records.h"

namespace lotvista::chart {
namespace {

// A percentage strictly between low and high (high itself allowed when closed).
double percentage(const std::string& option, const std::string& text, double low, double high, bool closed) {
  const std::optional<double> value = number_of(text);
  if (!value) throw UsageError("option " + option + " needs a number, not '" + text + "'; see --help");
  if (*value <= low || *value > high || (!closed && *value == high)) {
    const std::string range = closed ? "above 0 and at most 100" : "between 0 and 100, exclusive";
    throw UsageError("option " + option + ": " + text + " is not a percentage " + range + "; see --help");
  }
  return *value;
}

}  // namespace

std::optional<int> share_of_percent(double percent) {
  for (int share = 0; share < SHARE_COUNT; ++share)
    if (percent == MAJOR_SHARES[share] * 100) return share;
  return std::nullopt;
}

ChartRequest parse_chart_arguments(const std::vector<std::string>& arguments) {
  ChartRequest request;
  bool output_given = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Argument argument = split_argument(arguments[i]);
    const std::string& option = argument.option;
    const std::optional<std::string>& attached = argument.attached;
    const auto value = [&]() -> std::string {
      if (attached) return *attached;
      if (i + 1 == arguments.size()) throw UsageError("option " + option + " needs a value; see --help");
      return arguments[++i];
    };
    if (option == "--help" || option == "-h") {
      request.action = ChartRequest::Action::help;
      return request;
    }
    if (option == "--version") {
      request.action = ChartRequest::Action::version;
      return request;
    }
    if (option == "-o") {
      if (i + 1 == arguments.size()) throw UsageError("option -o needs a file name; see --help");
      request.output = arguments[++i];
      if (request.output.empty()) throw UsageError("option -o needs a file name, not an empty one; see --help");
      output_given = true;
    } else if (option == "--points") {
      if (attached) throw UsageError("option --points takes no value; see --help");
      request.action = ChartRequest::Action::points;
    } else if (option == "--share") {
      const std::string text = value();
      const std::optional<double> percent = number_of(text);
      const std::optional<int> share = percent ? share_of_percent(*percent) : std::nullopt;
      if (!share) throw UsageError("option --share: '" + text + "' is not one of 0, 10, 25, 50 and 100; see --help");
      request.share = share;
    } else if (option == "--alpha") {
      request.requirements.alpha = percentage(option, value(), 0, 100, false);
    } else if (option == "--beta") {
      request.requirements.beta = percentage(option, value(), 0, 100, false);
    } else if (option == "--aql") {
      request.requirements.aql = percentage(option, value(), 0, 100, false);
    } else if (option == "--ltpd") {
      request.requirements.ltpd = percentage(option, value(), 0, 100, false);
    } else if (option == "--max") {
      request.max = percentage(option, value(), 0, 100, true);
    } else if (option.size() > 1 && option[0] == '-') {
      throw UsageError("unknown option " + option + "; see --help");
    } else {
      request.files.push_back(arguments[i]);
    }
  }
  const analysis::Requirements& r = request.requirements;
  if (r.aql && r.ltpd && *r.aql >= *r.ltpd)
    throw UsageError("the AQL must be below the LTPD; see --help");
  if (request.files.size() > MAX_FILES)
    throw UsageError("at most " + std::to_string(MAX_FILES) + " results files side by side, not " +
                     std::to_string(request.files.size()) + "; see --help");
  if (request.action == ChartRequest::Action::points && output_given)
    throw UsageError("--points prints the table instead of writing a chart: give no -o; see --help");
  if (request.action == ChartRequest::Action::draw && request.files.size() > 1 && !output_given)
    throw UsageError("-o OUT.svg is required with more than one results file; see --help");
  return request;
}

}  // namespace lotvista::chart
