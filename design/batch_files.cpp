#include "design/batch_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "design/design_report.h"

namespace lotvista::design {
namespace {

constexpr int SPREAD = 20;
constexpr double HIGHEST = 99.0;

// Four decimals are plenty for the spread; the AQL and the LTPD keep every digit.
double rounded(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return std::strtod(text, nullptr);
}

}  // namespace

std::vector<double> batch_percentages(const DesignProblem& problem) {
  std::vector<double> values = {problem.aql, problem.ltpd};
  const double from = problem.ltpd / 10, to = 2 * problem.ltpd;
  for (int k = 0; k < SPREAD; ++k) values.push_back(rounded(std::min(from + (to - from) * k / (SPREAD - 1), HIGHEST)));
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

std::string batch_file_text(const std::string& results_name, const DesignProblem& problem, const SamplingPlan& p) {
  std::string text = results_name + "\n";
  const auto line = [&](int value) { text += std::to_string(value) + "\n"; };
  line(p.n1), line(p.a1), line(p.r1);
  if (p.stages >= 2) line(p.n2), line(p.a2), line(p.r2);
  if (p.stages == 3) line(p.n3), line(p.a3);
  text += shortest_text(problem.efficiency) + "\n";
  for (double percentage : batch_percentages(problem)) text += shortest_text(percentage) + "\n";
  return text + "-1\n";
}

}  // namespace lotvista::design
