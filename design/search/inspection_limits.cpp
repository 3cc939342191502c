// The limit a plan of least inspection must hold, and its ATI.
#include <algorithm>
#include <vector>

#include "analysis/plan_cut.h"
#include "design/search/inspection_search.h"
#include "engine/stage_sums.h"
#include "engine/unit_probabilities.h"

namespace lotvista::design {

bool InspectionSearch::holds(const SamplingPlan& plan) {
  if (problem_.ltpd) {
    // Two stages: the fast sum decides clear of the limit, the engine within.
    if (plan.stages == 2) return scorer_.consumer_holds(plan);
    return scorer_.meets_consumer(scorer_.acceptance(scorer_.at_ltpd(), plan));
  }
  const bool within = aoq_within(plan);
  // The grid's terms of every size the search has met would grow to hundreds
  // of megabytes: past a budget they are forgotten and made again as needed;
  // so are those between the grid's points.
  constexpr std::size_t BUDGET = 4'000'000, MIDDLE_BUDGET = 2'000'000;  // terms, about 128 and 64 MB
  std::size_t room = 0;
  for (const auto& terms : grid_terms_) room += terms ? terms->room() : 0;
  if (room > BUDGET)
    for (const auto& terms : grid_terms_)
      if (terms) terms->forget();
  if (middle_room_ > MIDDLE_BUDGET) {
    middle_terms_.clear();
    for (auto& terms : second_terms_) terms.reset();
    middle_room_ = 0;
  }
  return within;
}

std::unique_ptr<QualityTerms> InspectionSearch::terms_at(double quality) const {
  const ShareSplit split = split_by_fraction(quality, fraction_);
  return std::make_unique<QualityTerms>(units_of_share(split.major, split.minor, efficiency_), limits_.max_sample,
                                        ln_integers_);
}

QualityTerms& InspectionSearch::at_grid(std::size_t k) {
  if (!grid_terms_[k]) grid_terms_[k] = terms_at(aoq_check_->grid()[k]);
  return *grid_terms_[k];
}

// h at a quality between the grid's points. The qualities the search halves
// down to are the same for every plan, and the plans it checks one after
// another share their first sample (every sample, of three stages): those
// terms are kept by quality. A second sample's size changes from plan to plan:
// its terms are made afresh at each quality, from coefficients kept by size.
double InspectionSearch::h_between(double quality, const SamplingPlan& p) {
  std::unique_ptr<QualityTerms>& kept = middle_terms_[quality];
  if (!kept) kept = terms_at(quality);
  QualityTerms& at = *kept;
  const std::size_t before = at.room();
  double h = 0.0;
  if (p.stages != 2 || at.never_accepted()) {
    h = stream(at, p).h;
  } else {
    std::unique_ptr<SampleTerms>& second = second_terms_[static_cast<std::size_t>(p.n2)];
    if (!second) {
      second = std::make_unique<SampleTerms>(p.n2, ln_integers_);
      middle_room_ += static_cast<std::size_t>(std::min<int>(p.n2, limits_.max_accept)) + 1;
    }
    second->start_evaluation(at.units());
    SampleTerms& first = at.of(p.n1);
    const double by_stage[2] = {first.at_most(p.a1), two_stage_sum(p.a2, p.a1, p.r1, first, *second)};
    const int inspected[2] = {p.n1, p.n1 + p.n2};
    h = analysis::lot_stream(by_stage, inspected, 2, problem_.lot).h;
  }
  middle_room_ += at.room() - before;
  return h;
}

// P(accepted by stage k) for each stage of the plan, from the given terms.
void InspectionSearch::accepted_by_stage(QualityTerms& at, const SamplingPlan& p, double by_stage[3]) {
  by_stage[0] = at.never_accepted() ? 0.0 : at.of(p.n1).at_most(p.a1);
  if (p.stages == 2) by_stage[1] = scorer_.acceptance(at, p);
  if (p.stages == 3) {
    by_stage[1] = accepted_by_two(at, p);
    by_stage[2] = scorer_.acceptance(at, p);
  }
}

// The acceptance of the plan cut after its second stage, as the engine sums
// it; at the average the last one is kept, as the search tries many r2 and a3
// after one a2.
double InspectionSearch::accepted_by_two(QualityTerms& at, const SamplingPlan& p) {
  const SamplingPlan cut = analysis::cut_after(p, 2);
  if (&at != &average()) return scorer_.acceptance(at, cut);
  if (!same_plan(last_cut_.plan, cut)) last_cut_ = {cut, scorer_.acceptance(at, cut)};
  return last_cut_.value;
}

// h and the ATI of the plan at the terms' quality, formed by the analysis
// library from the engine's acceptances, so they are the doubles it gives.
analysis::LotStream InspectionSearch::stream(QualityTerms& at, const SamplingPlan& p) {
  double by_stage[3] = {0, 0, 0};
  accepted_by_stage(at, p, by_stage);
  const int inspected[3] = {p.n1, p.n1 + p.n2, p.n1 + p.n2 + p.n3};
  return analysis::lot_stream(by_stage, inspected, p.stages, problem_.lot);
}

// Whether the AOQ p h(p) (at full efficiency) is at most the AOQL asked for at
// every quality (aoq_check.h), each h the double the analysis library gives.
bool InspectionSearch::aoq_within(const SamplingPlan& plan) {
  return aoq_check_->within([&](std::size_t k) { return stream(at_grid(k), plan).h; },
                            [&](double quality) { return h_between(quality, plan); },
                            [&] { pruned_(InspectionRule::aoq_grid_point_settled); });
}

// A lower bound on a two-stage plan's ATI at the average from the fast sum:
// its ATI less a margin far beyond its rounding.
double InspectionSearch::least_two_stage_ati(const SamplingPlan& p) {
  QualityTerms& at = average();
  if (at.never_accepted()) return problem_.lot;
  const double first = at.of(p.n1).at_most(p.a1);
  const double accepted = std::max(first, scorer_.fast_acceptance(at, p));
  return first * p.n1 + (accepted - first) * (p.n1 + p.n2) + std::max(0.0, 1.0 - accepted) * problem_.lot -
         fast_margin_;
}

// The ATI at the average from the search's terms.
double InspectionSearch::ati(const SamplingPlan& p) {
  QualityTerms& at = average();
  if (at.never_accepted()) return problem_.lot;
  return stream(at, p).ati;
}

}  // namespace lotvista::design
