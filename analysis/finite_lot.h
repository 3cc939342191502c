// What a plan does to one isolated lot of N units (type A), sampled without
// replacement, beside what it does to a steady process (type B, PlanAnalysis).
//
// The lot holds D nonconforming units; its quality is p = D / N. Each of them is
// major with chance m and minor otherwise, and the testing finds it with chance
// e, all independently, as in the process model: a found major is a major, a
// found minor a minor, a missed unit passes as conforming. Stage i draws n_i of
// the units not drawn yet; one found major rejects the lot, found minors count
// cumulatively against the stage's accept and reject numbers. So the number of
// nonconforming units among a stage's sample is hypergeometric given the earlier
// stages, and each of them is a found major with chance e m, a found minor with
// chance e (1 - m), missed with chance 1 - e. As N grows the acceptance tends to
// the process curve's; at e = 1, m = 0 a one-stage plan gives the textbook
// hypergeometric OC.
//
// Between two whole D (an AQL of 1 % in a lot of 250) the curve is the straight
// line between them. The sums are exact but for the rounding of doubles: the
// binomial terms and the largest hypergeometric term of each draw come from log
// factorials, each within a few units in the last place of its logarithm, the
// other hypergeometric terms from it by the ratios of neighbours (a rounding
// each, at most a sample's worth), so a probability is within about 1e-12 of its
// exact value times the terms summed. The sums are lot_sampling.h's, stage by
// stage; a lot of any size costs at most 8 MB of log factorials.
#pragma once

#include <vector>

#include "analysis/lot_sampling.h"
#include "records.h"

namespace lotvista::analysis {

// A percentage of a lot's units: `below` whole units and `part` of the next.
struct LotQuality {
  long long below = 0;
  double part = 0;  // from 0 (inclusive) to 1; 0 at the whole lot
  // The straight line between a figure at `below` and at the next count.
  double between(double at_below, double at_next) const { return at_below + part * (at_next - at_below); }
};
LotQuality lot_quality(long long lot, double percentage);

class FiniteLot {
 public:
  // lot: at least the plan's largest number of units.
  FiniteLot(const SamplingPlan& plan, long long lot);

  struct Evaluation {
    double acceptance = 0;  // from 0 to 1
    double asn = 0;         // units inspected from the lot, on average
  };
  // With `defectives` nonconforming units (0 to the lot), of which each is major
  // with chance major_fraction.
  Evaluation at_count(long long defectives, double major_fraction) const;
  // At a percentage of the lot's units nonconforming: the straight line between
  // the whole counts below and above percentage * N / 100.
  Evaluation at_percentage(double percentage, double major_fraction) const;

  long long lot() const { return lot_; }

 private:
  SamplingPlan plan_;
  long long lot_;
  LogFactorials logs_;
};

}  // namespace lotvista::analysis
