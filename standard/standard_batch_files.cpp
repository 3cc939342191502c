/*
 * Turns one looked-up plan into the lines of a batch input file. The file text is built in reading
 * order: name, plan numbers, efficiency, percentages, then -1. The percentages come from the
 * request's AQL and the risk points already stored in the figures, so those must be worked out
 * first.
 */
#include "standard/standard_batch_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/format.h"
#include "standard/standard_report.h"

namespace lotvista::standard {
namespace {

// Counted from 1, so 0% is not among the evenly spaced points and the last one is the top itself.
constexpr int SPREAD = 20;

}  // namespace

// The second letter is the sampling asked for, not the plan found. A multiple cell that resolves
// to a single plan therefore gets its own name beside the single plan's file.
std::string batch_base_name(const std::string& base, const PlanFigures& plan) {
  return base + "-" + std::string(1, tables::severity_name(plan.severity)[0]) +
         std::string(1, sampling_name(plan.sampling)[0]);
}

std::string batch_file_text(const std::string& results_name, const StandardRequest& request,
                            const std::string& letter, const PlanFigures& f) {
  // Precondition: the plan is present, since it is read here without a test. A multiple plan of
  // seven stages must be kept out by the caller.
  const SamplingPlan& p = *f.plan;
  // Within the dialog's line limits: 79 characters for the name, 99 for a value.
  std::string text = results_name + " results file; " + tables::severity_name(f.severity) + " " +
                     (f.sampling != Sampling::multiple ? sampling_name(f.sampling)
                      : p.stages == 2                  ? "double"
                                                       : "single") +
                     " plan of code letter " + letter + ", AQL " + request.aql + "\n";
  const auto line = [&](int value, const char* remark) {
    text += std::to_string(value) + " " + remark + "\n";
  };
  line(p.n1, "n1, first sample size");
  // The remark about the gap belongs to the last accept number, which is a1 for one stage and a2
  // for two. With Ac 1 and Re 4 the number written is 3.
  line(p.a1, f.accepts_in_the_gap && p.stages == 1 ? "a1, Re - 1: a lot between Ac and Re counts as accepted"
                                                   : "a1, first accept number");
  line(p.r1, "r1, first reject number");
  if (p.stages == 2) {
    line(p.n2, "n2, second sample size");
    line(p.a2, f.accepts_in_the_gap ? "a2, Re - 1: a lot between Ac and Re counts as accepted"
                                    : "a2, second accept number (cumulative)");
    line(p.r2, "r2, second reject number (cumulative)");
  }
  text += shortest_text(request.efficiency) + " testing efficiency, %\n";
  // A remark brings its own leading space, so a row without one ends right after its number.
  for (const auto& [percentage, remark] : batch_percentages(request, f))
    text += shortest_text(percentage) + remark + "\n";
  return text + "-1 end; the plan from the standard's tables, " + shortest_text(request.major) +
         "% of the nonconforming units major\n";
}

std::vector<std::pair<double, std::string>> batch_percentages(const StandardRequest& request, const PlanFigures& f) {
  std::vector<std::pair<double, std::string>> rows;
  if (request.aql_percent < 100) rows.push_back({request.aql_percent, " the AQL"});
  const std::pair<std::optional<double>, const char*> qualities[] = {
      {f.risk.producer, " the producer's quality"},
      {f.risk.indifference, " the indifference quality"},
      {f.risk.consumer, " the consumer's quality"}};
  for (const auto& [quality, remark] : qualities)
    if (quality && *quality > 0) rows.push_back({*quality, remark});
  // A consumer's quality of 8 gives a top of 16 and steps of 0.8. Without one, 2 * 49.5 gives the
  // same 99 as the cap.
  const double top = std::min(99.0, 2 * f.risk.consumer.value_or(49.5));
  for (int k = 1; k <= SPREAD; ++k) rows.push_back({rounded_to_4_decimals(top * k / SPREAD), ""});
  // Named rows were added first and the sort is stable, so among equal percentages they stay ahead
  // of the unnamed ones. The erase below keeps the first of each run, and so its remark; a plain
  // sort could lose it.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  rows.erase(
      std::unique(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
      rows.end());
  return rows;
}

}  // namespace lotvista::standard
