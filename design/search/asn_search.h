// The least-ASN search of one family for a stream of lots: its state, shared by
// the files of each family (asn_search.cpp, asn_two_stages.cpp,
// asn_second_bound.cpp, asn_three_stages.cpp). The rules are asn_rules.h's.
#pragma once

#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "design/search/accept_limit_bound.h"
#include "design/search/asn_rules.h"
#include "design/search/bound_terms.h"
#include "design/search/far_tail.h"
#include "design/search/likelihood_ratio.h"
#include "design/search/plan_scorer.h"
#include "design/search/third_stage_paths.h"

namespace lotvista::design {

class AsnSearch {
 public:
  AsnSearch(const DesignProblem& problem, const DesignLimits& limits, const Progress& progress,
            AsnRuleCounts* counts);
  FamilyResult run(int stages);
  // least_alpha_step (plan_search.h) for the family; the search's problem asks
  // for alpha_to.
  std::optional<long> least_alpha_step(int stages, long from, long to, double per_percent);

 private:
  // Average sample numbers closer than this are equal.
  static constexpr double TIE = 1e-9;
  // Pruning compares bounds with the requirement only beyond this margin (as a
  // probability), so rounding in a bound can never prune a plan that meets both
  // points; the plans themselves are judged exactly.
  static constexpr double MARGIN = 1e-9;
  // The likelihood-ratio bounds' allowance.
  static constexpr double NP_MARGIN = LIKELIHOOD_RATIO_MARGIN;
  static constexpr double UNBOUNDED = std::numeric_limits<double>::infinity();

  // asn_search.cpp
  int smallest_separating_total(int largest) const;
  std::string reason_for_none(int stages) const;
  void report(int stages, int first, int last) const;
  int accept_limit_cap();
  int first_sample_limit() const;
  int later_sample_limit(int n1) const;
  double best_asn() const;
  bool first_stage_passes_too_few(double first_accepts, double largest_p2) const;
  double later_stages_accept_at_most(int n, int stages);
  bool count_rules_rule_out(int n, int stages);
  bool offer(const SamplingPlan& plan);
  void set_level(double alpha);
  void tighten_alpha(double acceptance_at_aql);
  // Looking for the least producer's risk (least_alpha_step) rather than the
  // least ASN: no plan is kept, so no rule of the ASN prunes, and each rule of
  // a first stage that keeps only its first plan found goes on to the next.
  bool least_alpha() const { return alpha_steps_.has_value(); }
  DesignedPlan confirmed(const DesignedPlan& found) const;
  bool producer_possible(double upper) const { return upper >= level_ - tail_state_.slack() - MARGIN; }
  bool consumer_possible(double lower) const { return lower <= beta_ + MARGIN; }
  void each_first_sample(int stages, int first, int last, std::initializer_list<double> likely,
                         const std::function<void(int)>& search_one);
  void start_r1(SampleTerms& first_at_aql, int r1);
  int least_r1_reaching_level(SampleTerms& first_at_aql);
  // P(d1 <= a1) of a first sample, for conditions that change once as it grows:
  // decided by the bound's sum where that is clear of the change by more than
  // its error, by the engine's otherwise, so always as the engine's decides.
  struct FirstCount {
    SampleTerms& terms;
    int a1;
    double low, high;  // the engine's sum lies between them
    template <class Condition>
    bool decides(const Condition& holds) const {
      const bool at_low = holds(low);
      return at_low == holds(high) ? at_low : holds(terms.at_most(a1));
    }
  };
  FirstCount first_count(SampleTerms& terms, BoundTerms& bound, int a1);
  void one_stage();

  // asn_two_stages.cpp
  void two_stages();
  void two_stage_first(int n1);
  bool two_stage_second(int n1, int a1, int r1, double p2, int& largest_a2, int& start_n2);

  // asn_second_bound.cpp
  double second_sample_bound(SamplingPlan p, int n2, int& largest, double floor);
  struct SecondStart {
    int n2, a2;
  };
  SecondStart second_stage_start(const SamplingPlan& p, int low, int cap, int& largest, int& hint);

  // asn_three_stages.cpp
  struct ThirdStage;
  enum class LaterStages { MAY_PASS, NONE, NONE_FROM_HERE };
  void three_stages();
  void three_stage_first(int n);
  LaterStages later_stages(int n, int a1, int r1, int& largest);
  bool three_stage_second(int n, int a1, int r1, double p2, const ThirdStagePaths& at_aql,
                          const ThirdStagePaths& at_ltpd);
  bool third_stage_may_pass(ThirdStage& third, int a2);
  bool try_third(ThirdStage& third, int a2, int r2);

  const DesignProblem problem_;
  const DesignLimits limits_;
  const Progress& progress_;
  const RuleTally<AsnRule> pruned_;
  PlanScorer scorer_;
  double level_ = 0.95;
  double beta_ = 0.10;
  FarTail tail_state_;  // of the r1 being searched (start_r1)
  int major_limit_ = 1 << 30;
  int accept_limit_ = 1 << 30;  // accept_limit_cap()
  const int lot_ = problem_.lot.value_or(1 << 30);
  int smallest_total_ = 0;
  const bool no_majors_ = scorer_.at_aql().units().p_major == 0 && scorer_.at_ltpd().units().p_major == 0;
  // The sums of the likelihood-ratio bounds (without majors), of samples of up
  // to 2n units of three stages.
  const std::vector<double> ln_integers_ = ln_of_integers_up_to(2 * limits_.max_sample);
  BoundTerms bound_aql_{scorer_.at_aql().units(), ln_integers_};
  BoundTerms bound_ltpd_{scorer_.at_ltpd().units(), ln_integers_};
  double ceiling_ = 1e300;
  double count_rules_price_ = 1.0;  // the last lambda of count_rules_rule_out
  std::optional<DesignedPlan> best_;
  // least_alpha_step: the steps still open (from, up to the one asked for now)
  // and the least that a plan met.
  struct AlphaSteps {
    long from, asked;
    double per_percent;
  };
  std::optional<AlphaSteps> alpha_steps_;
  std::optional<long> least_step_;
  bool steps_done_ = false;  // a plan met the least step
};

}  // namespace lotvista::design
