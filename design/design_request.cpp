/*
 * Turns the command line into a DesignRequest and refuses, with UsageError, values and
 * combinations that fit no design. The option handlers only store values and note what was typed;
 * rules that involve several options are checked after the whole line is read, so the order of the
 * options does not matter to them. The request then takes one of two routes: the smallest-ASN
 * design uses `problem` as filled, while the least-inspection designs copy what they need into
 * `inspection` and set the goal.
 */
#include "design/design_request.h"

#include <algorithm>
#include <cmath>
#include <optional>



namespace lotvista::design {
namespace {

// Accepts the stages in any order and with repeats: "3,1,1" becomes 1, 3.
std::vector<int> stage_list(const std::string& text) {
  std::vector<int> stages;
  std::size_t start = 0;
  // The comparison includes the end of the text so that a trailing comma is refused: in "1," the
  // second item starts at position 2, the size, and is empty. An empty list is refused the same
  // way.
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item != "1" && item != "2" && item != "3")
      throw UsageError("option --stages: '" + item + "' is not a number of stages (1, 2 or 3)");
    // The item is a single digit by now, so subtracting '0' gives its value.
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
  // These record that an option was typed, which the fields cannot tell once they hold defaults:
  // --alpha 5 must be refused with --aoql although 5 is also the default.
  bool aql = false, ltpd = false, alpha = false, beta = false, equal = false, least = false, finite = false;
  std::optional<double> average, aoql;
  DesignProblem& p = request.problem;
  // The returned handler runs after this lambda has ended, so it copies the bounds and the flag
  // pointer and refers only to the field, which lives in the request. `given` is null where no
  // later check asks whether the option was typed.
  const auto percentage = [](const char* option, double& field, double low, double high, Range range, bool* given) {
    return Option{option, true, [=, &field](const std::string& value) {
                    field = percentage_option(option, value, low, high, range);
                    if (given) *given = true;
                  }};
  };
  // No separate flag is needed here: the optional stays empty until the option is given.
  const auto optional_percentage = [](const char* option, std::optional<double>& field) {
    return Option{option, true, [=, &field](const std::string& value) {
                    field = percentage_option(option, value, 0, 100, Range::open);
                  }};
  };
  const std::vector<Option> options = {
      percentage("--aql", p.aql, 0, 100, Range::open, &aql),
      percentage("--ltpd", p.ltpd, 0, 100, Range::open, &ltpd),
      percentage("--alpha", p.alpha, 0, 100, Range::open, &alpha),
      percentage("--beta", p.beta, 0, 100, Range::open, &beta),
      percentage("--major", p.major, 0, 100, Range::closed, nullptr),
      percentage("--efficiency", p.efficiency, 10, 100, Range::closed, nullptr),
      {"--lot", true,
       [&](const std::string& value) {
         p.lot = static_cast<int>(lot_size_option("--lot", value, 2, analysis::MAX_LOT, analysis::MAX_LOT_TEXT));
       }},
      {"--finite", false, [&](const std::string&) { finite = true; }},
      optional_percentage("--average", average),
      {"--least-inspection", false, [&](const std::string&) { least = true; }},
      optional_percentage("--aoql", aoql),
      {"--stages", true, [&](const std::string& value) { request.stages = stage_list(value); }},
      {"--equal-stages", false,
       [&](const std::string&) {
         // The problem's field steers the search; the local flag lets the least-inspection designs
         // refuse the option.
         p.equal_stages = true;
         equal = true;
       }},
      {"--curtail", true,
       [&](const std::string& value) {
         request.curtail = analysis::curtailment_named(value);
         if (!request.curtail)
           throw UsageError("option --curtail: '" + value + "' is not one of " + analysis::curtailment_names());
       }},
      {"--tsv", false, [&](const std::string&) { request.tab_separated = true; }},
      {"--wide", false, [&](const std::string&) { request.wide = true; }},
      {"--jobs", true,
       [&](const std::string& value) {
         // Zero is refused because a `jobs` of 0 already means that no number was given. The range
         // check precedes the cast to int.
         const std::optional<double> n = whole_number_of(value);
         if (!n || *n < 1 || *n > 256)
           throw UsageError("option --jobs needs a whole number of threads from 1 to 256, not '" + value + "'");
         request.jobs = static_cast<int>(*n);
       }},
      {"-o", true,
       [&](const std::string& value) {
         check_batch_base(value, "-1");
         request.base = value;
       }},
  };
  const Request asked = parse_command_line(arguments, options);
  if (asked == Request::help) request.action = DesignRequest::Action::help;
  if (asked == Request::version) request.action = DesignRequest::Action::version;
  // Help and version return before the checks below, so they work without the required options.
  if (asked != Request::run) return request;
  if (finite && !p.lot) throw UsageError("--finite is the isolated lot of --lot N: give --lot N");
  // The smallest-ASN design is the one left when neither least-inspection option is given.
  if (!least && !aoql) {
    p.finite = finite;
    if (average) throw UsageError("--average is the process average of --least-inspection or --aoql");
    if (!aql) throw UsageError("the AQL is missing: give --aql PCT");
    if (!ltpd) throw UsageError("the LTPD is missing: give --ltpd PCT");
    // Equal points are refused too.
    if (p.aql >= p.ltpd) throw UsageError("the AQL must be below the LTPD");
    if (request.curtail && finite)
      throw UsageError("--curtail curtails the process's inspection, not the isolated lot's: give --finite or --curtail");
    return request;
  }
  // The designs of least total inspection.
  const std::string design = least ? "--least-inspection" : "--aoql";
  if (least && aoql) throw UsageError("--least-inspection and --aoql are two designs: give one");
  if (!p.lot) throw UsageError(design + " needs the lot size: give --lot N");
  if (!average) throw UsageError(design + " needs the process average: give --average PCT");
  // Options that the chosen design would ignore are refused rather than dropped silently.
  if (aql || alpha) throw UsageError(design + " does not hold the producer's point: give no --aql or --alpha");
  if (equal) throw UsageError("--equal-stages is for the smallest-ASN design, not " + design);
  if (finite) throw UsageError("--finite is for the smallest-ASN design, not " + design);
  if (request.curtail) throw UsageError("--curtail is for the smallest-ASN design, not " + design);
  InspectionProblem& i = request.inspection;
  i.average = *average;
  i.lot = *p.lot;
  i.major = p.major;
  i.efficiency = p.efficiency;
  // Exactly one of `ltpd` and `aoql` is set from here on, and inspection_batch_file_text picks its
  // remark by which one is present.
  if (least) {
    if (!ltpd) throw UsageError("--least-inspection needs the consumer's point: give --ltpd PCT");
    if (*average >= p.ltpd) throw UsageError("the process average must be below the LTPD");
    i.ltpd = p.ltpd;
    i.beta = p.beta;
  } else {
    if (ltpd || beta) throw UsageError("--aoql takes the place of the consumer's point: give no --ltpd or --beta");
    if (p.efficiency != 100)
      throw UsageError("--aoql needs a testing efficiency of 100: below it the AOQ rises again beyond its first "
                       "maximum");
    if (*average >= *aoql) throw UsageError("the process average must be below the AOQL");
    i.aoql = aoql;
  }
  // run_design chooses the search by this goal; without it the inspection problem filled above
  // would go unused.
  request.goal = DesignRequest::Goal::least_inspection;
  return request;
}

}  // namespace lotvista::design
