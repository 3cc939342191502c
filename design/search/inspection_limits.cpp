// The limit a plan of least inspection must hold, and its ATI.
#include <algorithm>
#include <vector>

#include "analysis/plan_cut.h"
#include "design/search/inspection_search.h"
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
  // of megabytes: past a budget they are forgotten and made again as needed.
  constexpr std::size_t BUDGET = 4'000'000;  // terms, about 128 MB
  std::size_t room = 0;
  for (const auto& terms : grid_terms_) room += terms ? terms->room() : 0;
  if (room > BUDGET)
    for (const auto& terms : grid_terms_)
      if (terms) terms->forget();
  return within;
}

QualityTerms& InspectionSearch::at_grid(std::size_t k) {
  if (!grid_terms_[k]) {
    const ShareSplit split = split_by_fraction(grid_[k], fraction_);
    grid_terms_[k] = std::make_unique<QualityTerms>(units_of_share(split.major, split.minor, efficiency_),
                                                    limits_.max_sample, ln_integers_);
  }
  return *grid_terms_[k];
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
// every quality, to within 1e-6: first on a grid from the terms kept for the
// search, starting where the last plan failed, then between the grid's points by
// the bound b h(a) on [a, b] (h never rises), with fresh evaluations wherever
// that bound does not settle it.
bool InspectionSearch::aoq_within(const SamplingPlan& plan) {
  constexpr double TOLERANCE = 1e-6, NARROWEST = 1e-9;
  const double limit = *problem_.aoql;
  std::vector<double> h(grid_.size(), -1.0);
  const auto passes = [&](std::size_t k) {
    h[k] = stream(at_grid(k), plan).h;
    return grid_[k] * h[k] <= limit;
  };
  if (witness_ < grid_.size() && !passes(witness_)) return false;
  for (std::size_t k = 0; k < grid_.size(); ++k) {
    if (h[k] < 0 && !passes(k)) {
      witness_ = k;
      return false;
    }
  }
  struct Interval {
    double a, b, ha;
  };
  std::vector<Interval> open;
  for (std::size_t k = 0; k + 1 < grid_.size(); ++k)
    if (grid_[k + 1] * h[k] > limit + TOLERANCE) open.push_back({grid_[k], grid_[k + 1], h[k]});
  if (open.empty()) return true;
  SamplingPlan p = plan;
  p.efficiency = efficiency_;
  analysis::RectifyingInspection lots(p, problem_.lot);
  while (!open.empty()) {
    const Interval top = open.back();
    open.pop_back();
    if (top.b * top.ha <= limit + TOLERANCE || top.b - top.a < NARROWEST) continue;
    const double middle = (top.a + top.b) / 2, hm = lots.uninspected_share(middle, fraction_);
    if (middle * hm > limit) return false;
    open.push_back({middle, top.b, hm});
    open.push_back({top.a, middle, top.ha});
  }
  return true;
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
