#include "analysis/average_sample_number.h"

#include <algorithm>

#include "engine/unit_probabilities.h"

namespace lotvista::analysis {

AverageSampleNumber::AverageSampleNumber(const SamplingPlan& plan)
    : plan_(plan),
      ln_integers_(ln_of_integers_up_to(std::max(plan.n1, plan.n2))),
      first_(plan.n1, ln_integers_),
      second_(plan.n2, ln_integers_) {}

std::optional<double> AverageSampleNumber::at(double major_percentage, double minor_percentage) {
  const ShareUnits share = units_of_share(major_percentage, minor_percentage, plan_.efficiency);
  if (share.outcome == ShareOutcome::never_accepted) return std::nullopt;
  first_.start_evaluation(share.units);
  second_.start_evaluation(share.units);

  // Stage-1 counts that lead to stage 2: a1 < i < r1, no more than n1.
  const int low = std::max(plan_.a1 + 1, 0);
  const int high = std::min(plan_.r1 - 1, static_cast<int>(plan_.n1));
  double p2 = 0.0;
  double p3 = 0.0;
  if (low <= high) {
    const double* t1 = first_.terms_through(high);
    const int n2 = plan_.n2;
    const double* t2 = plan_.stages == 3 ? second_.terms_through(n2) : nullptr;
    // Running sums of the second-stage terms: range(lo, hi) = sum of T2(lo..hi).
    std::vector<double> cumulative;
    if (t2 != nullptr) {
      cumulative.resize(static_cast<std::size_t>(n2) + 2, 0.0);
      for (int j = 0; j <= n2; ++j) cumulative[j + 1] = cumulative[j] + t2[j];
    }
    for (int i = low; i <= high; ++i) {
      p2 += t1[i];
      if (t2 == nullptr) continue;
      // Stage 2 leads to stage 3 when a2 < i + j < r2.
      const int j_low = std::max(plan_.a2 - i + 1, 0);
      const int j_high = std::min(plan_.r2 - i - 1, n2);
      if (j_low <= j_high) p3 += t1[i] * (cumulative[j_high + 1] - cumulative[j_low]);
    }
  }
  return plan_.n1 + plan_.n2 * p2 + plan_.n3 * p3;
}

}  // namespace lotvista::analysis
