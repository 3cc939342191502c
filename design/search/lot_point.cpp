/*
 * Computes the chance that a lot is accepted, still open or free of a found major, for a lot whose
 * percentage may fall between two whole counts of nonconforming units. Each figure is worked out
 * at the lower count and, when there is a fractional part, at the upper one, then joined by the
 * straight line. A plan can be walked stage by stage, or one stage can be spread with its counts
 * kept apart, so that many accept and reject numbers are read from the same sums. Spread sums feed
 * the last-stage tables, and the lists by count they need are built on first use and dropped when
 * a spread is widened.
 */
#include "design/search/lot_point.h"

#include <algorithm>

namespace lotvista::design {
namespace {

using analysis::LotSampling;

// accepted, then accepted plus the open chance at counts below c, c from 1 to the width.
std::vector<double> below_each_count(const LotSampling::Open& w) {
  // With 0.2 accepted and columns summing to 0.3 and 0.1, the result is 0.2, 0.5, 0.6: entry c
  // leaves out count c itself.
  std::vector<double> below(static_cast<std::size_t>(w.width) + 1, 0.0);
  below[0] = w.accepted;
  std::vector<double> column(static_cast<std::size_t>(w.width), 0.0);
  const int rows = static_cast<int>(w.chance.size()) / w.width;
  for (int x = 0; x < rows; ++x)
    for (int c = 0; c < w.width; ++c) column[static_cast<std::size_t>(c)] += w.chance[static_cast<std::size_t>(x * w.width + c)];
  for (int c = 0; c < w.width; ++c) below[static_cast<std::size_t>(c) + 1] = below[static_cast<std::size_t>(c)] + column[static_cast<std::size_t>(c)];
  return below;
}

// The lots of `w` left open at exactly `count` minors, as the only ones open:
// no column of minors above it, no row after the last with such a lot.
LotSampling::Open only_count(const LotSampling::Open& w, int count) {
  LotSampling::Open one;
  one.drawn = w.drawn, one.width = count + 1;
  one.chance.clear();
  // A count beyond the columns has no open lots, so the result stays empty and adds nothing later.
  if (count >= w.width) return one;
  const int rows = static_cast<int>(w.chance.size()) / w.width;
  int last = -1;
  for (int x = 0; x < rows; ++x)
    if (w.chance[static_cast<std::size_t>(x * w.width + count)] != 0.0) last = x;
  // Rows are re-laid at the narrower width count + 1, so the kept cell is the last of its row.
  one.chance.assign(static_cast<std::size_t>((last + 1) * one.width), 0.0);
  for (int x = 0; x <= last; ++x)
    one.chance[static_cast<std::size_t>(x * one.width + count)] = w.chance[static_cast<std::size_t>(x * w.width + count)];
  return one;
}

// Adds the open chances of `more`, a stage after the same draws as `to`, to
// those of `to`: the same counts of minors, rows up to where either has lots.
void add_open(LotSampling::Open& to, const LotSampling::Open& more) {
  // Cells match by flat index, which holds only while both have the same width; extra rows then
  // simply follow at the end.
  if (more.chance.size() > to.chance.size()) to.chance.resize(more.chance.size(), 0.0);
  for (std::size_t i = 0; i < more.chance.size(); ++i) to.chance[i] += more.chance[i];
}

double at(const std::vector<double>& below, int count) {
  // Clamping makes a count past the last column read the full total, and a negative one read what
  // was accepted before.
  return below[static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(below.size()) - 1))];
}

// The open lots of `w` with a chance, by count.
LotPoint::ByCount by_count(const LotSampling::Open& w) {
  LotPoint::ByCount open;
  const int rows = static_cast<int>(w.chance.size()) / w.width;
  std::vector<int>& start = open.start;
  start.assign(static_cast<std::size_t>(w.width) + 1, 0);
  for (int x = 0; x < rows; ++x) {
    const double* row = &w.chance[static_cast<std::size_t>(x) * static_cast<std::size_t>(w.width)];
    // Tallies go one place up, so the running sum below turns them into first cells: 2, 0 and 3
    // lots give starts 0, 2, 2, 5.
    for (int c = 0; c < w.width; ++c) start[static_cast<std::size_t>(c) + 1] += row[c] != 0.0;
  }
  for (int c = 0; c < w.width; ++c) start[static_cast<std::size_t>(c) + 1] += start[static_cast<std::size_t>(c)];
  open.drawn.resize(static_cast<std::size_t>(start.back()));
  open.chance.resize(static_cast<std::size_t>(start.back()));
  // A moving copy of the starts places each lot, leaving start intact; within a count, lots stay
  // in rising order of units drawn.
  std::vector<int> next(start.begin(), start.end() - 1);
  for (int x = 0; x < rows; ++x) {
    const double* row = &w.chance[static_cast<std::size_t>(x) * static_cast<std::size_t>(w.width)];
    for (int c = 0; c < w.width; ++c) {
      if (row[c] == 0.0) continue;
      const std::size_t at = static_cast<std::size_t>(next[static_cast<std::size_t>(c)]++);
      open.drawn[at] = x, open.chance[at] = row[c];
    }
  }
  return open;
}

const LotPoint::ByCount& made(LotPoint::ByCount& open, const LotSampling::Open& w) {
  // The flag is set after the assignment, which overwrites the whole struct, flag included. This
  // writes to a mutable member under const callers, so threads sharing a spread need their own
  // guard.
  if (!open.made) open = by_count(w), open.made = true;
  return open;
}

// The open chance at counts above a and below r, each weighted by the last
// stage's chance of accepting: at most last_accept - count more minors.
double through_last(const LotPoint::ByCount& open, const std::vector<std::vector<double>>& last, int a, int r,
                    int last_accept) {
  double sum = 0.0;
  const int counts = static_cast<int>(open.start.size()) - 1;
  for (int c = std::max(0, a + 1); c < std::min(r, counts); ++c) {
    for (int i = open.start[static_cast<std::size_t>(c)]; i < open.start[static_cast<std::size_t>(c) + 1]; ++i) {
      const std::vector<double>& at_most = last[static_cast<std::size_t>(open.drawn[static_cast<std::size_t>(i)])];
      const int top = static_cast<int>(at_most.size()) - 1;
      // With a = 1, r = 4 and last_accept = 5, lots at counts 2 and 3 may still gain 3 and 2
      // minors. last_accept must be at least the highest open count, or the index goes negative;
      // above the table, its last entry applies.
      sum += open.chance[static_cast<std::size_t>(i)] * at_most[static_cast<std::size_t>(std::min(last_accept - c, top))];
    }
  }
  return sum;
}

// What the walk has accepted, plus its open lots weighted by P(no found major next).
double with_no_major(const LotSampling::Open& w, const std::vector<double>& next) {
  double sum = w.accepted;
  const int rows = static_cast<int>(w.chance.size()) / w.width;
  for (int x = 0; x < rows; ++x)
    for (int c = 0; c < w.width; ++c) sum += w.chance[static_cast<std::size_t>(x * w.width + c)] * next[static_cast<std::size_t>(x)];
  return sum;
}

}  // namespace

// low_ and high_ read quality_, so it must stay declared before them. With no fractional part both
// samplings get the same count and high_ goes unused.
LotPoint::LotPoint(long long lot, double percentage, double efficiency, double major)
    : quality_(analysis::lot_quality(lot, percentage)),
      low_(lot, quality_.below, efficiency, major),
      high_(lot, quality_.below + (quality_.part > 0 ? 1 : 0), efficiency, major) {}

LotPoint::Walk LotPoint::stage(const Walk& before, int sample, int accept, int reject) {
  Walk next;
  next.low = low_.stage(before.low, sample, accept, reject);
  if (quality_.part > 0) next.high = high_.stage(before.high, sample, accept, reject);
  return next;
}

LotPoint::Walk LotPoint::walk(const SamplingPlan& p) {
  // The final stage of a longer plan rejects at its accept number plus one, leaving no lot open. A
  // single-stage plan uses r1 as given, so r1 must be a1 + 1 for the same to hold.
  Walk w = stage({}, p.n1, p.a1, p.r1);
  if (p.stages >= 2) w = stage(w, p.n2, p.a2, p.stages == 2 ? p.a2 + 1 : p.r2);
  if (p.stages == 3) w = stage(w, p.n3, p.a3, p.a3 + 1);
  return w;
}

double LotPoint::accepted(const Walk& w) const {
  return line(std::clamp(w.low.accepted, 0.0, 1.0), std::clamp(w.high.accepted, 0.0, 1.0));
}
double LotPoint::open(const Walk& w) const { return line(w.low.chance_open(), w.high.chance_open()); }
double LotPoint::asn(const Walk& w) const { return line(w.low.asn, w.high.asn); }

LotPoint::Spread LotPoint::spread(const Walk& before, int sample, int limit) {
  Spread s;
  // An accept number of -1 accepts no count, so every count below limit stays apart and a and r
  // can be chosen afterwards.
  s.walk = stage(before, sample, -1, limit);
  s.low = below_each_count(s.walk.low);
  s.open_low.made = false;
  if (quality_.part == 0) return s;
  s.high = below_each_count(s.walk.high);
  s.open_high.made = false;
  return s;
}

void LotPoint::widen(Spread& s, const Spread& first, int r, int sample, int limit) {
  // Raising the first reject number from r to r + 1 only adds the lots with exactly r minors, so
  // just those are drawn on. limit must be the one s was spread with, to keep the widths equal.
  add_open(s.walk.low, low_.stage(only_count(first.walk.low, r), sample, -1, limit));
  s.low = below_each_count(s.walk.low);
  // The list by count no longer matches the new chances and has to be rebuilt.
  s.open_low.made = false;
  if (quality_.part == 0) return;
  add_open(s.walk.high, high_.stage(only_count(first.walk.high, r), sample, -1, limit));
  s.high = below_each_count(s.walk.high);
  s.open_high.made = false;
}

double LotPoint::accepted_by(const Spread& s, int a) const {
  return quality_.part > 0 ? line(at(s.low, a + 1), at(s.high, a + 1)) : at(s.low, a + 1);
}

double LotPoint::open_between(const Spread& s, int a, int r) const {
  // For a = 1 and r = 4, entry 4 less entry 2 leaves counts 2 and 3.
  const double low = at(s.low, r) - at(s.low, a + 1);
  return quality_.part > 0 ? line(low, at(s.high, r) - at(s.high, a + 1)) : low;
}

LotPoint::NoMajor LotPoint::no_major_after(long long drawn, int sample) {
  NoMajor next;
  next.low = low_.no_major_after(drawn, sample);
  if (quality_.part > 0) next.high = high_.no_major_after(drawn, sample);
  return next;
}

double LotPoint::accepted_or_no_major(const Walk& w, const NoMajor& next) const {
  const double low = with_no_major(w.low, next.low);
  return quality_.part > 0 ? line(low, with_no_major(w.high, next.high)) : low;
}

LotPoint::Last LotPoint::last_stage(long long drawn, int sample, int columns) {
  Last last;
  last.low = low_.last_stage_at_most(drawn, sample, columns);
  if (quality_.part > 0) last.high = high_.last_stage_at_most(drawn, sample, columns);
  return last;
}

std::vector<double> LotPoint::first_units(int units) {
  // Nothing is drawn yet, so only row 0 of the table applies.
  const Last sums = last_stage(0, units, units + 1);
  const auto each = [&](const std::vector<double>& at_most, int k) {
    const double below = k > 0 ? at(at_most, k - 1) : 0.0;
    // Differences of running sums can round to just below zero, hence the floor.
    return std::max(0.0, at(at_most, k) - below);
  };
  std::vector<double> chance(static_cast<std::size_t>(units) + 1);
  for (int k = 0; k <= units; ++k)
    chance[static_cast<std::size_t>(k)] =
        quality_.part > 0 ? line(each(sums.low[0], k), each(sums.high[0], k)) : each(sums.low[0], k);
  return chance;
}

double LotPoint::accepted_with(const Spread& s, const Last& last, int a, int r, int last_accept) const {
  // Lots accepted by the spread stage and lots going on to the last one are disjoint, split at a,
  // so their chances add.
  const double low = at(s.low, a + 1) + through_last(made(s.open_low, s.walk.low), last.low, a, r, last_accept);
  if (quality_.part == 0) return low;
  return line(low, at(s.high, a + 1) + through_last(made(s.open_high, s.walk.high), last.high, a, r, last_accept));
}

}  // namespace lotvista::design
