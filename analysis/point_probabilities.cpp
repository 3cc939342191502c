#include "analysis/point_probabilities.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace lotvista::analysis {
namespace {

constexpr long double LN_TWO_PI_LONG = 1.8378770664093454835606594728112353L;  // ln(2 pi)
constexpr double LN_TWO_PI = static_cast<double>(LN_TWO_PI_LONG);

// Up to 15 from ln n! summed in long double; beyond, the series of ln n! - ln
// Stirling's form, whose first omitted term is below 2e-16 at n = 16.
constexpr int TABLED = 15;

std::array<double, TABLED + 1> small_errors() {
  std::array<double, TABLED + 1> errors{};
  long double ln_factorial = 0.0L;
  for (int n = 1; n <= TABLED; ++n) {
    ln_factorial += std::log(static_cast<long double>(n));
    const long double stirling = (n + 0.5L) * std::log(static_cast<long double>(n)) - n + 0.5L * LN_TWO_PI_LONG;
    errors[static_cast<std::size_t>(n)] = static_cast<double>(ln_factorial - stirling);
  }
  return errors;
}

// x ln(x / mean) + mean - x, with difference = x - mean formed by the caller
// from whole numbers. Near x = mean, with v = difference / (x + mean),
//   difference v + 2 x (v^3 / 3 + v^5 / 5 + ...),
// whose terms fall by v^2 < 0.01; elsewhere the direct form, which then loses at
// most a factor 10 to cancellation.
double deviance(double x, double mean, double difference) {
  if (x == 0) return mean;
  if (std::fabs(difference) < 0.1 * (x + mean)) {
    const double v = difference / (x + mean), v2 = v * v;
    double sum = difference * v, power = 2 * x * v;
    for (int j = 1; j < 1000; ++j) {
      power *= v2;
      const double next = sum + power / (2 * j + 1);
      if (next == sum) return sum;
      sum = next;
    }
    return sum;
  }
  return x * std::log(x / mean) - difference;
}

// ln C(n, k) p^k q^(n-k), with mean = n p and rest = n q both given (n = mean + rest).
double ln_binomial_term(long long k, long long n, double mean, double rest) {
  const double kk = static_cast<double>(k), nn = static_cast<double>(n);
  if (k == 0) return -deviance(nn, rest, mean) - mean;  // n ln q
  if (k == n) return -deviance(nn, mean, rest) - rest;  // n ln p
  const double minus = static_cast<double>(n - k);
  return stirling_error(n) - stirling_error(k) - stirling_error(n - k) - deviance(kk, mean, kk - mean) -
         deviance(minus, rest, mean - kk) - 0.5 * (LN_TWO_PI + std::log(kk * (minus / nn)));
}

}  // namespace

double stirling_error(long long n) {
  static const std::array<double, TABLED + 1> small = small_errors();
  if (n < 1) throw std::invalid_argument("stirling_error: n must be at least 1");
  if (n <= TABLED) return small[static_cast<std::size_t>(n)];
  constexpr double S0 = 1.0 / 12, S1 = 1.0 / 360, S2 = 1.0 / 1260, S3 = 1.0 / 1680, S4 = 1.0 / 1188;
  const double nn = static_cast<double>(n), n2 = nn * nn;
  if (n > 500) return (S0 - S1 / n2) / nn;
  if (n > 80) return (S0 - (S1 - S2 / n2) / n2) / nn;
  if (n > 35) return (S0 - (S1 - (S2 - S3 / n2) / n2) / n2) / nn;
  return (S0 - (S1 - (S2 - (S3 - S4 / n2) / n2) / n2) / n2) / nn;
}

double binomial_probability(long long k, long long n, double p) {
  if (n < 0 || k < 0 || k > n || !(p >= 0 && p <= 1))
    throw std::invalid_argument("binomial_probability: needs 0 <= k <= n and 0 <= p <= 1");
  if (p == 0) return k == 0 ? 1.0 : 0.0;
  if (p == 1) return k == n ? 1.0 : 0.0;
  if (n == 0) return 1.0;
  const double nn = static_cast<double>(n);
  // The smaller of n p and n q from its own product, the larger as the rest.
  double mean, rest;
  if (p < 0.5) {
    mean = nn * p;
    rest = nn - mean;
  } else {
    rest = nn * (1 - p);
    mean = nn - rest;
  }
  return std::exp(ln_binomial_term(k, n, mean, rest));
}

double hypergeometric_probability(long long x, long long population, long long successes, long long draws) {
  if (population < 0 || successes < 0 || successes > population || draws < 0 || draws > population)
    throw std::invalid_argument("hypergeometric_probability: needs 0 <= successes, draws <= population");
  const long long failures = population - successes;
  const long long lowest = std::max(0LL, draws - failures), highest = std::min(draws, successes);
  if (x < lowest || x > highest) return 0.0;
  if (lowest == highest) return 1.0;
  // At p = draws / population: b(x; K, p) b(n - x; N - K, p) / b(n; N, p). The
  // means K n / N and their rests K (N - n) / N are each one rounding of exact
  // products.
  const double n = static_cast<double>(draws), total = static_cast<double>(population);
  const double left = static_cast<double>(population - draws);
  const auto mean = [&](long long m) { return static_cast<double>(m) * n / total; };
  const auto rest = [&](long long m) { return static_cast<double>(m) * left / total; };
  return std::exp(ln_binomial_term(x, successes, mean(successes), rest(successes)) +
                  ln_binomial_term(draws - x, failures, mean(failures), rest(failures)) -
                  ln_binomial_term(draws, population, n, left));
}

}  // namespace lotvista::analysis
