/*
 * Builds binomial terms from logarithms and sums them in rising order of the count. ln_binomial
 * supplies the coefficient, zero_major_term adds the powers and makes the only call to exp, and
 * the two prob functions put range checks around it. Changing the order of the additions can
 * change the last bits of a result.
 */
#include "engine/binomial.h"

#include <cmath>

#include "engine/probability_clamp.h"

namespace lotvista {

double ln_binomial(Count n, Count k) {
  if (k >= n || k <= 0) return 0.0;
  int m = k;
  if (n - m < m) m = n - m;  // C(n, k) = C(n, n - k): take the shorter product
  double sum = 0.0;
  // For C(10, 3) the factors are 10/3, 9/2 and 8/1, with the product 120.
  for (int i = 0; i < m; ++i) {
    const double ln_numerator = std::log(static_cast<double>(n - i));
    const double ln_denominator = std::log(static_cast<double>(m - i));
    sum = (ln_numerator - ln_denominator) + sum;
  }
  return sum;
}

double zero_major_term(double ln_coefficient, int n, int i, const UnitProbabilities& units) {
  const double lin = static_cast<double>(n - i) * units.ln_q + static_cast<double>(i) * units.ln_minor;
  const double x = ln_coefficient + lin;
  return clamp_probability(std::exp(x));
}

double prob_exactly(Count k, Count n, const UnitProbabilities& units) {
  if (k < 0 || k > n) return 0.0;
  return zero_major_term(ln_binomial(n, k), n, k, units);
}

double prob_at_most(Count c, Count n, const UnitProbabilities& units) {
  if (c < 0 || n < 0) return 0.0;
  const int last = c > n ? n : c;
  double sum = 0.0;
  // An int counter can step past a last value of 32767 and end the loop.
  for (int i = 0; i <= last; ++i) {
    sum = zero_major_term(ln_binomial(n, wrap_count(i)), n, i, units) + sum;
  }
  return clamp_probability(sum);
}

}  // namespace lotvista
