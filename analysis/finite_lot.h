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
// Under rectifying inspection a lot accepted with j minors found keeps its
// other D - j nonconforming units (those never drawn and those drawn but
// missed: an accepted lot has no found major), and a rejected lot is screened as
// the stream's are (lotvista's rectifying_inspection.h): each of its D
// nonconforming units is found with chance e, so D (1 - e) remain. So
//   AOQ = [sum over accepted lots P (D - j) + P_R D (1 - e)] / N,
//   ATI = sum over accepted lots P n_i + P_R N,
// from the same walk as the acceptance. A plan may take the whole lot: it is
// then a 100 % inspection of the units found.
//
// Between two whole D (an AQL of 1 % in a lot of 250) every figure is the
// straight line between them. The sums are exact but for the rounding of
// doubles: the largest hypergeometric term of each draw and the binomial terms
// come from point_probabilities.h (no log factorials, so no error that grows
// with the lot), the other hypergeometric terms from it by the ratios of
// neighbours (a rounding or two each). Measured against sums in whole numbers
// (finite_lot_test.cpp, lots of 10^3, 10^6 and 10^9 units, one to three stages,
// with majors and an efficiency below 100 %), acceptance, ASN, AOQ and ATI are
// within 1e-12 of the exact values, relative.
#pragma once

#include <vector>

#include "analysis/lot_sampling.h"
#include "analysis/rectifying_inspection.h"
#include "analysis/staged_plan.h"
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
  // lot: at least the plan's largest number of units (a plan may take them all).
  FiniteLot(const SamplingPlan& plan, long long lot);
  // A plan of 1 to 7 stages (staged_plan.h); the dialog's plan is the same
  // plan of its stages.
  FiniteLot(const StagedPlan& plan, long long lot);

  struct Evaluation {
    double acceptance = 0;  // from 0 to 1
    double asn = 0;         // units inspected from the lot by its samples, on average
    double aoq = 0;         // under rectifying inspection: percent of the lot nonconforming after it
    double ati = 0;         // under rectifying inspection: units inspected in all, on average
  };
  // With `defectives` nonconforming units (0 to the lot), of which each is major
  // with chance major_fraction.
  Evaluation at_count(long long defectives, double major_fraction) const;
  // At a percentage of the lot's units nonconforming: the straight line between
  // the whole counts below and above percentage * N / 100.
  Evaluation at_percentage(double percentage, double major_fraction) const;

  // The largest AOQ from 0 to `highest` percent: the AOQ is the straight line
  // between whole counts, so it is reached at a whole count or at `highest`.
  // Every count is tried where there are at most EVERY_COUNT_UP_TO of them;
  // beyond, a grid of as many counts, then the whole counts between the grid's
  // neighbours of its best point, taking the AOQ there as one peak (a lot that
  // large is near the stream, whose AOQ has no narrower peak).
  static constexpr long long EVERY_COUNT_UP_TO = 400;
  RectifyingInspection::Peak largest_aoq(double major_fraction, double highest) const;

  long long lot() const { return lot_; }

 private:
  std::vector<PlanStage> stages_;
  double efficiency_;
  long long lot_;
};

}  // namespace lotvista::analysis
