// The standard's switching rules as a Markov chain over the states of a stream
// of lots, solved directly (Gaussian elimination with partial pivoting on at most
// 40 unknowns), not by simulation.
//
// The rules, for lots inspected one after another:
//   - Inspection starts at normal.
//   - Normal to tightened: 2 of 5 consecutive lots on normal are not accepted.
//   - Tightened to normal: 5 consecutive lots on tightened are accepted.
//   - Normal to reduced (when allowed): 10 consecutive lots on normal are
//     accepted. Production is taken to be steady and the authority's approval as
//     always given; the limit numbers for reduced inspection are not applied
//     (the standard allows reduced inspection without them).
//   - Reduced to normal: a lot on reduced is not accepted, or is accepted with
//     a count between its accept and reject numbers.
//   - Discontinuation: 5 lots not accepted during one stretch of tightened
//     inspection stop the acceptance procedure.
// Counts restart when the severity changes: the lots of another severity do not
// count towards a switch.
//
// Each lot at a severity is accepted with the chance that severity's plan gives
// at the quality, independently of the others; so the state after a lot is:
//   normal (c, r): c the acceptances since the last rejection or since normal
//     began (0 to 9), r whether a rejection lies within the last 4 lots (only
//     with c <= 3); 14 states;
//   tightened (a, k): a the consecutive acceptances (0 to 4), k the rejections
//     of this stretch (0 to 4, only where discontinuation counts); 5 or 25;
//   reduced: 1 state (an acceptance within the gap sends the next lot to normal).
// The long run, without discontinuation, is the chain's stationary distribution:
// the share of lots inspected at each severity. From a normal start with
// discontinuation, the expected lots until inspection stops and the expected
// lots accepted among them solve (I - Q) t = 1 and (I - Q) u = P over the
// transient states.
#pragma once

#include <optional>

namespace lotvista::analysis {

// The chances of one lot at each severity.
struct SeverityChances {
  double normal = 0;       // accepted on normal
  double tightened = 0;    // accepted on tightened
  double reduced = 0;      // accepted on reduced with a count within its accept number
  double reduced_gap = 0;  // accepted on reduced with a count between its accept and reject numbers
};

struct SwitchingFigures {
  // Shares of the lots at each severity in the long run, adding up to 1.
  double normal = 0, tightened = 0, reduced = 0;
  // From a normal start with discontinuation: the expected number of lots
  // inspected until inspection stops, and the share of them accepted; nothing
  // where it never stops.
  std::optional<double> lots_until_stop;
  std::optional<double> accepted_before_stop;
  // The expected lots of a stay on normal, from its start to the switch away;
  // nothing where it never ends.
  std::optional<double> stay_on_normal;
};

SwitchingFigures solve_switching(const SeverityChances& chances, bool reduced_allowed);

}  // namespace lotvista::analysis
