// The textbook figures of curtailed inspection for one sample of n units with
// accept number c and no majors, a nonconforming share p, in long double, for the
// tests: written from the ways a lot can stop, sharing nothing with the walk of
// analysis/curtailed_inspection.h.
#pragma once

#include <algorithm>
#include <cmath>

namespace lotvista::testing {

inline long double choose_exactly(int n, int k) {
  if (k < 0 || k > n) return 0;
  long double c = 1;
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return c;
}

// P(exactly j of n), P(at most c of n).
inline long double binomial_term(int j, int n, long double p) {
  return choose_exactly(n, j) * std::pow(p, static_cast<long double>(j)) *
         std::pow(1 - p, static_cast<long double>(n - j));
}
inline long double binomial_at_most(int c, int n, long double p) {
  long double sum = 0;
  for (int j = 0; j <= std::min(c, n); ++j) sum += binomial_term(j, n, p);
  return sum;
}

// The lot stops at unit k when that unit is the (c + 1)-th minor (k from c + 1
// to n, C(k - 1, c) ways), else the sample is inspected whole.
inline long double curtailed_on_rejection(int n, int c, long double p) {
  long double sum = n * binomial_at_most(c, n, p);
  for (int k = c + 1; k <= n; ++k)
    sum += k * choose_exactly(k - 1, c) * std::pow(p, static_cast<long double>(c + 1)) *
           std::pow(1 - p, static_cast<long double>(k - c - 1));
  return sum;
}

// Both ways: besides, the lot stops at unit k when that unit is the (n - c)-th
// conforming one, k - (n - c) minors before it.
inline long double curtailed_both_ways(int n, int c, long double p) {
  if (c < 0 || c >= n) return 0;  // decided before the first unit
  long double sum = 0;
  for (int k = c + 1; k <= n; ++k)
    sum += k * choose_exactly(k - 1, c) * std::pow(p, static_cast<long double>(c + 1)) *
           std::pow(1 - p, static_cast<long double>(k - c - 1));
  for (int k = n - c; k <= n; ++k)
    sum += k * choose_exactly(k - 1, n - c - 1) * std::pow(1 - p, static_cast<long double>(n - c)) *
           std::pow(p, static_cast<long double>(k - (n - c)));
  return sum;
}

// Two samples, no majors, curtailed on rejection: the first sample stops at
// c1 + 1 minors, c1 = max(a1, min(r1 - 1, a2)) (past it no stage can accept), and
// a lot with a1 < d1 < r1, d1 <= c1 goes on to a second sample curtailed as one
// sample of n2 with accept number a2 - d1:
//   ASN = S(n1, c1) + sum_d1 b(d1; n1) S(n2, a2 - d1).
inline long double double_curtailed_on_rejection(int n1, int a1, int r1, int n2, int a2, long double p) {
  const int c1 = std::max(a1, std::min(r1 - 1, a2));
  long double asn = curtailed_on_rejection(n1, c1, p);
  for (int d1 = std::max(a1 + 1, 0); d1 < r1 && d1 <= std::min(c1, n1); ++d1)
    asn += binomial_term(d1, n1, p) * curtailed_on_rejection(n2, a2 - d1, p);
  return asn;
}

// One sample of n from an isolated lot of N units with D nonconforming, every
// one found and minor: the lot stops at draw k when that draw is the (c + 1)-th
// nonconforming one (negative hypergeometric:
// C(k - 1, c) D_(c+1) (N - D)_(k-c-1) / N_(k), falling factorials), else the
// sample is inspected whole.
inline long double lot_curtailed_on_rejection(long long lot, long long defectives, int n, int c) {
  const auto falling = [](long long from, long long count) {
    long double product = 1;
    for (long long i = 0; i < count; ++i) product *= static_cast<long double>(from - i);
    return product;
  };
  long double stopped = 0, asn = 0;
  for (int k = c + 1; k <= n; ++k) {
    const long double chance = choose_exactly(k - 1, c) * falling(defectives, c + 1) *
                               falling(lot - defectives, k - c - 1) / falling(lot, k);
    asn += k * chance;
    stopped += chance;
  }
  return asn + n * (1 - stopped);
}

}  // namespace lotvista::testing
