// Binomial and hypergeometric point probabilities to nearly the precision of a
// double at any size, with no table of log factorials.
//
// The method is C. Loader's saddle-point form ("Fast and accurate computation of
// binomial probabilities", 2000): ln C(n, k) p^k q^(n-k) is written as
//   stirlerr(n) - stirlerr(k) - stirlerr(n - k) - bd0(k, n p) - bd0(n - k, n q)
//   - ln(2 pi k (n - k) / n) / 2,
// where stirlerr(n) = ln n! - ln(sqrt(2 pi n) (n / e)^n) is small (below 1/12n)
// and bd0(x, M) = x ln(x / M) + M - x is taken from a series in (x - M) / (x + M)
// near x = M. Every part is a small number formed without cancellation, so the
// logarithm is within a few units of 1e-16 times the size of its parts, where
// ln n! itself would carry an error of 1e-16 ln n! (2e-6 at n = 10^9).
//
// The hypergeometric term C(K, x) C(N - K, n - x) / C(N, n) is the ratio of
// three binomial terms at p = n / N, and x - K p is formed from whole numbers
// (K n / N is exact but for one rounding while K n < 2^53), so it keeps that
// precision for a lot of any size up to 10^9 and samples of the dialog's size.
#pragma once

namespace lotvista::analysis {

// ln n! - ln(sqrt(2 pi n) (n / e)^n), n >= 1.
double stirling_error(long long n);

// C(n, k) p^k (1 - p)^(n - k), 0 <= k <= n, 0 <= p <= 1.
double binomial_probability(long long k, long long n, double p);

// P(x of the `draws` units taken without replacement from `population` are
// among its `successes`): 0 <= draws, successes <= population.
double hypergeometric_probability(long long x, long long population, long long successes, long long draws);

}  // namespace lotvista::analysis
