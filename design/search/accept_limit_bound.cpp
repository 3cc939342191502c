#include "design/search/accept_limit_bound.h"

#include <algorithm>
#include <cmath>

#include "engine/binomial.h"

namespace lotvista::design {
namespace {

constexpr double SMALLEST_TERM = 1e-18;

}  // namespace

AcceptLimitBound::AcceptLimitBound(SampleTerms& terms, int stages, int limit, const UnitProbabilities& aql,
                                   const UnitProbabilities& ltpd)
    : n_(terms.size()), stages_(stages), limit_(limit) {
  ln_minor_ratio_ = ltpd.ln_minor - aql.ln_minor;
  ln_q_ratio_ = ltpd.ln_q - aql.ln_q;
  // The terms T(d) up to the limit, their coefficients by ln C(n, d) =
  // ln C(n, d - 1) + ln((n - d + 1) / d): each step a rounding or two of numbers
  // below 2,500 (ln C(5000, 999)), so after at most 999 steps a term is within
  // a relative 1e-9 of the engine's, whose coefficient is a sum of d logarithms
  // for each d (thousands of times the cost, for every n). Taken ROOM high at
  // the AQL and ROOM low at the LTPD, they only raise M.
  constexpr double ROOM = 1e-8;
  const int top = std::min(n_, limit_);
  std::vector<double> term(static_cast<std::size_t>(top) + 1);
  double ln_coefficient = 0, within = 0;
  for (int d = 0; d <= top; ++d) {
    if (d > 0) ln_coefficient += std::log(static_cast<double>(n_ - d + 1) / static_cast<double>(d));
    term[static_cast<std::size_t>(d)] = zero_major_term(ln_coefficient, n_, d, aql);
    within += term[static_cast<std::size_t>(d)];
  }
  // The terms rise to their mode and fall after it: those from the first at
  // least SMALLEST_TERM to the last, and none past the limit (they gain nothing).
  int d = 0;
  while (d <= top && term[static_cast<std::size_t>(d)] < SMALLEST_TERM && d <= n_ * (aql.p_minor + aql.p_major) + 1) ++d;
  lo_ = d;
  double kept = 0;
  for (; d <= top; ++d) {
    const double t = term[static_cast<std::size_t>(d)];
    if (t < SMALLEST_TERM) break;
    good_.push_back(t * (1 + ROOM));
    bad_.push_back(std::exp(std::log(t) + ln_ratio(1, d)) * (1 - ROOM));
    kept += t;
    good_sum_.push_back(good_sum_.empty() ? good_.back() : good_sum_.back() + good_.back());
    bad_sum_.push_back((bad_sum_.empty() ? 0.0 : bad_sum_.back()) + bad_.back());
  }
  hi_ = lo_ + static_cast<int>(good_.size()) - 1;
  // Counts past the limit gain nothing; each one left out within it, below
  // SMALLEST_TERM, at most 1.
  rest_ = std::max((top + 1 - static_cast<double>(good_.size())) * SMALLEST_TERM, (within - kept) * (1 + ROOM));
}

double AcceptLimitBound::ln_ratio(int k, int s) const {
  return s * ln_minor_ratio_ + (static_cast<double>(k) * n_ - s) * ln_q_ratio_;
}

AcceptLimitBound::Value AcceptLimitBound::at(double lambda) const {
  const int K = stages_, A = limit_;
  if (hi_ < lo_) return {rest_, 0.0};
  // W_k(s) and its LR-weighted acceptance U_k(s), for s from k lo_ to min(k hi_, A).
  std::vector<double> value, weight, next_value, next_weight;
  const auto accepted = [&](int k, int s, double& v, double& u) {
    const double lr = std::exp(ln_ratio(k, s));
    if (lambda * lr < 1) {
      v = 1 - lambda * lr, u = lr;
    } else {
      v = 0, u = 0;
    }
  };
  const int last_k = K == 1 ? 1 : K - 1;
  {
    const int from = last_k * lo_, to = std::min(last_k * hi_, A);
    value.assign(std::max(0, to - from + 1), 0.0), weight.assign(value.size(), 0.0);
    // The last stage accepts where s <= A and lambda LR_K(s) < 1: up to a
    // threshold, LR rising in s.
    int first_refused = K * lo_;
    while (K > 1 && first_refused <= std::min(K * hi_, A) && lambda * std::exp(ln_ratio(K, first_refused)) < 1)
      ++first_refused;
    for (int s = from; s <= to; ++s) {
      double v, u;
      accepted(last_k, s, v, u);
      if (K > 1) {
        const int last_d = std::min(hi_, first_refused - s - 1);
        double c = rest_, cu = 0;
        if (last_d >= lo_) {
          const double head = good_sum_[last_d - lo_], bad_head = bad_sum_[last_d - lo_];
          cu = std::exp(ln_ratio(last_k, s)) * bad_head;
          c += head - lambda * cu;
        }
        if (c > v) v = c, u = cu;
      }
      value[s - from] = v, weight[s - from] = u;
    }
  }
  for (int k = last_k - 1; k >= 1; --k) {
    const int from = k * lo_, to = std::min(k * hi_, A), next_from = (k + 1) * lo_;
    const int next_to = next_from + static_cast<int>(value.size()) - 1;
    next_value.swap(value), next_weight.swap(weight);
    value.assign(std::max(0, to - from + 1), 0.0), weight.assign(value.size(), 0.0);
    for (int s = from; s <= to; ++s) {
      double v, u;
      accepted(k, s, v, u);
      double c = rest_, cu = 0;
      for (int d = lo_; d <= hi_ && s + d <= next_to; ++d) {
        const double t = good_[d - lo_];
        c += t * next_value[s + d - next_from];
        cu += t * next_weight[s + d - next_from];
      }
      if (c > v) v = c, u = cu;
      value[s - from] = v, weight[s - from] = u;
    }
  }
  double total = rest_, slope = 0;
  for (int d = lo_; d <= hi_ && d - lo_ < static_cast<int>(value.size()); ++d) {
    total += good_[d - lo_] * value[d - lo_];
    slope += good_[d - lo_] * weight[d - lo_];
  }
  return {total, -slope};
}

bool AcceptLimitBound::rules_out(double& lambda, double level, double beta, double margin) const {
  constexpr int MOST_TRIALS = 14;
  // g(lambda) = M(lambda) + margin - level + lambda beta: convex and piecewise
  // linear, of slope beta + M'(lambda), least where that slope turns >= 0.
  struct Point {
    double lambda, g, slope;
  };
  Point best{lambda, 1e300, 0};
  int trials = 0;
  const auto trial = [&](double l) {
    ++trials;
    const Value v = at(l);
    const Point p{l, v.most + margin - level + l * beta, beta + v.slope};
    if (p.g < best.g) best = p;
    return p;
  };
  Point low = trial(lambda), high = low;
  if (low.slope < 0) {
    while (best.g >= 0 && trials < MOST_TRIALS && high.slope < 0) {
      low = high;
      high = trial(high.lambda * 4);
    }
  } else {
    while (best.g >= 0 && trials < MOST_TRIALS && low.slope >= 0) {
      high = low;
      low = trial(low.lambda / 4);
    }
  }
  // Between a falling and a rising piece: where their lines meet (the corner,
  // where only one lies between), else the middle.
  while (best.g >= 0 && trials < MOST_TRIALS && low.slope < 0 && high.slope >= 0 &&
         high.lambda > low.lambda * (1 + 1e-9)) {
    double middle = std::sqrt(low.lambda * high.lambda);
    if (high.slope > low.slope) {
      const double corner = (high.g - low.g + low.slope * low.lambda - high.slope * high.lambda) / (low.slope - high.slope);
      if (corner > low.lambda && corner < high.lambda) middle = corner;
    }
    const Point m = trial(middle);
    (m.slope < 0 ? low : high) = m;
  }
  lambda = best.lambda;
  return best.g < 0;
}

}  // namespace lotvista::design
