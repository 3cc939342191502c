#include "analysis/lot_sampling.h"

#include <algorithm>
#include <cmath>

#include "analysis/point_probabilities.h"

namespace lotvista::analysis {
namespace {

// Below this a row of found counts is not carried on by the ratio of its
// neighbours: the next term is formed on its own, so no underflow spreads.
constexpr double SMALLEST_CARRIED = 1e-280;
// Draws after which the hypergeometric term at the mode is formed anew.
constexpr int CHAIN_LENGTH = 16;

}  // namespace

LotSampling::LotSampling(long long lot, long long defectives, double efficiency, double major_fraction)
    : lot_(lot),
      defectives_(defectives),
      found_minor_(efficiency * (1.0 - major_fraction)),
      missed_(1.0 - efficiency),
      minor_share_(found_minor_ + missed_ > 0 ? found_minor_ / (found_minor_ + missed_) : 0.0) {}

double LotSampling::Open::chance_open() const {
  double sum = 0.0;
  for (const double c : chance) sum += c;
  return sum;
}

const std::vector<double>& LotSampling::hypergeometric(long long lowest, long long highest, long long population,
                                                       long long successes, long long draws) {
  // From the mode (or the nearest count asked for) outwards by the ratio of
  // neighbouring terms, each a rounding or two, so that no term the others are
  // reached through underflows. The term at the mode is a point probability,
  // or, right after the draw of one more success from the same population and
  // sample, the last draw's term there times C(K - 1, x) C(F + 1, n - x) /
  // C(K, x) C(F, n - x) = (K - x) (F + 1) / (K (F + 1 - n + x)): a few roundings
  // more, and a point probability again every CHAIN_LENGTH draws.
  const long long failures = population - successes;
  const long long mode = std::clamp((draws + 1) * (successes + 1) / (population + 2), lowest, highest);
  Draw& last = last_draw_;
  double anchor = 0.0;
  if (last.population == population && last.draws == draws && last.successes == successes + 1 &&
      last.chained < CHAIN_LENGTH && mode >= last.lowest &&
      mode < last.lowest + static_cast<long long>(last.terms.size()) &&
      last.terms[static_cast<std::size_t>(mode - last.lowest)] >= SMALLEST_CARRIED) {
    const long long k = last.successes, f = population - k;
    anchor = last.terms[static_cast<std::size_t>(mode - last.lowest)] *
             (static_cast<double>(k - mode) * static_cast<double>(f + 1)) /
             (static_cast<double>(k) * static_cast<double>(f + 1 - draws + mode));
    ++last.chained;
  } else {
    anchor = hypergeometric_probability(mode, population, successes, draws);
    last.chained = 0;
  }
  last.population = population, last.draws = draws, last.successes = successes, last.lowest = lowest;
  std::vector<double>& terms = last.terms;
  terms.resize(static_cast<std::size_t>(highest - lowest + 1));  // every entry is written below
  const auto at = [&](long long x) -> double& { return terms[static_cast<std::size_t>(x - lowest)]; };
  at(mode) = anchor;
  for (long long x = mode; x < highest; ++x)
    at(x + 1) = at(x) * static_cast<double>((successes - x) * (draws - x)) /
                static_cast<double>((x + 1) * (failures - draws + x + 1));
  for (long long x = mode; x > lowest; --x)
    at(x - 1) = at(x) * static_cast<double>(x * (failures - draws + x)) /
                static_cast<double>((successes - x + 1) * (draws - x + 1));
  return terms;
}

// (found minor + missed)^x times the binomial chance that j of the x units not
// found majors are found minors.
double LotSampling::found_term(long long x, long long j) const {
  if (found_minor_ <= 0) return j == 0 ? std::pow(missed_, static_cast<double>(x)) : 0.0;
  if (missed_ <= 0) return j == x ? std::pow(found_minor_, static_cast<double>(x)) : 0.0;
  return std::pow(found_minor_ + missed_, static_cast<double>(x)) * binomial_probability(j, x, minor_share_);
}

const std::vector<double>& LotSampling::found_row(long long x, int columns) {
  if (static_cast<long long>(found_.size()) <= x) found_.resize(static_cast<std::size_t>(x) + 1);
  std::vector<double>& row = found_[static_cast<std::size_t>(x)];
  const long long size = std::min<long long>(x, columns - 1) + 1;
  if (found_minor_ <= 0 || missed_ <= 0) {  // one term only: j = 0 or j = x
    const long long only = found_minor_ <= 0 ? 0 : x;
    for (long long j = static_cast<long long>(row.size()); j < size; ++j)
      row.push_back(j == only ? found_term(x, j) : 0.0);
    return row;
  }
  for (long long j = static_cast<long long>(row.size()); j < size; ++j) {
    const double last = j > 0 ? row.back() : 0.0;
    // The next term from the last by C(x, j) / C(x, j - 1) and found minor / missed.
    row.push_back(last >= SMALLEST_CARRIED
                      ? last * (static_cast<double>(x - j + 1) / static_cast<double>(j)) * (found_minor_ / missed_)
                      : found_term(x, j));
  }
  return row;
}

double LotSampling::all_found(long long x) {
  if (found_minor_ == 1.0) return 1.0;  // every nonconforming unit a found minor
  if (all_found_.empty()) all_found_.reserve(32);
  while (static_cast<long long>(all_found_.size()) <= x)
    all_found_.push_back(found_term(static_cast<long long>(all_found_.size()), static_cast<long long>(all_found_.size())));
  return all_found_[static_cast<std::size_t>(x)];
}

long long LotSampling::most_that_matter(long long highest, int reject, int least_minors) const {
  if (missed_ > 0) return highest;
  return std::min<long long>(highest, reject - 1 - least_minors);
}

LotSampling::Open LotSampling::stage(const Open& before, long long sample, int accept, int reject) {
  Open next;
  next.drawn = before.drawn + sample;
  // d <= the nonconforming units drawn, at most the units drawn and the lot's
  // nonconforming units; with no count between accept and reject nothing stays open.
  const long long most_counted = std::min(defectives_, next.drawn);
  next.width = reject > accept + 1 ? static_cast<int>(std::min<long long>(reject, most_counted + 1)) : 1;
  next.accepted = before.accepted;
  next.asn = before.asn;
  next.accepted_found = before.accepted_found;
  next.accepted_units = before.accepted_units;
  const long long population = lot_ - before.drawn;
  const long long most_before = static_cast<long long>(before.chance.size()) / before.width - 1;
  // The nonconforming units the stage's sample can hold and still matter, for
  // the lots left open with `so_far` of them drawn before; below lowest, none.
  const auto first_open = [&](long long so_far) {
    const double* weights = &before.chance[static_cast<std::size_t>(so_far * before.width)];
    return std::find_if(weights, weights + before.width, [](double w) { return w != 0.0; });
  };
  const auto lowest_of = [&](long long so_far) {
    return std::max(0LL, sample - (population - (defectives_ - so_far)));
  };
  const auto highest_of = [&](long long so_far, const double* first) {
    const double* weights = &before.chance[static_cast<std::size_t>(so_far * before.width)];
    return most_that_matter(std::min(sample, defectives_ - so_far), reject, static_cast<int>(first - weights));
  };
  // With no count between accept and reject nothing stays open: no rows. Else
  // rows up to the most nonconforming units an open lot can have drawn: where
  // every one is found that is below the reject number, however large the lot.
  next.chance.clear();
  if (reject > accept + 1) {
    long long most_open = -1;
    for (long long so_far = 0; so_far <= most_before; ++so_far) {
      const double* first = first_open(so_far);
      if (first == &before.chance[static_cast<std::size_t>(so_far * before.width)] + before.width) continue;
      const long long highest = highest_of(so_far, first);
      if (highest >= lowest_of(so_far)) most_open = std::max(most_open, so_far + highest);
    }
    next.chance.assign(static_cast<std::size_t>((std::min(defectives_, most_open) + 1) * next.width), 0.0);
  }
  for (long long so_far = 0; so_far <= most_before; ++so_far) {
    const double* weights = &before.chance[static_cast<std::size_t>(so_far * before.width)];
    const double* first = first_open(so_far);
    if (first == weights + before.width) continue;
    for (int minors = 0; minors < before.width; ++minors) next.asn += weights[minors] * static_cast<double>(sample);
    // The sample's nonconforming units, the same for every count of minors so far.
    const long long successes = defectives_ - so_far;
    const long long lowest = lowest_of(so_far);
    const long long highest = highest_of(so_far, first);
    if (highest < lowest) continue;  // every lot from here is rejected
    const std::vector<double>& draws = hypergeometric(lowest, highest, population, successes, sample);
    for (int minors = 0; minors < before.width; ++minors) {
      const double weight = weights[minors];
      if (weight == 0.0) continue;
      for (std::size_t k = 0; k < draws.size(); ++k) {
        const long long x = lowest + static_cast<long long>(k);
        const double drawn_x = weight * draws[k];
        if (drawn_x == 0.0) continue;
        // j found minors among the x: accepted, or open at the count so far.
        const auto place = [&](long long j, double found) {
          const double chance = drawn_x * found;
          const int count = minors + static_cast<int>(j);
          if (count <= accept) {
            next.accepted += chance;
            next.accepted_found += chance * count;
            next.accepted_units += chance * static_cast<double>(next.drawn);
          } else {
            next.chance[static_cast<std::size_t>((so_far + x) * next.width + count)] += chance;
          }
        };
        // Where every nonconforming unit is found, all x are (j = x): one term,
        // no row kept; where none is minor, none is a found minor (j = 0).
        if (missed_ <= 0) {
          if (minors + x < reject) place(x, all_found(x));
          continue;
        }
        const std::vector<double>& row = found_row(x, reject - minors);
        const long long last_j = found_minor_ <= 0 ? 0 : x;
        for (long long j = 0; j <= last_j && minors + j < reject; ++j) place(j, row[static_cast<std::size_t>(j)]);
      }
    }
  }
  return next;
}

std::vector<double> LotSampling::no_major_after(long long drawn, long long sample) {
  const long long population = lot_ - drawn;
  const double no_major = found_minor_ + missed_;  // a nonconforming unit is not a found major
  std::vector<double> chance(static_cast<std::size_t>(std::min(defectives_, drawn) + 1), 0.0);
  for (long long so_far = 0; so_far < static_cast<long long>(chance.size()); ++so_far) {
    const long long successes = defectives_ - so_far;
    const long long lowest = std::max(0LL, sample - (population - successes));
    const long long highest = std::min(sample, successes);
    if (lowest > highest) continue;
    const std::vector<double>& draws = hypergeometric(lowest, highest, population, successes, sample);
    double sum = 0.0;
    for (std::size_t k = 0; k < draws.size(); ++k)
      sum += draws[k] * std::pow(no_major, static_cast<double>(lowest + static_cast<long long>(k)));
    chance[static_cast<std::size_t>(so_far)] = sum;
  }
  return chance;
}

std::vector<std::vector<double>> LotSampling::last_stage_at_most(long long drawn, long long sample, int columns) {
  const long long population = lot_ - drawn;
  std::vector<std::vector<double>> rows(static_cast<std::size_t>(std::min(defectives_, drawn) + 1));
  // The rows of found counts every x below needs, made first and then read.
  const long long most = std::min(sample, defectives_);
  if (missed_ > 0)
    for (long long x = 0; x <= most; ++x) found_row(x, static_cast<int>(std::min<long long>(columns, most + 1)));
  for (long long so_far = 0; so_far < static_cast<long long>(rows.size()); ++so_far) {
    const long long successes = defectives_ - so_far;
    const long long lowest = std::max(0LL, sample - (population - successes));
    const long long highest = std::min(sample, successes);
    std::vector<double>& at_most = rows[static_cast<std::size_t>(so_far)];
    if (lowest > highest) {  // no lot reaches this count
      at_most.assign(1, 0.0);
      continue;
    }
    // Beyond the most nonconforming units the sample can hold, nothing changes:
    // the row stops there, and a larger k reads its last entry.
    const long long kept = std::min<long long>(columns, highest + 1);
    at_most.assign(static_cast<std::size_t>(kept), 0.0);
    const std::vector<double>& draws = hypergeometric(lowest, highest, population, successes, sample);
    if (missed_ <= 0) {  // every nonconforming unit found: x of them, then the running sums
      for (std::size_t k = 0; k < draws.size(); ++k) {
        const long long x = lowest + static_cast<long long>(k);
        if (x < kept) at_most[static_cast<std::size_t>(x)] += draws[k] * found_row(x, static_cast<int>(x + 1))[static_cast<std::size_t>(x)];
      }
      for (long long j = 1; j < kept; ++j) at_most[static_cast<std::size_t>(j)] += at_most[static_cast<std::size_t>(j - 1)];
      continue;
    }
    // P(no found major and exactly j found minors) summed over x, then the
    // running sums: a row of x has no term past j = x.
    for (std::size_t k = 0; k < draws.size(); ++k) {
      const long long x = lowest + static_cast<long long>(k);
      const double* row = found_[static_cast<std::size_t>(x)].data();
      const double weight = draws[k];
      const std::size_t terms = static_cast<std::size_t>(std::min(x + 1, kept));
      for (std::size_t j = 0; j < terms; ++j) at_most[j] += weight * row[j];
    }
    for (long long j = 1; j < kept; ++j) at_most[static_cast<std::size_t>(j)] += at_most[static_cast<std::size_t>(j - 1)];
  }
  return rows;
}

}  // namespace lotvista::analysis
