/*
 * Evaluates a plan of successive samples by carrying the cumulative count from stage to stage,
 * backwards for the chance of acceptance and forwards for the average sample number.
 * StagedAnalysis turns a percentage and a major fraction into unit probabilities, starts a
 * StagedWalk with them and then reads its result. It keeps a further walk for each shorter plan,
 * so acceptance by an earlier stage comes from the same recursion. A walk has to be started before
 * it is read, since its terms and its stored distributions belong to one set of unit
 * probabilities.
 */
#include "analysis/staged_analysis.h"

#include <algorithm>

#include "engine/probability_clamp.h"

namespace lotvista::analysis {
namespace {

int largest_size(const StagedPlan& plan) {
  int largest = 0;
  for (const PlanStage& s : plan.stages) largest = std::max(largest, s.size);
  return largest;
}

}  // namespace

// One table of logarithms, long enough for the largest sample, serves the terms of every stage.
StagedWalk::StagedWalk(const StagedPlan& plan)
    : plan_(plan), ln_integers_(ln_of_integers_up_to(largest_size(plan))) {
  for (const PlanStage& s : plan_.stages)
    terms_.push_back(std::make_unique<SampleTerms>(s.size, ln_integers_));
}

void StagedWalk::start(const UnitProbabilities& units) {
  for (auto& t : terms_) t->start_evaluation(units);
  // The stored distributions were formed from the previous units; kept, they would enter the new
  // average sample number.
  entering_.clear();
}

double StagedWalk::acceptance() {
  const int count = plan_.stage_count();
  // most[k]: the largest accept number of stage k or later; past it nothing is accepted.
  std::vector<int> most(static_cast<std::size_t>(count));
  // A suffix maximum, hence the backward loop: accept numbers -1, 1, 4 give 4, 4, 4. An accept
  // number of -1 accepts nothing at its stage.
  for (int k = count - 1; k >= 0; --k)
    most[k] = std::max(plan_.stages[k].accept, k + 1 < count ? most[k + 1] : -1);
  // later[d]: V_{k+1}(d) for the counts that stage k may leave open.
  std::vector<double> later;
  for (int k = count - 1; k >= 0; --k) {
    const PlanStage& s = plan_.stages[k];
    SampleTerms& t = *terms_[k];
    // The counts d a lot can bring into stage k: 0 for stage 1, else those the
    // stage before leaves open, never above its accept numbers still to come.
    const int low = k == 0 ? 0 : std::max(plan_.stages[k - 1].accept + 1, 0);
    const int high = k == 0 ? 0 : std::min(plan_.stages[k - 1].reject - 1, most[k]);
    // The range can be empty when no open count could still be accepted; the stage before then has
    // first > last and reads nothing from it.
    std::vector<double> here(static_cast<std::size_t>(std::max(high - low + 1, 0)), 0.0);
    // Equals the next stage's low, so later[0] stands for this count. With 50/0/3 + 50/2/3, stage
    // 2 holds counts 1 and 2, and stage 1 reads them at j - 1 for j = 1 and 2.
    const int later_low = std::max(s.accept + 1, 0);
    for (int d = low; d <= high; ++d) {
      double sum = t.at_most(s.accept - d);
      if (k + 1 < count) {
        const int first = std::max(s.accept - d + 1, 0);
        const int last = std::min({s.reject - d - 1, s.size, most[k + 1] - d});
        for (int j = first; j <= last; ++j) sum = t.exactly(j) * later[d + j - later_low] + sum;
      }
      here[d - low] = clamp_probability(sum);
    }
    later = std::move(here);
  }
  // Stage 1 is entered with count 0 alone, so one value is left; it is empty only for a plan
  // without stages.
  return later.empty() ? 0.0 : later[0];
}

// Entry d is the chance that a lot goes on to stage k with count d, so the entries sum to the
// chance of reaching it, not to 1. Stages are added on demand and kept until the next start; a
// later call for a higher k may move the storage and invalidate the returned reference.
const std::vector<double>& StagedWalk::entering(int k) {
  if (entering_.empty()) entering_.push_back({1.0});
  while (static_cast<int>(entering_.size()) < k) {
    const int from = static_cast<int>(entering_.size());  // 1-based stage whose lots go on
    const PlanStage& s = plan_.stages[from - 1];
    SampleTerms& t = *terms_[from - 1];
    const std::vector<double>& before = entering_.back();
    const int top = std::max(s.reject - 1, 0);
    std::vector<double> next(static_cast<std::size_t>(top) + 1, 0.0);
    for (int d = 0; d < static_cast<int>(before.size()); ++d) {
      if (before[d] == 0.0) continue;
      const int first = std::max(s.accept - d + 1, 0);
      const int last = std::min(s.reject - d - 1, s.size);
      for (int j = first; j <= last; ++j) next[d + j] = before[d] * t.exactly(j) + next[d + j];
    }
    entering_.push_back(std::move(next));
  }
  return entering_[static_cast<std::size_t>(k - 1)];
}

double StagedWalk::reach(int k) {
  if (k <= 1) return 1.0;
  if (k == 2) {
    // The first stage's continuing terms, summed directly.
    const PlanStage& s = plan_.stages[0];
    SampleTerms& t = *terms_[0];
    double p = 0.0;
    for (int i = std::max(s.accept + 1, 0); i <= std::min(s.reject - 1, s.size); ++i) p += t.exactly(i);
    return p;
  }
  // The lots entering stage k - 1 times the chance that it leaves them open, the
  // latter from running sums of its terms.
  const PlanStage& s = plan_.stages[k - 2];
  SampleTerms& t = *terms_[k - 2];
  const std::vector<double>& before = entering(k - 1);
  const double* terms = t.terms_through(s.size);
  std::vector<double> cumulative(static_cast<std::size_t>(s.size) + 2, 0.0);
  for (int j = 0; j <= s.size; ++j) cumulative[j + 1] = cumulative[j] + terms[j];
  double p = 0.0;
  for (int d = 0; d < static_cast<int>(before.size()); ++d) {
    if (before[d] == 0.0) continue;
    const int first = std::max(s.accept - d + 1, 0);
    const int last = std::min(s.reject - d - 1, s.size);
    // The guard also keeps the indices in range, as last can be negative and first can pass the
    // sample size. With accept 2, reject 4 and d = 1, both are 2 and the difference is terms[2]
    // alone.
    if (first <= last) p += before[d] * (cumulative[last + 1] - cumulative[first]);
  }
  return p;
}

// Each stage's size counts by the chance that the stage is reached: 50/0/3 + 50/2/3 gives 50 + 50
// P(1 or 2 in the first sample). The plan needs at least one stage.
double StagedWalk::average_sample_number() {
  double asn = plan_.stages[0].size;
  for (int k = 2; k <= plan_.stage_count(); ++k) asn = asn + plan_.stages[k - 1].size * reach(k);
  return asn;
}

StagedAnalysis::StagedAnalysis(const StagedPlan& plan) : walk_(plan) {
  for (int k = 1; k < plan.stage_count(); ++k)
    cuts_.push_back(std::make_unique<StagedWalk>(cut_after(plan, k)));
}

ShareUnits StagedAnalysis::units(double percentage, double major_fraction) const {
  const ShareSplit split = split_by_fraction(percentage, major_fraction);
  return units_of_share(split.major, split.minor, plan().efficiency);
}

namespace {

double accept_share(StagedWalk& walk, const ShareUnits& share) {
  // A settled share returns without starting the walk, which then still holds the units of an
  // earlier call.
  if (const std::optional<double> settled = settled_acceptance(share)) return *settled;
  walk.start(share.units);
  return walk.acceptance();
}

}  // namespace

double StagedAnalysis::acceptance(double percentage, double major_fraction) {
  return accept_share(walk_, units(percentage, major_fraction));
}

// Cumulative chances, as lot_stream expects: entry k is the acceptance of the plan cut after that
// stage, and the last is that of the whole plan.
std::vector<double> StagedAnalysis::accepted_by_stage(double percentage, double major_fraction) {
  const ShareUnits share = units(percentage, major_fraction);
  std::vector<double> by_stage;
  for (auto& cut : cuts_) by_stage.push_back(accept_share(*cut, share));
  by_stage.push_back(accept_share(walk_, share));
  return by_stage;
}

LotStream StagedAnalysis::stream(double percentage, double major_fraction, int lot) {
  const std::vector<double> by_stage = accepted_by_stage(percentage, major_fraction);
  std::vector<int> inspected;
  int units = 0;
  // Running totals: sizes 20, 30, 40 give 20, 50, 90.
  for (const PlanStage& s : plan().stages) inspected.push_back(units += s.size);
  return lot_stream(by_stage.data(), inspected.data(), plan().stage_count(), lot);
}

double StagedAnalysis::aoq(double percentage, double major_fraction, int lot) {
  const double e = plan().efficiency;
  return percentage * ((1.0 - e) + e * stream(percentage, major_fraction, lot).h);
}

std::optional<double> StagedAnalysis::average_sample_number(double percentage, double major_fraction) {
  const ShareUnits share = units(percentage, major_fraction);
  if (share.outcome == ShareOutcome::never_accepted) return std::nullopt;
  walk_.start(share.units);
  return walk_.average_sample_number();
}

}  // namespace lotvista::analysis
