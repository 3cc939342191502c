// The least-inspection search of one family: its state, shared by the files of
// its parts (inspection_search.cpp, inspection_limits.cpp,
// inspection_two_stages.cpp, inspection_three_stages.cpp). The rules are
// inspection_rules.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "design/search/aoq_check.h"
#include "design/search/count_rule_bound.h"
#include "design/search/far_tail.h"
#include "design/search/inspection_rules.h"
#include "design/search/plan_scorer.h"
#include "design/search/third_stage_paths.h"

namespace lotvista::design {

class InspectionSearch {
 public:
  InspectionSearch(const InspectionProblem& problem, const DesignLimits& limits, InspectionRuleCounts* counts,
                   const Progress& progress);
  InspectionResult run(int stages);

 private:
  // inspection_search.cpp: bounds, offers and the result
  QualityTerms& average() { return scorer_.at_aql(); }
  double acceptance_bound(int total);
  double least_ati(int first, int total);
  bool count_rules_apply();
  CountRuleBound count_rule_bound(int n, int stages);
  double count_rules_level() const;
  double count_rules_ati(int n, int stages, double enough);
  static constexpr double NO_MAJOR_MARGIN = 1e-9;
  double no_major(int n) const;
  double no_major_below(int n) const;
  double most_after_first(double p1, int total, int reached, int after);
  double acceptance_bound_on_grid(int total);
  bool beyond(double lower_bound) const { return beyond_by(lower_bound, tail_state_.slack()); }
  bool beyond_by(double lower_bound, double slack) const {
    return best_ && lower_bound > best_->ati + tie_ + slack;
  }
  void start_r1(SampleTerms& first, int a1, int r1, double& q);
  double largest_slack() const { return FarTail::TAIL * problem_.lot + tie_; }
  bool near_by_fast_ati(double least);
  void offer(const SamplingPlan& plan, std::optional<double> plan_ati = std::nullopt);
  using AtiBound = std::function<double(const SamplingPlan&)>;
  void offer_downwards(SamplingPlan& p, Count SamplingPlan::*field, int highest, int lowest,
                       const AtiBound& least_ati = {});
  InspectedPlan confirmed(const InspectedPlan& found);
  static SamplingPlan one_stage_plan(int n, int a);
  static bool same_plan(const SamplingPlan& a, const SamplingPlan& b);
  static SamplingPlan without_last_accept(SamplingPlan p);
  void report(int stages, int first, int last) const;

  // inspection_limits.cpp: the limit and the ATI of a plan
  bool holds(const SamplingPlan& plan);
  std::unique_ptr<QualityTerms> terms_at(double quality) const;
  QualityTerms& at_grid(std::size_t k);
  double h_between(double quality, const SamplingPlan& p);
  void accepted_by_stage(QualityTerms& at, const SamplingPlan& p, double by_stage[3]);
  double accepted_by_two(QualityTerms& at, const SamplingPlan& three_stage_plan);
  analysis::LotStream stream(QualityTerms& at, const SamplingPlan& p);
  bool aoq_within(const SamplingPlan& plan);
  double least_two_stage_ati(const SamplingPlan& p);
  double ati(const SamplingPlan& p);

  // inspection_two_stages.cpp: one and two stages
  void each_in_strides(int stages, int last, const std::function<void(int)>& search);
  void one_stage();
  void two_stages();
  void two_stage_first(int n1);
  struct SecondSizes {
    int least, most;
  };
  std::optional<SecondSizes> second_sizes(int n1, double p1, int cap, double slack);
  int& n2_of_last_n1(int a1, int r1, int a2_step);
  bool two_stage_second(int n1, int a1, int r1, double q, double rejected_first, const SecondSizes& sizes);
  int last_n2_within_best(SamplingPlan p, int low, int cap, int guess);
  int a2_past_best_ahead(SamplingPlan p, int base);

  // inspection_three_stages.cpp
  void three_stages();
  void three_stage_start(int last);
  void three_stage_first(int n);
  double most_at_third_stage(const ThirdStagePaths& at_average, const ThirdStagePaths& at_ltpd, double by_two,
                             double by_two_at_ltpd, int a2, int top_a3);
  double fast_ati(const std::optional<ThirdStagePaths>& paths, double first_accepted, double by_two,
                  const SamplingPlan& p);
  bool three_stage_second(int n, int a1, int r1, double q2, const std::optional<ThirdStagePaths>& at_average,
                          const std::optional<ThirdStagePaths>& at_ltpd);
  struct LastFigure;
  bool later_r2_rank_after(const SamplingPlan& p, int highest, int last_r2, LastFigure& kept);
  int least_a3_within_best(SamplingPlan p, int low, int top, const std::optional<ThirdStagePaths>& at_average,
                           double first_accepted, double by_two);

  const InspectionProblem problem_;
  const DesignLimits limits_;
  const RuleTally<InspectionRule> pruned_;
  const Progress& progress_;
  PlanScorer scorer_;
  const double tie_;
  const double fast_margin_;  // ATIs from fast sums are lowered by this, far beyond their rounding
  // Far beyond the engine's rounding of an ATI (sums of a few thousand terms
  // in doubles, each below 1, times at most N).
  const double ati_rounding_;
  const double fraction_;
  const double efficiency_;
  const std::vector<double> ln_integers_;
  std::optional<AoqCheck> aoq_check_;                      // under an AOQL
  std::vector<std::unique_ptr<QualityTerms>> grid_terms_;  // at its grid's points, made when first needed
  std::unordered_map<double, std::unique_ptr<QualityTerms>> middle_terms_;  // between the grid's points
  std::vector<std::unique_ptr<SampleTerms>>
      second_terms_;             // two stages between them, by n2: coefficients kept
  std::size_t middle_room_ = 0;  // the room of both
  std::optional<InspectedPlan> best_;
  // A figure of the last plan it was formed for (stages 0: none yet): the ASN
  // at the average of a plan without its last accept number (offer), and the
  // acceptance at the average of a plan cut after two stages (accepted_by_two).
  struct LastFigure {
    SamplingPlan plan{};
    double value = 0;
  };
  LastFigure last_asn_, last_cut_;
  // The least n2 at each a2 of the last r1 of this n1 and a1. A larger r1 sends
  // the lots with d1 = r1 to the second sample instead of rejecting them, so at
  // the same a2 and n2 it accepts more at every quality: its least n2 is no less.
  std::vector<int> last_r1_n2_;
  int third_threshold_ = 0;            // the last t of most_at_third_stage, where the next is looked for
  std::vector<double> bound_on_grid_;  // acceptance_bound_on_grid, by multiple of 32; -1: not yet
  // The least n2 of the last n1 searched, by a1 + 1, r1 and a2 less the first a2
  // (0: none): where the search for the next n1's starts.
  std::vector<std::vector<std::vector<int>>> n2_of_last_n1_;
  FarTail tail_state_;  // of the r1 being searched (start_r1)
  double price_ = 0;    // the last lambda of count_rules_ati (0: none yet)
};

}  // namespace lotvista::design
