// The zero-major terms of one sample size for the current unit probabilities,
// computed once per evaluation instead of once per use.
//
// prob_at_most(c, n) is a running sum of T(n, 0), ..., T(n, c) in ascending order,
// so the running sum after term c, kept as a double after every addition exactly as
// the literal loop does, is that probability before its clamp. The coefficients
// ln C(n, k) depend only on n and are kept for the whole plan; each one is summed
// in the same order as ln_binomial does, from the same logarithms, so every term is
// the same double as the literal operation's.
//
// Everything is computed on demand: an evaluation touches only the counts that the
// plan can reach.
#pragma once

#include <vector>

#include "records.h"

namespace lotvista {

// ln j at index j for 1 <= j <= largest (index 0 unused): the table SampleTerms
// takes, shared by every sample size of a plan.
std::vector<double> ln_of_integers_up_to(int largest);

class SampleTerms {
 public:
  // ln_integers[j] must hold ln j for 1 <= j <= n.
  SampleTerms(int n, const std::vector<double>& ln_integers);

  // Forgets the terms of the previous evaluation; the coefficients stay.
  void start_evaluation(const UnitProbabilities& units);

  int size() const { return n_; }
  double exactly(int k);  // prob_exactly(k, n)
  double at_most(int c);  // prob_at_most(c, n)

  // For loops over counts 0 <= k <= last <= size(): the terms T(n, k) and the
  // clamped sums prob_at_most(k, n), computed up to last. A pointer stays valid
  // until a call reaches a larger count of the same object: where two objects
  // may be one, reach the second's count before taking the first's pointer.
  const double* terms_through(int last);
  const double* at_most_through(int last);

 private:
  void extend_to(int k);
  double coefficient(int k);

  int n_;
  const std::vector<double>& ln_integers_;
  const UnitProbabilities* units_ = nullptr;
  std::vector<double> ln_coefficient_;  // ln C(n, k) for k < size()
  std::vector<double> term_;            // T(n, k) of this evaluation
  std::vector<double> running_sum_;     // T(n, 0) + ... + T(n, k), unclamped
  std::vector<double> at_most_;         // running_sum_ clamped to [0, 1]
  bool settled_ = false;                // no later term changes the running sum (see at_most)
};

}  // namespace lotvista
