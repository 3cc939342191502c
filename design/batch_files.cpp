#include "design/batch_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "design/design_report.h"
#include "platform/format.h"

namespace lotvista::design {
namespace {

constexpr int SPREAD = 20;
constexpr double HIGHEST = 99.0;

}  // namespace

std::vector<double> batch_percentages(const DesignProblem& problem) {
  std::vector<double> values = {problem.aql, problem.ltpd};
  const double from = problem.ltpd / 10, to = 2 * problem.ltpd;
  for (int k = 0; k < SPREAD; ++k)
    values.push_back(rounded_to_4_decimals(std::min(from + (to - from) * k / (SPREAD - 1), HIGHEST)));
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// Each value comes first on its line; lotvista takes it and passes over the
// remark after the blank. Every line stays well within the dialog's line limits
// (79 characters for the name, 99 for a value).
std::string batch_file_text(const std::string& results_name, const DesignProblem& problem,
                            const SamplingPlan& p) {
  std::string text = results_name + " results file; plan designed by lotvista-design\n";
  const auto line = [&](int value, const char* remark) {
    text += std::to_string(value) + " " + remark + "\n";
  };
  line(p.n1, "n1, first sample size");
  line(p.a1, "a1, first accept number");
  line(p.r1, "r1, first reject number");
  if (p.stages >= 2) {
    line(p.n2, "n2, second sample size");
    line(p.a2, "a2, second accept number (cumulative)");
    line(p.r2, "r2, second reject number (cumulative)");
  }
  if (p.stages == 3) {
    line(p.n3, "n3, third sample size");
    line(p.a3, "a3, final accept number (cumulative)");
  }
  text += shortest_text(problem.efficiency) + " testing efficiency, %\n";
  for (double percentage : batch_percentages(problem)) {
    text += shortest_text(percentage);
    if (percentage == problem.aql)
      text += " the AQL: lots accepted with at least " + shortest_text(100 - problem.alpha) + "%";
    else if (percentage == problem.ltpd)
      text += " the LTPD: lots accepted with at most " + shortest_text(problem.beta) + "%";
    text += "\n";
  }
  return text + "-1 end; designed for " + shortest_text(problem.major) +
         "% of the nonconforming units major\n";
}

}  // namespace lotvista::design
