// lotvista-chart's command line on arbitrary arguments: the input split at each
// NUL byte.
//
// Invariants: the parse either refuses with a UsageError, asks for the help or
// the version, or gives a request the chart can follow: at most eight files, a
// share from 0 to 100 percent, risks and requirements strictly between 0 and 100
// with the AQL below the LTPD, --max above 0 and at most 100, --at percentages
// from 0 to 100, --at-count only with --finite and counts within the lot, a
// figure of the four names (the AOQ's and ATI's with a lot) at a width in range,
// a width only with a figure, and a typed plan of 3, 6 or 8 counts in place of
// the files, which the console's rules turn into a plan the dialog could have
// kept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/at_rows.h"
#include "chart/chart_request.h"
#include "chart/typed_plan.h"
#include "fuzz/fuzz_support.h"

namespace {

bool open_percentage(double value) { return value > 0 && value < 100; }

}  // namespace

using lotvista::fuzzing::broken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lotvista::chart;
  const std::vector<std::string> arguments = lotvista::fuzzing::arguments_of(data, size);
  ChartRequest request;
  try {
    request = parse_chart_arguments(arguments);
  } catch (const lotvista::UsageError&) {
    return 0;
  }
  if (request.action == ChartRequest::Action::help || request.action == ChartRequest::Action::version)
    return 0;
  if (request.files.size() > MAX_FILES) broken("too many files");
  if (request.share && !(*request.share >= 0 && *request.share <= 100)) broken("share");
  const lotvista::analysis::Requirements& r = request.requirements;
  if (!open_percentage(r.alpha) || !open_percentage(r.beta)) broken("risk");
  if ((r.aql && !open_percentage(*r.aql)) || (r.ltpd && !open_percentage(*r.ltpd))) broken("requirement");
  if (r.aql && r.ltpd && !(*r.aql < *r.ltpd)) broken("AQL not below the LTPD");
  if (request.max && !(*request.max > 0 && *request.max <= 100)) broken("--max");
  for (const double at : request.at)
    if (!(at >= 0 && at <= 100)) broken("--at");
  if (!request.at_count.empty() && !(request.finite && request.lot)) broken("--at-count without a lot");
  for (const long long count : request.at_count)
    if (count < 0 || count > *request.lot) broken("--at-count");
  if (request.at.size() > MAX_AT_QUALITIES || request.at_count.size() > MAX_AT_QUALITIES) broken("--at list");
  const std::string& f = request.figure;
  if (!f.empty() && f != "oc" && f != "asn" && f != "aoq" && f != "ati") broken("--figure");
  if ((f == "aoq" || f == "ati") && !request.lot) broken("a lot's figure without a lot");
  using lotvista::MAX_FIGURE_WIDTH, lotvista::MIN_FIGURE_WIDTH;
  if (request.width && (f.empty() || *request.width < MIN_FIGURE_WIDTH || *request.width > MAX_FIGURE_WIDTH))
    broken("--width");
  if (request.efficiency && !request.plan) broken("--efficiency without --plan");
  if (request.plan) {
    const std::size_t counts = request.plan_counts.size();
    if (counts != 3 && counts != 6 && counts != 8) broken("--plan's counts");
    if (!request.files.empty()) broken("--plan beside results files");
    // The plan the console keeps holds the dialog's invariants.
    const lotvista::SamplingPlan p = typed_plan(*request.plan, request.plan_counts, request.efficiency).data.plan;
    if (p.stages < 1 || p.stages > 3 || p.n1 < 2 || p.n1 > lotvista::MAX_SAMPLE_SIZE || p.a1 < -1 ||
        p.a1 > lotvista::MAX_ACCEPT_NUMBER || p.a1 >= p.n1 || !(p.efficiency >= 0.10 && p.efficiency <= 1.00))
      broken("the typed plan kept");
  }
  return 0;
}
