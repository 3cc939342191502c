// Searches over a whole number for where a condition that changes only once
// changes, galloping from where it was last time (neighbouring searches of the
// plan searches find it close by) and then halving the last step.
#pragma once

#include <algorithm>
#include <optional>

namespace lotvista::design {

// The largest x in [low, high] for which a falling condition holds (true up to
// some x, false after), given that it holds at low: galloping down from start,
// where it usually is, then halving the last step.
template <class Condition>
int largest_holding(int low, int start, const Condition& holds) {
  int below = start, above = start + 1;  // holds at below, once found; fails at above
  for (int step = 1; !holds(below); step *= 2) {
    above = below;
    below = std::max(low, below - step);
    if (below == low) break;
  }
  while (above - below > 1) {
    const int middle = below + (above - below) / 2;
    (holds(middle) ? below : above) = middle;
  }
  return below;
}

// The largest x in [low, high] for which a falling condition holds, given that
// it holds at low, searched from a guess of where it is: galloping up from the
// guess when it holds there, down when it fails, then halving the last step.
template <class Condition>
int largest_holding_near(int low, int guess, int high, const Condition& holds) {
  guess = std::clamp(guess, low, high);
  if (!holds(guess)) return guess == low ? low : largest_holding(low, guess - 1, holds);
  int below = guess, above = guess;  // holds at below; fails at above, once found
  for (int step = 1; above == below; step *= 2) {
    if (below == high) return high;
    above = std::min(high, below + step);
    if (holds(above)) below = above;
  }
  while (above - below > 1) {
    const int middle = below + (above - below) / 2;
    (holds(middle) ? below : above) = middle;
  }
  return below;
}

// The least x in [start, high] for which a rising condition holds (false up to
// some x, true after): galloping up from start, where it usually is, then halving
// the last step. Nothing when it fails at high.
template <class Condition>
std::optional<int> least_holding(int start, int high, const Condition& holds) {
  if (start > high) return std::nullopt;
  int failed = start - 1, at = start;  // fails at failed; holds at at, once found
  for (int step = 1; !holds(at); step *= 2) {
    if (at == high) return std::nullopt;
    failed = at;
    at = std::min(high, at + step);
  }
  while (at - failed > 1) {
    const int middle = failed + (at - failed) / 2;
    (holds(middle) ? at : failed) = middle;
  }
  return at;
}

// The least x in [low, high] for which a rising condition holds, searched from a
// guess of where it is: galloping down from the guess when it holds there, up
// when it fails, then halving the last step. Nothing when it fails at high.
template <class Condition>
std::optional<int> least_holding_near(int low, int guess, int high, const Condition& holds) {
  if (low > high) return std::nullopt;
  guess = std::clamp(guess, low, high);
  if (!holds(guess)) return least_holding(guess + 1, high, holds);
  int failed = guess, at = guess;  // fails at failed, once found; holds at at
  for (int step = 1; failed == at; step *= 2) {
    if (at == low) return low;
    failed = std::max(low, at - step);
    if (holds(failed)) at = failed;
  }
  while (at - failed > 1) {
    const int middle = failed + (at - failed) / 2;
    (holds(middle) ? at : failed) = middle;
  }
  return at;
}

}  // namespace lotvista::design
