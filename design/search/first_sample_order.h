// The orders in which the searches visit first samples. Plans found early prune
// the rest harder; which plan is best does not depend on the order, as every
// first sample from `first` to `last` is searched once unless `stop(n)` says
// that no plan of it or of a larger one can be better.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace lotvista::design {

// A few sizes where the best plans of a family usually are, as shares of
// `fewest` (the fewest units any plan needs), then all in order.
template <class Stop, class Search>
void likely_first_samples(int first, int last, int fewest, std::initializer_list<double> likely, const Stop& stop,
                          const Search& search) {
  std::vector<int> early;
  for (const double share : likely) {
    const int n = static_cast<int>(share * fewest);
    if (n < first || n > last || stop(n)) continue;
    if (std::find(early.begin(), early.end(), n) != early.end()) continue;
    early.push_back(n);
    search(n);
  }
  for (int n = first; n <= last && !stop(n); ++n)
    if (std::find(early.begin(), early.end(), n) == early.end()) search(n);
}

// Each n from 2 to last, first in steps of about an eighth of n, then of a
// sixty-fourth, then the rest. The best plan improves with n about as fast in
// such steps as one by one, so each pass finds a plan close to its best for a
// fraction of the cost, and prunes the next; steps much longer than that meet
// large samples with a poor best, which cost far more.
template <class Stop, class Search>
void first_samples_in_strides(int last, const Stop& stop, const Search& search) {
  std::vector<bool> searched(static_cast<std::size_t>(std::max(last, 0)) + 1, false);
  for (const int share : {8, 64, 0})
    for (int n = 2; n <= last && !stop(n); n += share > 0 ? std::max(1, n / share) : 1)
      if (!searched[n]) searched[n] = true, search(n);
}

}  // namespace lotvista::design
