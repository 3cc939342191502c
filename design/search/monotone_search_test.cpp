#include "design/search/monotone_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace lotvista::design {
namespace {

// Every threshold, range and starting point of small ranges, against what a plain
// scan gives; the condition checks that no search looks outside its range, and
// throws past a budget of calls, so a search that never ends fails too.
TEST(MonotoneSearch, SearchesFindWhatAPlainScanFinds) {
  for (int low = 0; low <= 3; ++low)
    for (int high = low; high <= 12; ++high)
      for (int threshold = low - 1; threshold <= high + 2; ++threshold) {
        int calls = 0;
        const auto rising = [&](int x) {
          EXPECT_GE(x, low);
          EXPECT_LE(x, high);
          if (++calls > 2 * (high - low + 2)) throw std::runtime_error("too many calls");
          return x >= threshold;
        };
        const auto least_from = [&](int from) {
          return from > high || threshold > high ? std::nullopt
                                                 : std::optional<int>(std::max(from, threshold));
        };
        for (int start = low; start <= high + 1; ++start) {
          calls = 0;
          EXPECT_EQ(least_holding(start, high, rising), least_from(start))
              << low << high << threshold << start;
        }
        for (int guess = low - 2; guess <= high + 2; ++guess) {
          calls = 0;
          EXPECT_EQ(least_holding_near(low, guess, high, rising), least_from(low))
              << low << high << threshold << guess;
        }
        // A falling condition that holds at low.
        const int largest = std::min(std::max(threshold, low), high);
        const auto falling = [&](int x) {
          EXPECT_GE(x, low);
          EXPECT_LE(x, high);
          if (++calls > 2 * (high - low + 2)) throw std::runtime_error("too many calls");
          return x <= std::max(threshold, low);
        };
        for (int start = low; start <= high; ++start) {
          calls = 0;
          EXPECT_EQ(largest_holding(low, start, falling), std::min(largest, start))
              << low << high << threshold << start;
        }
        for (int guess = low - 2; guess <= high + 2; ++guess) {
          calls = 0;
          EXPECT_EQ(largest_holding_near(low, guess, high, falling), largest)
              << low << high << threshold << guess;
        }
      }
}

}  // namespace
}  // namespace lotvista::design
