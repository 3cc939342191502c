// What a plan of 1 to 7 stages does at an incoming quality in a steady process
// (type B, the model of staged_plan.h): acceptance, the acceptance by each stage,
// the average sample number, and the walk over (stage, minors found) that they
// rest on.
//
// Acceptance is the backward sum of the engine: with T_k(j) the chance of no
// major and exactly j minors among stage k's units and L_k(c) that of at most c,
//   V_last(d) = L_last(a_last - d),
//   V_k(d)    = L_k(a_k - d) + sum over a_k - d < j < r_k - d of T_k(j) V_{k+1}(d + j),
// each clamped to [0, 1], acceptance = V_1(0). Its terms are summed in the order
// of engine/stage_sums.h, from the same SampleTerms, so a plan of one to three
// stages gets the same double as PlanEvaluator, bit for bit.
//
// The average sample number is sum_k n_k P_k, with P_1 = 1, P_2 the sum of the
// first stage's continuing terms, and P_{k+1} (k >= 2) the sum over the lots
// entering stage k of their chance times the chance that stage k leaves them open,
// in the order of average_sample_number.cpp for three stages (the same double).
//
// The walk: entering(k) is the chance, by the count d of minors found so far,
// that a lot reaches stage k (1-based) with no major found. A lot enters stage
// k + 1 with d + j when it entered stage k with d, stage k found no major and j
// minors, and a_k < d + j < r_k. Other modules (curtailed inspection) may walk
// it stage by stage with the terms of each stage.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "analysis/rectifying_inspection.h"
#include "analysis/staged_plan.h"
#include "engine/sample_terms.h"
#include "engine/unit_probabilities.h"

namespace lotvista::analysis {

class StagedWalk {
 public:
  // A sound plan (plan_problem), kept for the walk's lifetime.
  explicit StagedWalk(const StagedPlan& plan);
  StagedWalk(const StagedWalk&) = delete;
  StagedWalk& operator=(const StagedWalk&) = delete;

  const StagedPlan& plan() const { return plan_; }

  // Starts an evaluation at these unit probabilities (units_of_share's, of an
  // `evaluate` outcome or its floor); forgets the last one.
  void start(const UnitProbabilities& units);

  // The zero-major terms of stage k's sample (1-based) at the current units.
  SampleTerms& terms(int k) { return *terms_[static_cast<std::size_t>(k - 1)]; }

  // P(reach stage k with no major and d minors found), d from 0 to the vector's
  // end (entering(1) = {1}).
  const std::vector<double>& entering(int k);

  double acceptance();             // V_1(0)
  double reach(int k);             // P_k: the chance that stage k is inspected
  double average_sample_number();  // sum_k n_k P_k

 private:
  StagedPlan plan_;
  std::vector<double> ln_integers_;
  std::vector<std::unique_ptr<SampleTerms>> terms_;
  std::vector<std::vector<double>> entering_;  // computed up to entering_.size() stages
};

// A plan's figures at incoming percentages, as PlanAnalysis gives them for the
// dialog's plans (the same split of the percentage and unit probabilities).
class StagedAnalysis {
 public:
  explicit StagedAnalysis(const StagedPlan& plan);

  const StagedPlan& plan() const { return walk_.plan(); }

  // From 0 to 1, at a total percentage of which major_fraction is major.
  double acceptance(double percentage, double major_fraction);
  double yield(double percentage, double major_fraction) {
    return acceptance(percentage, major_fraction) * 100;
  }
  // P(accepted by stage k) for k = 1 .. stages: the acceptance of cut_after(plan, k).
  std::vector<double> accepted_by_stage(double percentage, double major_fraction);
  // Units inspected per lot; nothing where no unit is conforming.
  std::optional<double> average_sample_number(double percentage, double major_fraction);
  int largest_sample() const { return analysis::largest_sample(plan()); }
  // The stream of lots of `lot` units (at least largest_sample()) under
  // rectifying inspection, as rectifying_inspection.h states it: h and the ATI
  // from the acceptance by each stage; the AOQ, percent, is p ((1 - e) + e h).
  LotStream stream(double percentage, double major_fraction, int lot);
  double aoq(double percentage, double major_fraction, int lot);

 private:
  ShareUnits units(double percentage, double major_fraction) const;

  StagedWalk walk_;
  std::vector<std::unique_ptr<StagedWalk>> cuts_;  // the plan cut after each earlier stage
};

}  // namespace lotvista::analysis
