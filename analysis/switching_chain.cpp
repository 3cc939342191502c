#include "analysis/switching_chain.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace lotvista::analysis {
namespace {

constexpr int RUN_TO_REDUCED = 10;  // consecutive acceptances on normal
constexpr int WINDOW = 5;           // 2 rejections within this many lots on normal
constexpr int RUN_TO_NORMAL = 5;    // consecutive acceptances on tightened
constexpr int STOP_REJECTIONS = 5;  // rejections in one stretch of tightened

// The states and their moves. `counted` keeps the rejections of a stretch of
// tightened (for discontinuation); `stop` is then the absorbing state.
struct Chain {
  struct Move {
    int from, to;
    double chance;
  };
  int states = 0;
  int start = 0;  // normal, nothing counted
  int stop = -1;
  std::vector<Move> moves;
  std::vector<double> accepted;  // per state: the chance that its lot is accepted
  std::vector<int> severity;     // 0 normal, 1 tightened, 2 reduced, 3 stopped
};

Chain build(const SeverityChances& p, bool reduced_allowed, bool counted) {
  Chain chain;
  // Normal (c, r): c from 0 to RUN_TO_REDUCED - 1; r only for c < WINDOW - 1.
  const auto normal = [](int c, bool r) { return r ? RUN_TO_REDUCED + c : c; };
  const int normal_states = RUN_TO_REDUCED + (WINDOW - 1);
  const int rejections = counted ? STOP_REJECTIONS : 1;
  const auto tightened = [&](int a, int k) { return normal_states + a * rejections + k; };
  const int reduced = normal_states + RUN_TO_NORMAL * rejections;
  chain.states = reduced + 1 + (counted ? 1 : 0);
  if (counted) chain.stop = reduced + 1;
  chain.accepted.assign(chain.states, 0.0);
  chain.severity.assign(chain.states, 0);
  const auto add = [&](int from, int to, double chance) {
    if (chance > 0) chain.moves.push_back({from, to, chance});
  };
  for (int c = 0; c < RUN_TO_REDUCED; ++c) {
    for (const bool r : {false, true}) {
      if (r && c >= WINDOW - 1) continue;
      const int s = normal(c, r);
      chain.accepted[s] = p.normal;
      const int next = c + 1;
      if (next == RUN_TO_REDUCED)
        add(s, reduced_allowed ? reduced : normal(c, false), p.normal);
      else
        add(s, normal(next, r && next < WINDOW - 1), p.normal);
      add(s, r ? tightened(0, 0) : normal(0, true), 1 - p.normal);
    }
  }
  for (int a = 0; a < RUN_TO_NORMAL; ++a) {
    for (int k = 0; k < rejections; ++k) {
      const int s = tightened(a, k);
      chain.accepted[s] = p.tightened;
      chain.severity[s] = 1;
      add(s, a + 1 == RUN_TO_NORMAL ? normal(0, false) : tightened(a + 1, k), p.tightened);
      if (!counted)
        add(s, tightened(0, 0), 1 - p.tightened);
      else
        add(s, k + 1 == STOP_REJECTIONS ? chain.stop : tightened(0, k + 1), 1 - p.tightened);
    }
  }
  chain.accepted[reduced] = p.reduced + p.reduced_gap;
  chain.severity[reduced] = 2;
  add(reduced, reduced, p.reduced);
  add(reduced, normal(0, false), 1 - p.reduced);
  if (counted) chain.severity[chain.stop] = 3;
  return chain;
}

// Solves a x = b in place (a row-major, n by n); false when a is singular.
bool solve(std::vector<double>& a, std::vector<double>& b, int n) {
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int row = col + 1; row < n; ++row)
      if (std::fabs(a[row * n + col]) > std::fabs(a[pivot * n + col])) pivot = row;
    if (a[pivot * n + col] == 0.0) return false;
    if (pivot != col) {
      for (int j = 0; j < n; ++j) std::swap(a[col * n + j], a[pivot * n + j]);
      std::swap(b[col], b[pivot]);
    }
    for (int row = col + 1; row < n; ++row) {
      const double f = a[row * n + col] / a[col * n + col];
      if (f == 0.0) continue;
      for (int j = col; j < n; ++j) a[row * n + j] -= f * a[col * n + j];
      b[row] -= f * b[col];
    }
  }
  for (int row = n - 1; row >= 0; --row) {
    double x = b[row];
    for (int j = row + 1; j < n; ++j) x -= a[row * n + j] * b[j];
    b[row] = x / a[row * n + row];
  }
  return true;
}

// The states reachable from `from` by moves of a positive chance.
std::vector<bool> reachable(const Chain& chain, int from) {
  std::vector<bool> seen(chain.states, false);
  std::vector<int> open = {from};
  seen[from] = true;
  while (!open.empty()) {
    const int s = open.back();
    open.pop_back();
    for (const Chain::Move& m : chain.moves)
      if (m.from == s && !seen[m.to]) seen[m.to] = true, open.push_back(m.to);
  }
  return seen;
}

// The expected visits' sums from `start` before leaving the states `inside`:
// the number of lots, and the sum of `reward` over them; nothing when some
// state reachable from the start inside never leaves.
std::optional<std::pair<double, double>> until_leaving(const Chain& chain, const std::vector<bool>& inside,
                                                       const std::vector<double>& reward) {
  // Every state reachable inside must be able to leave.
  std::vector<bool> can_leave(chain.states, false);
  for (int s = 0; s < chain.states; ++s) can_leave[s] = !inside[s];
  for (bool changed = true; changed;) {
    changed = false;
    for (const Chain::Move& m : chain.moves)
      if (!can_leave[m.from] && can_leave[m.to]) can_leave[m.from] = changed = true;
  }
  const std::vector<bool> seen = reachable(chain, chain.start);
  std::vector<int> index(chain.states, -1);
  int n = 0;
  for (int s = 0; s < chain.states; ++s) {
    if (!inside[s] || !seen[s]) continue;
    if (!can_leave[s]) return std::nullopt;
    index[s] = n++;
  }
  // (I - Q) t = 1 and (I - Q) u = reward over the states inside, solved by
  // eliminating one state after another without a subtraction: a state's
  // diagonal is the sum of its chances of moving to another state inside or out
  // (not 1 less its chance of staying), and eliminating state k adds to the
  // moves of each earlier-linked state i the chance of going on through k,
  // q_ik q_kj / d_k, and to its way out q_ik e_k / d_k. Every figure stays a sum
  // of positive terms, so each is as accurate as the chances themselves even
  // where stopping takes 10^30 lots, which plain Gaussian elimination (the
  // diagonal 1 - q_ii near 0) gets wrong in sign. Cost: n^3 for n <= 40.
  std::vector<double> q(static_cast<std::size_t>(n) * n, 0.0), out(n, 0.0), ones(n, 1.0), rewards(n, 0.0);
  for (int s = 0; s < chain.states; ++s)
    if (index[s] >= 0) rewards[index[s]] = reward[s];
  for (const Chain::Move& m : chain.moves) {
    if (index[m.from] < 0 || m.from == m.to) continue;
    if (index[m.to] >= 0)
      q[index[m.from] * n + index[m.to]] += m.chance;
    else
      out[index[m.from]] += m.chance;
  }
  std::vector<double> diagonal(n, 0.0);
  for (int k = 0; k < n; ++k) {
    double d = out[k];
    for (int j = k + 1; j < n; ++j) d += q[k * n + j];
    if (!(d > 0)) return std::nullopt;
    diagonal[k] = d;
    for (int i = k + 1; i < n; ++i) {
      const double through = q[i * n + k] / d;
      if (through == 0.0) continue;
      for (int j = k + 1; j < n; ++j)
        if (j != i) q[i * n + j] += through * q[k * n + j];
      out[i] += through * out[k];
      ones[i] += through * ones[k];
      rewards[i] += through * rewards[k];
    }
  }
  for (int k = n - 1; k >= 0; --k) {
    for (int j = k + 1; j < n; ++j) {
      ones[k] += q[k * n + j] * ones[j];
      rewards[k] += q[k * n + j] * rewards[j];
    }
    ones[k] /= diagonal[k];
    rewards[k] /= diagonal[k];
  }
  return std::make_pair(ones[index[chain.start]], rewards[index[chain.start]]);
}

}  // namespace

SwitchingFigures solve_switching(const SeverityChances& chances, bool reduced_allowed) {
  SwitchingFigures figures;
  // The long run: pi (P - I) = 0 with the shares adding up to 1, over the states
  // reachable from the start (the others have no share). One balance equation
  // is implied by the others and gives way to the sum.
  const Chain run = build(chances, reduced_allowed, false);
  const std::vector<bool> seen = reachable(run, run.start);
  std::vector<int> index(run.states, -1);
  int n = 0;
  for (int s = 0; s < run.states; ++s)
    if (seen[s]) index[s] = n++;
  std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0), b(n, 0.0);
  // Row i: the balance of state i, sum_j pi_j P(j, i) - pi_i = 0.
  for (int s = 0; s < run.states; ++s)
    if (index[s] >= 0) a[index[s] * n + index[s]] -= 1.0;
  for (const Chain::Move& m : run.moves)
    if (index[m.from] >= 0 && index[m.to] >= 0) a[index[m.to] * n + index[m.from]] += m.chance;
  for (int j = 0; j < n; ++j) a[(n - 1) * n + j] = 1.0;
  b[n - 1] = 1.0;
  if (solve(a, b, n)) {
    double* share[] = {&figures.normal, &figures.tightened, &figures.reduced};
    for (int s = 0; s < run.states; ++s)
      if (index[s] >= 0) *share[run.severity[s]] += b[index[s]];
    // The solve's rounding may leave a share a little below zero.
    for (double* x : share) *x = std::max(0.0, std::min(1.0, *x));
  }

  const Chain stopping = build(chances, reduced_allowed, true);
  std::vector<bool> transient(stopping.states, true);
  transient[stopping.stop] = false;
  if (const auto lots = until_leaving(stopping, transient, stopping.accepted)) {
    figures.lots_until_stop = lots->first;
    figures.accepted_before_stop = lots->second / lots->first;
  }
  std::vector<bool> on_normal(run.states, false);
  for (int s = 0; s < run.states; ++s) on_normal[s] = run.severity[s] == 0;
  if (const auto stay = until_leaving(run, on_normal, run.accepted)) figures.stay_on_normal = stay->first;
  return figures;
}

}  // namespace lotvista::analysis
