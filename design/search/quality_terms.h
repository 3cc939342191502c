// The terms of every sample size at one incoming quality, kept for a whole plan
// search: the engine's SampleTerms of each size, each started once at the unit
// probabilities of the quality, so every acceptance the search forms from them is
// the double the console program would compute for that plan.
#pragma once

#include <memory>
#include <vector>

#include "engine/sample_terms.h"
#include "engine/unit_probabilities.h"

namespace lotvista::design {

class QualityTerms {
 public:
  // largest: the largest sample size asked for; ln_integers must hold ln j up to it.
  QualityTerms(const ShareUnits& share, int largest, const std::vector<double>& ln_integers);
  QualityTerms(const QualityTerms&) = delete;
  QualityTerms& operator=(const QualityTerms&) = delete;

  // No lot passes at this quality (no conforming unit is left).
  bool never_accepted() const { return share_.outcome == ShareOutcome::never_accepted; }
  const UnitProbabilities& units() const { return share_.units; }

  SampleTerms& of(int n);

  // How many terms the sizes made so far may come to hold (n + 1 each at most,
  // about 32 bytes a term, and a pointer for each size up to the largest asked
  // for), and forgetting them all, to be made again when next asked for: no
  // SampleTerms or pointer into one from before may be used after it.
  std::size_t room() const { return room_; }
  void forget();

  // P(no major unit among n), an upper bound of any stage's acceptance: 1
  // without majors, exp(n log1p(-0)) at once.
  double no_major(int n) const { return share_.units.p_major == 0 ? 1.0 : with_majors(n); }

 private:
  double with_majors(int n) const;

  const ShareUnits share_;
  const int largest_;
  const std::vector<double>& ln_integers_;
  std::vector<std::unique_ptr<SampleTerms>> terms_;  // by size, up to the largest asked for
  std::size_t room_ = 0;
};

}  // namespace lotvista::design
