/*
 * Turns the chart program's arguments into one ChartRequest. A table of options holds handlers
 * that check a single value and store it; rules that join several options run after parsing, so
 * they do not depend on the order typed. Bad input found here is thrown as a UsageError worded for
 * the user. The later checks read the action that earlier ones have settled, and some dereference
 * the lot that earlier ones have proved present, so their sequence matters.
 */
#include "chart/chart_request.h"

#include "chart/at_rows.h"
#include "chart/typed_plan.h"

namespace lotvista::chart {
namespace {

// "0.5,1,2.5": the items between commas, none empty, at most MAX_AT_QUALITIES.
std::vector<std::string> listed(const std::string& option, const std::string& value, const char* example) {
  // Each pass takes the text up to the next comma, or the rest when there is none. "0.5,1,2.5"
  // gives three items, while an empty value, "1,,2" and "1," each leave an empty item and are
  // refused.
  std::vector<std::string> items;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = value.find(',', from);
    items.push_back(value.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (items.back().empty())
      throw UsageError("option " + option + " needs values separated by commas, as " + example);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // The limit itself is allowed: 1,000 items pass and 1,001 do not.
  if (items.size() > MAX_AT_QUALITIES)
    throw UsageError("option " + option + " takes at most " + std::to_string(MAX_AT_QUALITIES) + " values, not " +
                     std::to_string(items.size()));
  return items;
}

}  // namespace

ChartRequest parse_chart_arguments(const std::vector<std::string>& arguments) {
  ChartRequest request;
  analysis::Requirements& r = request.requirements;
  // Kept apart from the request until parsing ends: if --curves set the action at once, it and
  // --tsv would overwrite each other and the clash could not be seen. output_given records that -o
  // was typed, which the checks below ask for.
  bool output_given = false, curves = false;
  // The field is captured by reference so that the value lands in the request; the option name is
  // copied because the handler outlives this call.
  const auto risk = [](const std::string& option, double& field) {
    return Option{option, true, [&field, option](const std::string& value) {
                    field = percentage_option(option, value, 0, 100, Range::open);
                  }};
  };
  // Like risk, but for a field that stays empty when the option is not given, which the comparison
  // of AQL and LTPD relies on.
  const auto requirement = [](const std::string& option, std::optional<double>& field) {
    return Option{option, true, [&field, option](const std::string& value) {
                    field = percentage_option(option, value, 0, 100, Range::open);
                  }};
  };
  const auto table = [&](const std::string&) { request.action = ChartRequest::Action::points; };
  // Takes the name so that messages quote the spelling the user typed; both spellings set the same
  // field.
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
      {"--at", true,
       [&](const std::string& value) {
         // Emptied first, so the list holds the items of this value alone.
         request.at.clear();
         for (const std::string& item : listed("--at", value, "--at 0.5,1,2.5"))
           request.at.push_back(percentage_option("--at", item, 0, 100, Range::closed));
       }},
      {"--at-count", true,
       [&](const std::string& value) {
         // Counts start at 0, as a lot without nonconforming units is a valid point. The upper
         // limit here is the general one; the lot's own size is compared after parsing, since
         // --lot may come later.
         request.at_count.clear();
         for (const std::string& item : listed("--at-count", value, "--at-count 1,2,4"))
           request.at_count.push_back(lot_size_option("--at-count", item, 0, analysis::MAX_LOT, analysis::MAX_LOT_TEXT));
       }},
      {"--figure", true,
       [&](const std::string& value) {
         // The match is exact and in lower case. An empty value is refused too, which leaves an
         // empty figure free to mean that none was asked for.
         if (value != "oc" && value != "asn" && value != "aoq" && value != "ati")
           throw UsageError("option --figure: " + value + " is not a figure; give oc, asn, aoq or ati");
         request.figure = value;
       }},
      width_option(request.width),
      {"--plan", true,
       [&](const std::string& value) {
         // The parsed counts and the text as typed are both kept; the checks below test
         // request.plan to tell whether a plan was given.
         request.plan_counts = typed_counts(value);
         request.plan = value;
       }},
      {"--efficiency", true,
       [&](const std::string& value) {
         // Only that the value is a number is checked here, not its range.
         request.efficiency = number_of(value);
         if (!request.efficiency) throw UsageError("option --efficiency needs a number, not '" + value + "'");
       }},
      {"--curves", false, [&](const std::string&) { curves = true; }},
      risk("--alpha", r.alpha),
      risk("--beta", r.beta),
      requirement("--aql", r.aql),
      requirement("--ltpd", r.ltpd),
  };
  const Request asked =
      parse_command_line(arguments, options, [&](const std::string& file) { request.files.push_back(file); });
  // Help and version return before the joint rules, so asking for help without a results file is
  // not refused.
  if (asked == Request::help) request.action = ChartRequest::Action::help;
  if (asked == Request::version) request.action = ChartRequest::Action::version;
  if (asked != Request::run) return request;
  if (curves && request.action == ChartRequest::Action::points)
    throw UsageError("--tsv and --curves print two different tables: give one");
  if (curves) request.action = ChartRequest::Action::curves;
  if (request.plan && !request.files.empty())
    throw UsageError("--plan charts a typed plan in place of a results file: give no results file");
  if (request.efficiency && !request.plan)
    throw UsageError("--efficiency is the typed plan's: a results file holds its own; give --plan too");
  if (request.action == ChartRequest::Action::curves && output_given)
    throw UsageError("--curves prints the curves instead of writing a chart: give no -o");
  // With the earlier refusal of a plan together with files, this leaves either a typed plan or at
  // least one file.
  if (request.files.empty() && !request.plan) throw UsageError("no results file given");
  if (request.finite && !request.lot)
    throw UsageError("--finite draws an isolated lot of --lot N units beside the process: give --lot too");
  if (request.curtail && request.finite && request.at.empty() && request.at_count.empty())
    throw UsageError("--curtail gives the isolated lot's curtailed figures in --at's rows only: give --at or "
                     "--at-count, or leave out --finite");
  if (request.average && !request.lot)
    throw UsageError("--average marks the ATI at the process average on the lots' panels: give --lot too");
  if (request.width && request.figure.empty())
    throw UsageError("--width is the width of a figure drawn alone: give --figure too");
  if ((request.figure == "aoq" || request.figure == "ati") && !request.lot)
    throw UsageError("the " + request.figure + " figure is of lots under rectifying inspection: give --lot too");
  if (!request.at_count.empty() && !request.finite)
    throw UsageError("--at-count counts the nonconforming units of an isolated lot: give --lot N --finite too");
  // The lot can be read here: counts require --finite, and --finite requires --lot, both checked
  // above. A count equal to the lot passes, as 1,000 of 1,000 is 100 %.
  for (const long long count : request.at_count)
    if (count > *request.lot)
      throw UsageError("option --at-count: " + std::to_string(count) + " nonconforming units are more than a lot of " +
                       std::to_string(*request.lot) + " holds");
  // This replaces the points action when --tsv was also given, so the --tsv checks further down no
  // longer apply. That is why -o and --figure are refused here separately.
  if (!request.at.empty() || !request.at_count.empty()) {
    // The rows are tab-separated: --tsv with them asks for nothing else.
    if (request.action == ChartRequest::Action::curves)
      throw UsageError("--at prints its own rows in place of the --curves table: give one of them");
    if (output_given) throw UsageError("--at prints rows instead of writing a chart: give no -o");
    if (!request.figure.empty()) throw UsageError("--at prints rows instead of drawing a figure: give no --figure");
    request.action = ChartRequest::Action::at;
  }
  // Compared only when both are given; equal values are refused as well.
  if (r.aql && r.ltpd && *r.aql >= *r.ltpd) throw UsageError("the AQL must be below the LTPD");
  if (request.files.size() > MAX_FILES)
    throw UsageError("at most " + std::to_string(MAX_FILES) + " results files side by side, not " +
                     std::to_string(request.files.size()));
  if (request.action == ChartRequest::Action::points && output_given)
    throw UsageError("--tsv prints the table instead of writing a chart: give no -o");
  if (request.action == ChartRequest::Action::points && !request.figure.empty())
    throw UsageError("--tsv prints the table instead of drawing a figure: give no --figure");
  if (request.action == ChartRequest::Action::curves && !request.figure.empty())
    throw UsageError("--curves prints the curves instead of drawing a figure: give no --figure");
  // Only drawing needs a file name. One results file may go without -o, but several files, or a
  // typed plan, may not.
  if (request.action == ChartRequest::Action::draw && request.files.size() > 1 && !output_given)
    throw UsageError("-o OUT.svg is required with more than one results file");
  if (request.plan && request.action == ChartRequest::Action::draw && !output_given)
    throw UsageError("-o OUT.svg is required with --plan");
  return request;
}

}  // namespace lotvista::chart
