// How often each pruning rule of a search prunes, for the tests that see each
// rule at work. `Rule` is an enum class ending in `count`.
#pragma once

#include <array>
#include <cstddef>

namespace lotvista::design {

template <class Rule>
using RuleCounts = std::array<long long, static_cast<std::size_t>(Rule::count)>;

template <class Rule>
class RuleTally {
 public:
  explicit RuleTally(RuleCounts<Rule>* counts) : counts_(counts) {}
  // Counts one pruning by `rule`; true, so that it can stand in a condition.
  bool operator()(Rule rule) const {
    if (counts_) ++(*counts_)[static_cast<std::size_t>(rule)];
    return true;
  }

 private:
  RuleCounts<Rule>* counts_;
};

}  // namespace lotvista::design
