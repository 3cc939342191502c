/*
 * Turns the command line's arguments into one StandardRequest, or throws UsageError with the text
 * for the user. A table pairs each option with a handler that writes its value into the request,
 * and parse_command_line works from that table. Checks that concern a single value sit in its
 * handler; those that compare options wait until parsing is over, so they do not depend on the
 * order in which the options were typed. The list helpers make a comma-separated text into an
 * ordered list without repeats.
 */
#include "standard/standard_request.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "analysis/rectifying_inspection.h"

namespace lotvista::standard {
namespace {

// A level as people write it: in either case, the special levels also with the
// standard's own hyphen (S-3).
std::string level_name(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for a negative char, which a
  // non-ASCII byte can be.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The hyphen goes only from a three-character text: "s-3" becomes "S3", while "S-10" keeps its
  // hyphen and is left for level_of to judge.
  if (text.size() == 3 && text[0] == 'S' && text[1] == '-') text.erase(1, 1);
  return text;
}

// A comma-separated list of names, each once, in the order of `names`.
template <typename T>
std::vector<T> choice_list(const std::string& option, const std::string& text,
                           const std::vector<std::pair<std::string, T>>& names) {
  // Flags, not a list filled while reading, give the order of `names` and absorb repeats:
  // "reduced,normal,normal" yields normal, reduced.
  std::vector<bool> chosen(names.size(), false);
  // With <= a last empty piece is read too: "single," has size 7, so the second turn starts at 7,
  // finds the empty item and refuses it. An empty text is refused the same way, so the result is
  // never empty here.
  for (std::size_t start = 0; start <= text.size();) {
    // Capping at the size matters on the last item: find gives npos there, and npos + 1 would wrap
    // to 0 and start the list again.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    std::size_t k = 0;
    while (k < names.size() && names[k].first != item) ++k;
    // Reaching the end of `names` means no name matched; the match is exact, so case and blanks
    // count.
    if (k == names.size()) {
      std::string all;
      for (const auto& name : names) all += (all.empty() ? "" : ", ") + name.first;
      throw UsageError("option " + option + ": '" + item + "' is not one of " + all);
    }
    chosen[k] = true;
    start = comma + 1;
  }
  std::vector<T> values;
  for (std::size_t k = 0; k < names.size(); ++k)
    if (chosen[k]) values.push_back(names[k].second);
  return values;
}

// A comma-separated list of percentages from 0 to 100, in ascending order, each once.
std::vector<double> percentage_list(const std::string& option, const std::string& text) {
  // The loop walks the pieces as choice_list does, so an empty piece reaches percentage_option as
  // an empty text. Both bounds are allowed: 0 and 100 are valid entries.
  std::vector<double> values;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    values.push_back(percentage_option(option, text.substr(start, comma - start), 0, 100, Range::closed));
    start = comma + 1;
  }
  std::sort(values.begin(), values.end());
  // unique drops equal neighbours only, so the sort has to come first: "5,1,5" becomes 1, 5, 5 and
  // then 1, 5.
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

}  // namespace

// The words equal those --sampling accepts, and both scheme tables print them. The return after
// the switch serves a value outside the enumeration.
const char* sampling_name(Sampling sampling) {
  switch (sampling) {
    case Sampling::single:
      return "single";
    case Sampling::double_sampling:
      return "double";
    case Sampling::multiple:
      return "multiple";
  }
  return "";
}

// The request starts with the defaults of its declaration, and a handler changes only what its
// option governs. The handlers hold references to locals of this function, so the option table
// must not outlive the call.
StandardRequest parse_standard_arguments(const std::vector<std::string>& arguments) {
  StandardRequest r;
  // These record that an option was given, which the values cannot always show: --severity
  // normal,tightened,reduced leaves the same list as the default.
  bool lot = false, aql = false, severity = false, no_reduced = false;
  using tables::Severity;
  // The limits are captured by copy because the lambda's parameters are gone when the handler
  // runs; the field is captured by reference so that the handler writes into the request.
  const auto percentage = [](const char* option, double& field, double low, double high, Range range) {
    return Option{option, true, [=, &field](const std::string& value) {
                    field = percentage_option(option, value, low, high, range);
                  }};
  };
  const std::vector<Option> options = {
      {"--lot", true,
       [&](const std::string& value) {
         r.lot = lot_size_option("--lot", value, 2, analysis::MAX_LOT, analysis::MAX_LOT_TEXT);
         lot = true;
       }},
      {"--aql", true,
       [&](const std::string& value) {
         // Two steps can fail, the text not being a number or the number not being a column, and
         // both end in the same message.
         const std::optional<double> percent = number_of(value);
         const std::optional<std::string> column = percent ? tables::aql_column(*percent) : std::nullopt;
         if (!column) {
           std::string all;
           for (const std::string& c : tables::aql_columns()) all += (all.empty() ? "" : " ") + c;
           throw UsageError("option --aql: '" + value + "' is not one of the standard's AQLs: " + all +
                            number_hint(value));
         }
         // The column keeps the table's own spelling, not the user's, while the number is kept
         // beside it for calculation.
         r.aql = *column;
         r.aql_percent = *percent;
         aql = true;
       }},
      {"--level", true,
       [&](const std::string& value) {
         const std::optional<tables::Level> level = tables::level_of(level_name(value));
         if (!level)
           throw UsageError("option --level: '" + value + "' is not one of S1, S2, S3, S4, I, II, III (or S-1 ... S-4)");
         r.level = *level;
       }},
      {"--severity", true,
       [&](const std::string& value) {
         // The type is named because a braced list gives the compiler nothing to deduce it from.
         r.severities = choice_list<Severity>("--severity", value,
                                              {{"normal", Severity::normal},
                                               {"tightened", Severity::tightened},
                                               {"reduced", Severity::reduced}});
         severity = true;
       }},
      {"--sampling", true,
       [&](const std::string& value) {
         r.samplings = choice_list<Sampling>("--sampling", value,
                                             {{"single", Sampling::single},
                                              {"double", Sampling::double_sampling},
                                              {"multiple", Sampling::multiple}});
       }},
      percentage("--alpha", r.alpha, 0, 100, Range::open),
      percentage("--beta", r.beta, 0, 100, Range::open),
      percentage("--major", r.major, 0, 100, Range::closed),
      percentage("--efficiency", r.efficiency, 10, 100, Range::closed),
      {"--tsv", false, [&](const std::string&) { r.tab_separated = true; }},
      {"--wide", false, [&](const std::string&) { r.wide = true; }},
      {"--finite", false, [&](const std::string&) { r.finite = true; }},
      {"--scheme", false, [&](const std::string&) { r.scheme = true; }},
      {"--no-reduced", false, [&](const std::string&) { r.reduced_allowed = false, no_reduced = true; }},
      {"--chart", true,
       [&](const std::string& value) {
         check_output_name(value);
         r.chart = value;
       }},
      width_option(r.width),
      {"--percentages", true,
       [&](const std::string& value) { r.percentages = percentage_list("--percentages", value); }},
      {"--curtail", true,
       [&](const std::string& value) {
         // An unknown name leaves the option empty, which elsewhere means that --curtail was not
         // given, so it must be refused here.
         r.curtail = analysis::curtailment_named(value);
         if (!r.curtail)
           throw UsageError("option --curtail: '" + value + "' is not one of " + analysis::curtailment_names());
       }},
      {"-o", true,
       [&](const std::string& value) {
         check_batch_base(value, "-ns");
         r.base = value;
       }},
  };
  const Request asked = parse_command_line(arguments, options);
  // Help and version return before the checks below, so --help works without --lot and --aql.
  if (asked == Request::help) r.action = StandardRequest::Action::help;
  if (asked == Request::version) r.action = StandardRequest::Action::version;
  if (asked != Request::run) return r;
  if (!lot) throw UsageError("the lot size is missing: give --lot N");
  if (!aql) throw UsageError("the AQL is missing: give --aql PCT");
  // When both options are given without --scheme, the message names --no-reduced.
  if (!r.scheme && (no_reduced || !r.percentages.empty()))
    throw UsageError(std::string(no_reduced ? "--no-reduced" : "--percentages") +
                     " belongs to the switching scheme: give --scheme too");
  if (r.width && r.chart.empty()) throw UsageError("--width is the width of the drawing: give --chart too");
  // The test is on the option's presence, not on the list, so even naming all three severities is
  // refused with --scheme.
  if (r.scheme && severity) throw UsageError("--scheme takes the three severities together: leave out --severity");
  if (r.scheme && r.finite) throw UsageError("--scheme follows a stream of lots, not one isolated lot: leave out --finite");
  return r;
}

}  // namespace lotvista::standard
