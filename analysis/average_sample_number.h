// The average sample number of a two- or three-stage plan: the expected number of
// units inspected per lot when every stage taken is inspected in full.
//
// With P2 the probability that stage 1 finds no major unit and a1 < d1 < r1 (so
// the second sample is taken), and P3 the probability that in addition stage 2
// finds no major unit and a2 < d1 + d2 < r2 (so the third is taken):
//   ASN = n1 + n2 * P2 + n3 * P3.
#pragma once

#include <optional>
#include <vector>

#include "engine/sample_terms.h"
#include "records.h"

namespace lotvista::analysis {

class AverageSampleNumber {
 public:
  explicit AverageSampleNumber(const SamplingPlan& plan);
  AverageSampleNumber(const AverageSampleNumber&) = delete;
  AverageSampleNumber& operator=(const AverageSampleNumber&) = delete;

  // Nothing where the unit probabilities leave no conforming unit.
  std::optional<double> at(double major_percentage, double minor_percentage);

 private:
  SamplingPlan plan_;
  std::vector<double> ln_integers_;
  SampleTerms first_;
  SampleTerms second_;
};

}  // namespace lotvista::analysis
