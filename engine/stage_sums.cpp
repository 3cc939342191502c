/*
 * Adds up, over the first sample's counts, the chance of each count times the chance that the
 * later samples still accept. The three-stage sum calls the two-stage sum once per continuing
 * count, so the later samples' cached terms serve every call. Each terms object needs
 * start_evaluation beforehand.
 */
#include "engine/stage_sums.h"

#include <algorithm>

#include "engine/probability_clamp.h"

namespace lotvista {

double two_stage_sum(int second_accept, int first_accept, int first_reject, SampleTerms& first,
                     SampleTerms& second) {
  double sum = first.at_most(first_accept);
  const int lowest = std::max(first_accept + 1, 0);
  const int highest = std::min({first_reject - 1, first.size(), second_accept});
  const int n2 = second.size();
  if (lowest > highest || n2 < 0) return clamp_probability(sum);  // only zero terms remain
  // The smallest first count leaves the largest allowance, so this one fill covers every index the
  // loop reads.
  const int reach = std::min(second_accept - lowest, n2);
  second.at_most_through(reach);  // first and second may be one object
  const double* e = first.terms_through(highest);
  const double* b = second.at_most_through(reach);
  for (int i = lowest; i <= highest; ++i) {
    const int allowance = second_accept - i;  // 0 <= allowance; above n2 counts as n2
    sum = e[i] * b[allowance < n2 ? allowance : n2] + sum;
  }
  return clamp_probability(sum);
}

double three_stage_sum(const SamplingPlan& p, SampleTerms& first, SampleTerms& second, SampleTerms& third) {
  double sum = first.at_most(p.a1);
  const int lowest = std::max(p.a1 + 1, 0);
  const int highest = std::min({p.r1 - 1, first.size(), std::max<int>(p.a2, p.a3)});
  for (int i = lowest; i <= highest; ++i) {
    // With a2 = 1, a3 = 4, r2 = 4 and i = 2 the limits become 2, -1 and 2: the second sample
    // cannot accept outright, and its counts 0 and 1 lead to the third.
    const double w = two_stage_sum(p.a3 - i, p.a2 - i, p.r2 - i, second, third);
    const double e = first.exactly(i);
    sum = e * w + sum;
  }
  return clamp_probability(sum);
}

}  // namespace lotvista
