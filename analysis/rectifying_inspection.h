// What a plan does to the stream of lots under rectifying inspection: lots of N
// units, each unit as the engine takes it (major e p m, minor e p (1 - m), where p
// is the incoming total nonconformance, m the major share and e the testing
// efficiency).
//
// An accepted lot leaves with its N - n_i uninspected units as they came and its
// n_i inspected units with the nonconforming units found (each with chance e)
// replaced by conforming ones; a rejected lot is screened whole, so p (1 - e) N
// nonconforming units remain. No conforming unit is ever taken for a
// nonconforming one. With P_i the chance that the lot is accepted at stage i and
// P_R = 1 - sum P_i:
//   AOQ(p) = [sum P_i (p (N - n_i) + p (1 - e) n_i) + P_R p (1 - e) N] / N
//          = p [(1 - e) + e h(p)],   h(p) = sum P_i (1 - n_i / N);
//   ATI(p) = sum P_i n_i + P_R N.
// The P_i come from the engine's evaluation of the plan cut after each stage: the
// chance of acceptance by stage k is the acceptance of the plan that ends at stage
// k with its accept number there, the same numbers the OC curve uses.
//
// h never rises with p: it is sum_k (w_k - w_{k+1}) P(accepted by stage k) with
// w_k = 1 - n_k / N falling in k, and each P(accepted by stage k) is the OC of a
// plan of the family, which never rises. That bounds the AOQ on any interval
// [a, b] between a (1 - e + e h(b)) and b (1 - e + e h(a)), so the search for the
// AOQL below cannot miss a narrow peak.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "analysis/plan_analysis.h"

namespace lotvista::analysis {

// The largest lot the programs take, in units.
constexpr int MAX_LOT = 1000000000;
inline constexpr const char* MAX_LOT_TEXT = "1000000000";  // as every program's help and messages write it

// The stream of lots at one quality, from the chance that a lot is accepted by
// each stage (cumulative: by stage k) and the units inspected up to each:
// h = sum P_i (1 - n_i / N) and ATI = sum P_i n_i + P_R N. Every program that
// forms them does so here, so they are the same doubles everywhere.
struct LotStream {
  double h = 0.0;
  double ati = 0.0;
};
LotStream lot_stream(const double* accepted_by, const int* inspected, int stages, int lot);

class RectifyingInspection {
 public:
  // lot must be at least the plan's largest number of units.
  RectifyingInspection(const SamplingPlan& plan, int lot);

  // At an incoming total percentage, of which the fraction major_fraction is major.
  // P_i of each stage (the last entries for the plan's own stages).
  std::vector<double> stage_acceptance(double percentage, double major_fraction);
  // h(p) = sum P_i (1 - n_i / N): AOQ = p [(1 - e) + e h(p)]. It never rises.
  double uninspected_share(double percentage, double major_fraction) { return h(percentage, major_fraction); }
  double aoq(double percentage, double major_fraction);  // percent
  double ati(double percentage, double major_fraction);  // units per lot

  struct Peak {
    double aoql;        // percent
    double percentage;  // where it is reached
  };
  // The AOQL over incoming percentages up to 99, to within tolerance percentage
  // points: at full efficiency the largest AOQ; below it the first maximum of the
  // AOQ curve, or nothing when the AOQ only rises (a low efficiency, where
  // screened lots keep p (1 - e) and more).
  std::optional<Peak> aoql(double major_fraction, double tolerance = 1e-4);

  // The largest AOQ at incoming percentages from 0 to highest, to within
  // tolerance percentage points. At full efficiency over the whole range it is
  // the AOQL; below full efficiency the AOQ may pass its first peak further on,
  // rising towards p (1 - e) as missed units stay in the screened lots.
  Peak largest_aoq(double major_fraction, double highest, double tolerance = 1e-4);

  // Whether the AOQ is at most limit (percent) at every incoming percentage from 0
  // to highest: false as soon as one point is above it, true once the bound above
  // covers every interval with limit + tolerance.
  bool aoq_stays_within(double limit, double highest, double major_fraction, double tolerance = 1e-6);

 private:
  double h(double percentage, double major_fraction);
  LotStream stream(double percentage, double major_fraction);
  // The largest AOQ on the grid's intervals before `end`, from the grid's best
  // point on, by branch and bound: on [a, b] the AOQ is at most b (1 - e + e h(a)).
  Peak refined_peak(const std::vector<double>& x, const std::vector<double>& hx, int best, int end,
                    double major_fraction, double tolerance);

  SamplingPlan plan_;
  int lot_;
  std::vector<int> inspected_;                           // n_i: units inspected up to stage i
  std::vector<std::unique_ptr<PlanAnalysis>> by_stage_;  // the plan cut after each stage
};

}  // namespace lotvista::analysis
