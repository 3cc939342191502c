/*
 * Carries the chance that a lot is still undecided from stage to stage, split by nonconforming
 * units drawn and minors found. A stage draws from the remaining units by hypergeometric terms,
 * then spreads each drawn count over the minors found by the terms of found_row, whose rows stay
 * in found_ for later calls. Rejection is not stored: it is what the accepted and open chances
 * leave out. no_major_after and last_stage_at_most use the same draws, conditional on the count
 * drawn earlier.
 */
#include "analysis/lot_sampling.h"

#include <algorithm>
#include <cmath>

namespace lotvista::analysis {
namespace {

constexpr long long TABLE_SIZE = 1000000;

}  // namespace

LogFactorials::LogFactorials(long long largest) {
  const long long kept = std::min(largest, TABLE_SIZE);
  table_.resize(static_cast<std::size_t>(kept) + 1);
  for (long long k = 0; k <= kept; ++k) table_[static_cast<std::size_t>(k)] = std::lgamma(static_cast<double>(k) + 1.0);
}

double LogFactorials::operator()(long long n) const {
  return n < static_cast<long long>(table_.size()) ? table_[static_cast<std::size_t>(n)]
                                                   : std::lgamma(static_cast<double>(n) + 1.0);
}

// Logarithms, because the counts themselves overflow a double: C(5000, 2500) is above 10^1500.
double LogFactorials::choose(long long n, long long k) const { return (*this)(n) - (*this)(k) - (*this)(n - k); }

// The two chances fall short of 1 by efficiency * major_fraction, the chance of a found major. At
// efficiency 0.8 and major_fraction 0.25 they are 0.6 and 0.2, and the missing 0.2 rejects the
// lot.
LotSampling::LotSampling(const LogFactorials& logs, long long lot, long long defectives, double efficiency,
                         double major_fraction)
    : logs_(logs),
      lot_(lot),
      defectives_(defectives),
      found_minor_(efficiency * (1.0 - major_fraction)),
      missed_(1.0 - efficiency) {}

double LotSampling::Open::chance_open() const {
  double sum = 0.0;
  for (const double c : chance) sum += c;
  return sum;
}

std::vector<double> LotSampling::hypergeometric(long long lowest, long long highest, long long population,
                                                long long successes, long long draws) const {
  // From the mode outwards by the ratio of neighbouring terms, so that no term
  // the others are reached through underflows: one logarithm per call.
  const long long failures = population - successes;
  // For 3 draws from 12 units with 3 successes this is 4 * 4 / 14 = 1, whose term is 108/220. The
  // ratio 4/16 then gives 27/220 for x = 2, and 7/9 gives 84/220 for x = 0.
  const long long mode = std::clamp((draws + 1) * (successes + 1) / (population + 2), lowest, highest);
  std::vector<double> terms(static_cast<std::size_t>(highest - lowest + 1));
  const auto at = [&](long long x) -> double& { return terms[static_cast<std::size_t>(x - lowest)]; };
  at(mode) = std::exp(logs_.choose(successes, mode) + logs_.choose(failures, draws - mode) -
                      logs_.choose(population, draws));
  for (long long x = mode; x < highest; ++x)
    at(x + 1) = at(x) * static_cast<double>((successes - x) * (draws - x)) /
                static_cast<double>((x + 1) * (failures - draws + x + 1));
  for (long long x = mode; x > lowest; --x)
    at(x - 1) = at(x) * static_cast<double>(x * (failures - draws + x)) /
                static_cast<double>((successes - x + 1) * (draws - x + 1));
  return terms;
}

// A binomial term with found majors left out, so a full row sums to (found_minor_ + missed_)^x: at
// 0.6 and 0.2, x = 2 gives 0.04 + 0.24 + 0.36 = 0.64. The zero chances are handled first because
// log(0) times a zero count would be NaN.
double LotSampling::found_term(long long x, long long j) const {
  if (found_minor_ <= 0) return j == 0 ? std::pow(missed_, static_cast<double>(x)) : 0.0;
  if (missed_ <= 0) return j == x ? std::pow(found_minor_, static_cast<double>(x)) : 0.0;
  return std::exp(logs_.choose(x, j) + static_cast<double>(j) * std::log(found_minor_) +
                  static_cast<double>(x - j) * std::log(missed_));
}

// Entries depend only on x, j and the two fixed chances, so a row is extended and not recomputed.
// It may be longer than asked for. Use the reference before the next call, which may reallocate
// found_ or the row.
const std::vector<double>& LotSampling::found_row(long long x, int columns) {
  if (static_cast<long long>(found_.size()) <= x) found_.resize(static_cast<std::size_t>(x) + 1);
  std::vector<double>& row = found_[static_cast<std::size_t>(x)];
  const long long size = std::min<long long>(x, columns - 1) + 1;
  for (long long j = static_cast<long long>(row.size()); j < size; ++j) row.push_back(found_term(x, j));
  return row;
}

LotSampling::Open LotSampling::stage(const Open& before, long long sample, int accept, int reject) {
  Open next;
  next.drawn = before.drawn + sample;
  // d <= the units drawn; with no count between accept and reject nothing stays open.
  next.width = reject > accept + 1 ? static_cast<int>(std::min<long long>(reject, next.drawn + 1)) : 1;
  next.accepted = before.accepted;
  next.asn = before.asn;
  const long long population = lot_ - before.drawn;
  const long long most_before = static_cast<long long>(before.chance.size()) / before.width - 1;
  next.chance.assign(static_cast<std::size_t>((std::min(defectives_, next.drawn) + 1) * next.width), 0.0);
  for (long long so_far = 0; so_far <= most_before; ++so_far) {
    const double* weights = &before.chance[static_cast<std::size_t>(so_far * before.width)];
    // The zero rows include counts the lot cannot have. With 10 of 12 units nonconforming and 3
    // drawn, x = 0 would leave 10 in 9 units; for a sample of 3, lowest would be 4 and highest 3,
    // a range hypergeometric cannot take.
    if (std::all_of(weights, weights + before.width, [](double w) { return w == 0.0; })) continue;
    // The sample's nonconforming units, the same for every count of minors so far.
    const long long successes = defectives_ - so_far;
    // When the sample is larger than the conforming units left, the excess must be nonconforming.
    const long long lowest = std::max(0LL, sample - (population - successes));
    const long long highest = std::min(sample, successes);
    const std::vector<double> draws = hypergeometric(lowest, highest, population, successes, sample);
    for (int minors = 0; minors < before.width; ++minors) {
      const double weight = weights[minors];
      if (weight == 0.0) continue;
      // The whole sample counts wherever the lot was still open, whatever this stage then decides.
      next.asn += weight * static_cast<double>(sample);
      for (std::size_t k = 0; k < draws.size(); ++k) {
        const long long x = lowest + static_cast<long long>(k);
        const double drawn_x = weight * draws[k];
        if (drawn_x == 0.0) continue;
        const std::vector<double>& row = found_row(x, reject - minors);
        // Where every nonconforming unit is found, all x are (j = x); where none
        // is minor, none is a found minor (j = 0): the other terms are 0.
        const long long first_j = missed_ <= 0 ? x : 0, last_j = found_minor_ <= 0 ? 0 : x;
        for (long long j = first_j; j <= last_j && minors + j < reject; ++j) {
          const double chance = drawn_x * row[static_cast<std::size_t>(j)];
          const int count = minors + static_cast<int>(j);
          // With 3 of 12 units nonconforming, all found as minors, a first sample of 3 with accept
          // 0 and reject 2 adds 84/220 to accepted and puts 108/220 at x = 1, count 1, index 1 * 2
          // + 1 = 3. With reject = accept + 1 no count reaches the else branch, so one column is
          // enough.
          if (count <= accept)
            next.accepted += chance;
          else
            next.chance[static_cast<std::size_t>((so_far + x) * next.width + count)] += chance;
        }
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
    const std::vector<double> draws = hypergeometric(lowest, highest, population, successes, sample);
    double sum = 0.0;
    // None of the drawn nonconforming units may be a found major, hence the power. Minors do not
    // reject here, so the sum is an upper limit on the chance that a stage accepts.
    for (std::size_t k = 0; k < draws.size(); ++k)
      sum += draws[k] * std::pow(no_major, static_cast<double>(lowest + static_cast<long long>(k)));
    chance[static_cast<std::size_t>(so_far)] = sum;
  }
  return chance;
}

// With d minors found earlier and a cumulative accept number a, the entry that applies is k = a -
// d, and a negative k means no acceptance.
std::vector<std::vector<double>> LotSampling::last_stage_at_most(long long drawn, long long sample, int columns) {
  const long long population = lot_ - drawn;
  std::vector<std::vector<double>> rows(static_cast<std::size_t>(std::min(defectives_, drawn) + 1));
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
    const std::vector<double> draws = hypergeometric(lowest, highest, population, successes, sample);
    // Only j = x is nonzero here, so one entry per x and a single pass of sums replace the nested
    // loop. An x of kept or more exceeds each k in the row and is left out.
    if (missed_ <= 0) {  // every nonconforming unit found: x of them, then the running sums
      for (std::size_t k = 0; k < draws.size(); ++k) {
        const long long x = lowest + static_cast<long long>(k);
        if (x < kept) at_most[static_cast<std::size_t>(x)] += draws[k] * found_row(x, static_cast<int>(x + 1))[static_cast<std::size_t>(x)];
      }
      for (long long j = 1; j < kept; ++j) at_most[static_cast<std::size_t>(j)] += at_most[static_cast<std::size_t>(j - 1)];
      continue;
    }
    for (std::size_t k = 0; k < draws.size(); ++k) {
      const long long x = lowest + static_cast<long long>(k);
      const std::vector<double>& row = found_row(x, static_cast<int>(kept));
      double running = 0.0;
      for (long long j = 0; j < kept; ++j) {
        // Beyond j = x no more minors can be found, so running keeps its value. At chances 0.6 and
        // 0.2, x = 2 contributes 0.04, 0.28, 0.64 and again 0.64 for j = 0 to 3, each times
        // draws[k].
        if (j <= x) running += row[static_cast<std::size_t>(j)];
        at_most[static_cast<std::size_t>(j)] += draws[k] * running;
      }
    }
  }
  return rows;
}

}  // namespace lotvista::analysis
