/*
 * Turns result rows into one list of points per major share, yields read straight from the rows
 * and sample numbers computed from the plan. The points keep the order of the rows, so
 * distinct_rows has to come first for ascending curves.
 */
#include "chart/curves.h"

#include <algorithm>

#include "chart/average_sample_number.h"
#include "engine/unit_probabilities.h"

namespace lotvista::chart {

std::vector<ResultRow> distinct_rows(const std::vector<ResultRow>& rows) {
  std::vector<ResultRow> sorted = rows;
  // Stable, so rows with equal percentages keep their file order and unique, which compares
  // neighbours only, retains the first: 2, 1, 2 becomes 1, 2.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ResultRow& a, const ResultRow& b) { return a.percentage < b.percentage; });
  sorted.erase(std::unique(sorted.begin(), sorted.end(),
                           [](const ResultRow& a, const ResultRow& b) { return a.percentage == b.percentage; }),
               sorted.end());
  return sorted;
}

Curves oc_curves(const std::vector<ResultRow>& rows) {
  Curves curves;
  for (const ResultRow& row : rows) {
    for (int share = 0; share < SHARE_COUNT; ++share) curves[share].push_back({row.percentage, row.yields[share]});
  }
  return curves;
}

Curves asn_curves(const SamplingPlan& plan, const std::vector<ResultRow>& rows) {
  Curves curves;
  AverageSampleNumber asn(plan);
  for (const ResultRow& row : rows) {
    for (int share = 0; share < SHARE_COUNT; ++share) {
      const ShareSplit split = split_by_share(row.percentage, share);
      if (const auto value = asn.at(split.major, split.minor)) curves[share].push_back({row.percentage, *value});
    }
  }
  return curves;
}

}  // namespace lotvista::chart
