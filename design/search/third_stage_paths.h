// A fast view of three-stage plans of n units per stage with fixed a1 and r1, for
// the search: the chance w(s) that a lot goes on after stage 1 and then shows s
// minor units in all after stage 2 (no major in 2n units, a1 < d1 < r1). For any
// a2, r2 and a3 the acceptance is
//   accepted by stage 2 + sum over a2 < s < r2 of w(s) P(at most a3 - s of n),
// and the chance of taking the third sample is the sum of w(s) over a2 < s < r2.
//
// The sums run in another order than the engine's, and P(at most c of n) is
// taken as P(at most K of n) for every c above a count K past which the terms
// of n add up to less than 2^-60 (so a large a3 costs no more terms than a small
// one). So they can differ from the engine's in the last bits: the search prunes
// and narrows with them only beyond its margin, and judges every plan it keeps
// with the engine itself.
#pragma once

#include <vector>

#include "engine/sample_terms.h"

namespace lotvista::design {

class ThirdStagePaths {
 public:
  // terms: the sample terms of n at one quality; counts s up to highest, each
  // summed when first needed.
  ThirdStagePaths(SampleTerms& terms, int a1, int r1, int highest);

  // The same paths with r1 one larger (the count r1 now goes on too), the sums
  // made so far carried over: each w(s) the same double as if summed afresh.
  void widen();
  // The largest count s summed: r2 - 1 may be at most this.
  int highest_count() const { return highest_; }
  // P(d1 <= a1).
  double first_accepted() const { return terms_.at_most(a1_); }

  // P(accepted by the end of stage 2) with this a2, as the engine sums it, and
  // as a fast sum: P(d1 <= a1) + w(0) + ... + w(a2).
  double accepted_by_stage_two(int a2) const;
  double fast_accepted_by_stage_two(int a2) const;
  // P(the third sample is taken).
  double third_sample_chance(int a2, int r2) const;
  // Acceptance with a3 >= r2 - 1, given accepted_by_stage_two(a2).
  double acceptance(double by_two, int a2, int r2, int a3) const;

 private:
  // w(s) and the running sums up to s, extended to last (at most highest).
  void extend_to(int last) const;
  // K above, found when first needed.
  int settled() const;

  SampleTerms& terms_;
  int a1_, r1_, highest_;
  mutable std::vector<double> reach_;    // w(s)
  mutable std::vector<double> reached_;  // w(0) + ... + w(s)
  mutable int settled_ = -1;
};

}  // namespace lotvista::design
