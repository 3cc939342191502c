/*
 * Works backward over stages of equal samples to find the cheapest stopping rule on the cumulative
 * count, then searches the price lambda for the largest lower bound. The constructor reduces one
 * sample to arrays of count chances at the two qualities and their running sums, which later
 * evaluations only read. An evaluation fills its latest stage from the running sums and each
 * earlier one from the stage after it, then averages stage 1 over the first sample. The acceptance
 * at the LTPD is carried beside each value, so the same pass gives the slope that steers the
 * search.
 */
#include "design/search/count_rule_bound.h"

#include <algorithm>
#include <cmath>

namespace lotvista::design {
namespace {

constexpr double SMALLEST_TERM = 1e-18;

}  // namespace

CountRuleBound::CountRuleBound(SampleTerms& terms, int stages, int lot, const UnitProbabilities& average,
                               const UnitProbabilities& ltpd, double no_major)
    : n_(terms.size()), stages_(stages), lot_(lot) {
  ln_minor_ratio_ = ltpd.ln_minor - average.ln_minor;
  ln_q_ratio_ = ltpd.ln_q - average.ln_q;
  // The terms rise to their mode and fall after it: those from the first at
  // least SMALLEST_TERM to the last.
  int d = 0;
  // The limit just past the mean count ends the skip even when no term is large enough; nothing is
  // then kept and hi_ ends up as lo_ - 1.
  while (d <= n_ && terms.exactly(d) < SMALLEST_TERM && d <= n_ * (average.p_minor + average.p_major) + 1)
    ++d;
  lo_ = d;
  double kept = 0;
  for (; d <= n_; ++d) {
    const double t = terms.exactly(d);
    if (t < SMALLEST_TERM) break;
    good_.push_back(t);
    // Reweighted in logarithms, since the powers of the ratios could overflow or underflow on
    // their own; t is at least SMALLEST_TERM, so its logarithm is finite.
    bad_.push_back(std::exp(std::log(t) + d * ln_minor_ratio_ + (n_ - d) * ln_q_ratio_));
    kept += t;
    good_sum_.push_back(kept);
    bad_sum_.push_back((bad_sum_.empty() ? 0.0 : bad_sum_.back()) + bad_.back());
  }
  hi_ = lo_ + static_cast<int>(good_.size()) - 1;
  major_ = std::max(0.0, 1.0 - no_major);
  // Clamped because rounding in the sum can carry kept slightly past no_major.
  rest_ = std::max(0.0, no_major - kept);
}

double CountRuleBound::ln_ratio(int k, int s) const {
  return s * ln_minor_ratio_ + (static_cast<double>(k) * n_ - s) * ln_q_ratio_;
}

bool CountRuleBound::accepts(int k, int s, double ln_lambda) const {
  const double spare = lot_ - static_cast<double>(k) * n_;
  // Compares logarithms so that a huge ratio cannot overflow; spare is tested first because its
  // logarithm needs a positive number. With a lot of 1000, n = 100 and k = 2, lambda times the
  // ratio must be below 800.
  return spare > 0 && ln_lambda + ln_ratio(k, s) < std::log(spare);
}

// Counts the leading run of accepts: from 2 with decisions 0, 0, 1, 2 gives 3.
int CountRuleBound::Rule::accept_number(int stage) const {
  const std::vector<signed char>& d = decisions[stage - 1];
  int s = 0;
  while (s < static_cast<int>(d.size()) && d[s] == 0) ++s;
  return from[stage - 1] + s - 1;
}

// Starts just above the accept number, so the same example gives 5. Without a reject it returns
// one past the last count stored.
int CountRuleBound::Rule::reject_number(int stage) const {
  const std::vector<signed char>& d = decisions[stage - 1];
  int s = accept_number(stage) + 1 - from[stage - 1];
  while (s < static_cast<int>(d.size()) && d[s] != 2) ++s;
  return from[stage - 1] + s;
}

CountRuleBound::Value CountRuleBound::at(double lambda, double level, Rule* rule) const {
  const double ln_lambda = std::log(lambda);
  const int K = stages_;
  if (rule) rule->from.assign(K, 0), rule->decisions.assign(K, {});
  // With no counts kept the running sums are empty and must not be read below.
  if (hi_ < lo_) return {major_ * lot_ + rest_ * n_ - lambda * level, -level};
  const auto decide = [&](int k, int s, int from, double v, double c, double accept_value) {
    if (!rule) return;
    std::vector<signed char>& d = rule->decisions[k - 1];
    rule->from[k - 1] = from;
    d.resize(s - from + 1);
    // Going on must be strictly cheaper than stopping; a tie is recorded as accept or reject, as
    // the value is below the lot or not.
    d[s - from] = v == c && c < accept_value ? 1 : v < lot_ ? 0 : 2;
  };
  // V and U (the lambda-part: LR-weighted acceptance) at stage k over s from k lo_ to k hi_.
  std::vector<double> value, weight, next_value, next_weight;
  const auto accepted = [&](int k, int s, double& v, double& u) {
    // m_k + lambda LR_k(s) where it is below N, else N.
    if (accepts(k, s, ln_lambda)) {
      const double lr = std::exp(ln_ratio(k, s));
      v = k * static_cast<double>(n_) + lambda * lr, u = lr;
    } else {
      v = lot_, u = 0;
    }
  };
  // The last stage's continuation C_{K-1}, or V_K itself for one stage.
  const int last_k = K == 1 ? 1 : K - 1;
  {
    const int from = last_k * lo_, to = last_k * hi_;
    value.resize(to - from + 1), weight.resize(to - from + 1);
    // Lots going on are accepted at stage K while s + d is below the least
    // count rejected there, which LR rising in s makes a threshold.
    int first_rejected = K * lo_;
    while (K > 1 && first_rejected <= K * hi_ && accepts(K, first_rejected, ln_lambda)) ++first_rejected;
    if (rule && K > 1) {
      rule->from[K - 1] = K * lo_;
      for (int s = K * lo_; s <= K * hi_; ++s) rule->decisions[K - 1].push_back(s < first_rejected ? 0 : 2);
    }
    for (int s = from; s <= to; ++s) {
      double v, u;
      accepted(last_k, s, v, u);
      if (K > 1) {
        // The largest d that keeps s + d below first_rejected: with first_rejected 5 and s = 3 it
        // is 1, or hi_ if that is smaller.
        const int last_d = std::min(hi_, first_rejected - s - 1);
        const double all = good_sum_.back();
        double c = major_ * lot_ + rest_ * K * static_cast<double>(n_), cu = 0;
        if (last_d >= lo_) {
          const double head = good_sum_[last_d - lo_], bad_head = bad_sum_[last_d - lo_];
          c += K * static_cast<double>(n_) * head + lot_ * std::max(0.0, all - head);
          if (bad_head > 0) {
            // The ratio of a whole path is the product of its samples' ratios, so one factor for s
            // scales the whole head sum.
            cu = std::exp(ln_ratio(last_k, s) + std::log(bad_head));
            c += lambda * cu;
          }
        } else {
          c += lot_ * all;
        }
        const double accept_value = v;
        // The weight must follow whichever option won, or the slope would belong to another rule.
        if (c < v) v = c, u = cu;
        decide(last_k, s, from, v, c, accept_value);
      } else {
        // A continuation dearer than the lot can never win, so a single stage records only accept
        // or reject.
        decide(last_k, s, from, v, lot_ + 1, v);
      }
      value[s - from] = v, weight[s - from] = u;
    }
  }
  // Earlier stages by explicit sums.
  for (int k = last_k - 1; k >= 1; --k) {
    const int from = k * lo_, to = k * hi_, next_from = (k + 1) * lo_;
    // The arrays still hold stage k + 1 here; swapping keeps them readable while stage k is
    // written.
    next_value.swap(value), next_weight.swap(weight);
    value.assign(to - from + 1, 0.0), weight.assign(to - from + 1, 0.0);
    for (int s = from; s <= to; ++s) {
      double v, u;
      accepted(k, s, v, u);
      double c = major_ * lot_ + rest_ * (k + 1) * static_cast<double>(n_), cu = 0;
      for (int d = lo_; d <= hi_; ++d) {
        const double t = good_[d - lo_];
        c += t * next_value[s + d - next_from];
        cu += t * next_weight[s + d - next_from];
      }
      const double accept_value = v;
      if (c < v) v = c, u = cu;
      decide(k, s, from, v, c, accept_value);
      value[s - from] = v, weight[s - from] = u;
    }
  }
  double total = major_ * lot_ + rest_ * n_, slope = 0;
  for (int d = lo_; d <= hi_; ++d) {
    total += good_[d - lo_] * value[d - lo_];
    slope += good_[d - lo_] * weight[d - lo_];
  }
  return {total - lambda * level, slope - level};
}

// Needs lambda above zero, as scaling by 4 and geometric means cannot leave zero. Each trial is a
// bound in its own right, so stopping early gives a weaker one, not a wrong one.
double CountRuleBound::largest(double& lambda, double level, double enough) const {
  constexpr int MOST_TRIALS = 12;
  double best = -1e300, best_lambda = lambda;
  int trials = 0;
  const auto trial = [&](double l) {
    ++trials;
    const Value v = at(l, level);
    if (v.bound > best) best = v.bound, best_lambda = l;
    return v;
  };
  Value v = trial(lambda);
  double low = lambda, high = lambda;
  // A bracket of the best lambda: the slope falls as lambda rises.
  if (v.slope > 0) {
    while (best <= enough && trials < MOST_TRIALS) {
      high *= 4;
      if (trial(high).slope <= 0) break;
      low = high;
    }
  } else {
    while (best <= enough && trials < MOST_TRIALS) {
      low /= 4;
      if (trial(low).slope > 0) break;
      high = low;
    }
  }
  while (best <= enough && trials < MOST_TRIALS && high > low * 1.05) {
    // The geometric middle halves the bracket in ratio: positive slopes at 1 and 4 and none at 16
    // leave 4 to 16, tried next at 8.
    const double middle = std::sqrt(low * high);
    (trial(middle).slope > 0 ? low : high) = middle;
  }
  // The best trial need not be the last one; handing it back gives the caller a good first lambda
  // for a later call.
  lambda = best_lambda;
  return best;
}

}  // namespace lotvista::design
