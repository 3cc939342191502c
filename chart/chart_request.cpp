#include "chart/chart_request.h"

namespace lotvista::chart {

ChartRequest parse_chart_arguments(const std::vector<std::string>& arguments) {
  ChartRequest request;
  analysis::Requirements& r = request.requirements;
  bool output_given = false;
  const auto risk = [](const std::string& option, double& field) {
    return Option{option, true, [&field, option](const std::string& value) {
                    field = percentage_option(option, value, 0, 100, Range::open);
                  }};
  };
  const auto requirement = [](const std::string& option, std::optional<double>& field) {
    return Option{option, true, [&field, option](const std::string& value) {
                    field = percentage_option(option, value, 0, 100, Range::open);
                  }};
  };
  const auto table = [&](const std::string&) { request.action = ChartRequest::Action::points; };
  const auto share = [&request](const std::string& option) {
    return Option{option, true, [&request, option](const std::string& value) {
                    request.share = percentage_option(option, value, 0, 100, Range::closed);
                  }};
  };
  const std::vector<Option> options = {
      {"-o", true,
       [&](const std::string& value) {
         if (value.empty()) throw UsageError("option -o needs a file name, not an empty one");
         check_output_name(value);
         request.output = value;
         output_given = true;
       }},
      // --points and --share are the older names of --tsv and --major.
      {"--tsv", false, table},
      {"--points", false, table},
      share("--major"),
      share("--share"),
      {"--max", true,
       [&](const std::string& value) { request.max = percentage_option("--max", value, 0, 100, Range::upper_only); }},
      {"--lot", true,
       [&](const std::string& value) {
         request.lot = static_cast<int>(lot_size_option("--lot", value, 2, analysis::MAX_LOT, analysis::MAX_LOT_TEXT));
       }},
      {"--average", true,
       [&](const std::string& value) {
         request.average = percentage_option("--average", value, 0, 100, Range::open);
       }},
      {"--finite", false, [&](const std::string&) { request.finite = true; }},
      {"--curtail", true,
       [&](const std::string& value) {
         request.curtail = analysis::curtailment_named(value);
         if (!request.curtail)
           throw UsageError("option --curtail: '" + value + "' is not one of " + analysis::curtailment_names());
       }},
      risk("--alpha", r.alpha),
      risk("--beta", r.beta),
      requirement("--aql", r.aql),
      requirement("--ltpd", r.ltpd),
  };
  const Request asked =
      parse_command_line(arguments, options, [&](const std::string& file) { request.files.push_back(file); });
  if (asked == Request::help) request.action = ChartRequest::Action::help;
  if (asked == Request::version) request.action = ChartRequest::Action::version;
  if (asked != Request::run) return request;
  if (request.files.empty()) throw UsageError("no results file given");
  if (request.finite && !request.lot)
    throw UsageError("--finite draws an isolated lot of --lot N units beside the process: give --lot too");
  if (request.curtail && request.finite)
    throw UsageError("--curtail curtails the process's inspection, not the isolated lot's: give --finite or --curtail");
  if (request.average && !request.lot)
    throw UsageError("--average marks the ATI at the process average on the lots' panels: give --lot too");
  if (r.aql && r.ltpd && *r.aql >= *r.ltpd) throw UsageError("the AQL must be below the LTPD");
  if (request.files.size() > MAX_FILES)
    throw UsageError("at most " + std::to_string(MAX_FILES) + " results files side by side, not " +
                     std::to_string(request.files.size()));
  if (request.action == ChartRequest::Action::points && output_given)
    throw UsageError("--tsv prints the table instead of writing a chart: give no -o");
  if (request.action == ChartRequest::Action::draw && request.files.size() > 1 && !output_given)
    throw UsageError("-o OUT.svg is required with more than one results file");
  return request;
}

}  // namespace lotvista::chart
