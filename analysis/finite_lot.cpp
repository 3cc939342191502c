/*
 * Works out what a sampling plan does to one finite lot by carrying a single running state through
 * the plan's stages in order. The evaluation at a whole count of nonconforming units is the base:
 * percentages are split into a count and a remainder and interpolated between two such
 * evaluations, and the peak search calls both. Objects hold only the stages, efficiency and lot
 * size, so evaluations don't depend on earlier ones.
 */
#include "analysis/finite_lot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "analysis/plan_analysis.h"

namespace lotvista::analysis {

// Each stage's sample, and the cumulative counts of found minors that accept (at
// most `accept`) and reject (at least `reject`); between them the next stage
// decides.
FiniteLot::FiniteLot(const SamplingPlan& plan, long long lot) : FiniteLot(staged_plan(plan), lot) {}

FiniteLot::FiniteLot(const StagedPlan& plan, long long lot)
    : stages_(plan.stages), efficiency_(plan.efficiency), lot_(lot) {
  if (lot < largest_sample(plan)) throw std::invalid_argument("the lot must hold the plan's units");
}

FiniteLot::Evaluation FiniteLot::at_count(long long defectives, double major_fraction) const {
  if (defectives < 0 || defectives > lot_) throw std::invalid_argument("a lot holds 0 to N nonconforming units");
  LotSampling lot(lot_, defectives, efficiency_, major_fraction);
  LotSampling::Open open = LotSampling::start();
  for (const PlanStage& stage : stages_) open = lot.stage(open, stage.size, stage.accept, stage.reject);
  const double accepted = std::clamp(open.accepted, 0.0, 1.0), rejected = 1.0 - accepted;
  const double d = static_cast<double>(defectives), n = static_cast<double>(lot_);
  // Accepted lots keep D less the minors found, summed here as D * P minus the chance-weighted
  // finds; rejected lots keep what screening misses. Rounding can take the difference just below
  // zero when nothing remains, hence the max below.
  const double left = d * accepted - open.accepted_found + rejected * d * (1.0 - efficiency_);
  return {accepted, open.asn, std::max(0.0, left) / n * 100, open.accepted_units + rejected * n};
}

FiniteLot::Evaluation FiniteLot::at_percentage(double percentage, double major_fraction) const {
  const LotQuality quality = lot_quality(lot_, percentage);
  const Evaluation low = at_count(quality.below, major_fraction);
  // Besides saving a walk, this keeps a full lot from asking for count N + 1, which at_count
  // refuses.
  if (quality.part == 0.0) return low;
  const Evaluation high = at_count(quality.below + 1, major_fraction);
  return {quality.between(low.acceptance, high.acceptance), quality.between(low.asn, high.asn),
          quality.between(low.aoq, high.aoq), quality.between(low.ati, high.ati)};
}

RectifyingInspection::Peak FiniteLot::largest_aoq(double major_fraction, double highest) const {
  const double n = static_cast<double>(lot_);
  // The small addend keeps a product that rounds to just under a whole number from losing that
  // count.
  const long long counts = std::min(lot_, static_cast<long long>(std::floor(highest / 100.0 * n + 1e-9)));
  // `highest` may fall between counts, so it is entered first; a later count replaces it only if
  // strictly larger.
  RectifyingInspection::Peak best{at_percentage(highest, major_fraction).aoq, highest};
  const auto offer = [&](long long d) {
    const double aoq = at_count(d, major_fraction).aoq;
    if (aoq > best.aoql) best = {aoq, 100.0 * static_cast<double>(d) / n};
    return aoq;
  };
  if (counts <= EVERY_COUNT_UP_TO) {
    for (long long d = 0; d <= counts; ++d) offer(d);
    return best;
  }
  // Tracked apart from `best`, which may already hold the value at `highest` and then says nothing
  // about the grid.
  long long best_at = 0;
  double best_grid = -1;
  std::vector<long long> grid;
  for (long long k = 0; k <= EVERY_COUNT_UP_TO; ++k) grid.push_back(counts * k / EVERY_COUNT_UP_TO);
  for (std::size_t k = 0; k < grid.size(); ++k) {
    const double aoq = offer(grid[k]);
    if (aoq > best_grid) best_grid = aoq, best_at = static_cast<long long>(k);
  }
  // Between the neighbours of the best grid point, by thirds on the whole counts.
  long long low = grid[static_cast<std::size_t>(std::max(0LL, best_at - 1))];
  long long high = grid[static_cast<std::size_t>(std::min<long long>(EVERY_COUNT_UP_TO, best_at + 1))];
  // At a width of 2 the integer third is 0 and the interval would stop shrinking. From 2475 to
  // 2525 the probes are 2491 and 2509.
  while (high - low > 2) {
    const long long a = low + (high - low) / 3, b = high - (high - low) / 3;
    if (offer(a) < offer(b))
      low = a;
    else
      high = b;
  }
  for (long long d = low; d <= high; ++d) offer(d);
  return best;
}

LotQuality lot_quality(long long lot, double percentage) {
  const double count = std::clamp(percentage / 100.0 * static_cast<double>(lot), 0.0, static_cast<double>(lot));
  const long long below = static_cast<long long>(std::floor(count));
  // For 3.1 % of 250 the count is 7.75, giving 7 and 0.75.
  if (below == lot) return {below, 0.0};
  return {below, count - static_cast<double>(below)};
}

}  // namespace lotvista::analysis
