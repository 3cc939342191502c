#include "analysis/finite_lot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "analysis/plan_analysis.h"

namespace lotvista::analysis {
namespace {

// A stage of the plan: its sample, and the cumulative counts of found minors that
// accept (at most `accept`) and reject (at least `reject`); between them the
// next stage decides.
struct Stage {
  long long sample;
  int accept;
  int reject;
};

constexpr long long TABLE_SIZE = 1000000;

std::vector<Stage> stages_of(const SamplingPlan& p) {
  if (p.stages == 1) return {{p.n1, p.a1, p.a1 + 1}};
  if (p.stages == 2) return {{p.n1, p.a1, p.r1}, {p.n2, p.a2, p.a2 + 1}};
  return {{p.n1, p.a1, p.r1}, {p.n2, p.a2, p.r2}, {p.n3, p.a3, p.a3 + 1}};
}

}  // namespace

FiniteLot::FiniteLot(const SamplingPlan& plan, long long lot) : plan_(plan), lot_(lot) {
  if (lot < largest_sample(plan)) throw std::invalid_argument("the lot must hold the plan's units");
  const long long kept = std::min(lot, TABLE_SIZE);
  log_factorial_.resize(static_cast<std::size_t>(kept) + 1);
  for (long long k = 0; k <= kept; ++k)
    log_factorial_[static_cast<std::size_t>(k)] = std::lgamma(static_cast<double>(k) + 1.0);
}

double FiniteLot::log_factorial(long long n) const {
  return n < static_cast<long long>(log_factorial_.size()) ? log_factorial_[static_cast<std::size_t>(n)]
                                                          : std::lgamma(static_cast<double>(n) + 1.0);
}

double FiniteLot::log_choose(long long n, long long k) const {
  return log_factorial(n) - log_factorial(k) - log_factorial(n - k);
}

std::vector<double> FiniteLot::hypergeometric(long long lowest, long long highest, long long population,
                                              long long successes, long long draws) const {
  // From the mode outwards by the ratio of neighbouring terms, so that no term
  // the others are reached through underflows: one logarithm per call.
  const long long failures = population - successes;
  const long long mode = std::clamp((draws + 1) * (successes + 1) / (population + 2), lowest, highest);
  std::vector<double> terms(static_cast<std::size_t>(highest - lowest + 1));
  const auto at = [&](long long x) -> double& { return terms[static_cast<std::size_t>(x - lowest)]; };
  at(mode) = std::exp(log_choose(successes, mode) + log_choose(failures, draws - mode) - log_choose(population, draws));
  for (long long x = mode; x < highest; ++x)
    at(x + 1) = at(x) * static_cast<double>((successes - x) * (draws - x)) /
                static_cast<double>((x + 1) * (failures - draws + x + 1));
  for (long long x = mode; x > lowest; --x)
    at(x - 1) = at(x) * static_cast<double>(x * (failures - draws + x)) /
                static_cast<double>((successes - x + 1) * (draws - x + 1));
  return terms;
}

FiniteLot::Evaluation FiniteLot::at_count(long long defectives, double major_fraction) const {
  const double e = plan_.efficiency;
  const double found_minor = e * (1.0 - major_fraction), missed = 1.0 - e;
  const std::vector<Stage> stages = stages_of(plan_);
  long long largest = 0;
  int counts = 0;  // found minors that can still matter: below every reject number
  for (const Stage& stage : stages) largest = std::max(largest, stage.sample), counts = std::max(counts, stage.reject);
  // terms[x][j]: P(no found major and exactly j found minors among x nonconforming units drawn).
  const long long most = std::min(largest, defectives);
  std::vector<std::vector<double>> terms(static_cast<std::size_t>(most) + 1);
  for (long long x = 0; x <= most; ++x) {
    std::vector<double>& row = terms[static_cast<std::size_t>(x)];
    row.assign(static_cast<std::size_t>(std::min<long long>(x, counts) + 1), 0.0);
    for (long long j = 0; j < static_cast<long long>(row.size()); ++j) {
      if (found_minor <= 0)
        row[j] = j == 0 ? std::pow(missed, static_cast<double>(x)) : 0.0;
      else if (missed <= 0)
        row[j] = j == x ? std::pow(found_minor, static_cast<double>(x)) : 0.0;
      else
        row[j] = std::exp(log_choose(x, j) + static_cast<double>(j) * std::log(found_minor) +
                          static_cast<double>(x - j) * std::log(missed));
    }
  }
  Evaluation result;
  // The lots still undecided, by the nonconforming units drawn so far and the
  // minors found, with their chance; in order of the units drawn.
  std::map<std::pair<long long, int>, double> open = {{{0, 0}, 1.0}};
  long long drawn = 0;
  for (const Stage& stage : stages) {
    std::map<std::pair<long long, int>, double> next;
    const long long population = lot_ - drawn;
    std::vector<double> draws;  // P(x nonconforming among the sample), for the current count so far
    long long draws_for = -1, lowest = 0;
    for (const auto& [state, weight] : open) {
      const auto [so_far, minors] = state;
      result.asn += weight * static_cast<double>(stage.sample);
      const long long successes = defectives - so_far;
      if (so_far != draws_for) {  // the same for every count of minors
        draws_for = so_far;
        lowest = std::max(0LL, stage.sample - (population - successes));
        const long long highest = std::min(stage.sample, successes);
        draws = hypergeometric(lowest, highest, population, successes, stage.sample);
      }
      for (std::size_t k = 0; k < draws.size(); ++k) {
        const long long x = lowest + static_cast<long long>(k);
        const double drawn_x = weight * draws[k];
        if (drawn_x == 0.0) continue;
        const std::vector<double>& row = terms[static_cast<std::size_t>(x)];
        for (long long j = 0; j < static_cast<long long>(row.size()) && minors + j < stage.reject; ++j) {
          const double chance = drawn_x * row[static_cast<std::size_t>(j)];
          const int count = minors + static_cast<int>(j);
          if (count <= stage.accept)
            result.acceptance += chance;
          else
            next[{so_far + x, count}] += chance;
        }
      }
    }
    open = std::move(next);
    drawn += stage.sample;
  }
  result.acceptance = std::clamp(result.acceptance, 0.0, 1.0);
  return result;
}

FiniteLot::Evaluation FiniteLot::at_percentage(double percentage, double major_fraction) const {
  const double count = std::clamp(percentage / 100.0 * static_cast<double>(lot_), 0.0, static_cast<double>(lot_));
  const long long below = static_cast<long long>(std::floor(count));
  const double part = count - static_cast<double>(below);
  const Evaluation low = at_count(below, major_fraction);
  if (part == 0.0 || below == lot_) return low;
  const Evaluation high = at_count(below + 1, major_fraction);
  return {low.acceptance + part * (high.acceptance - low.acceptance), low.asn + part * (high.asn - low.asn)};
}

}  // namespace lotvista::analysis
