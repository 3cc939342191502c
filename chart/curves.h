// The points the chart draws, in data units: per major share, the expected
// first-pass yield (OC) and the average sample number against the incoming total
// nonconformance percentage, in ascending order of percentage.
#pragma once

#include <array>
#include <vector>

#include "chart/results_reader.h"
#include "chart/svg.h"
#include "records.h"

namespace lotvista::chart {

using Curves = std::array<std::vector<Point>, SHARE_COUNT>;

// The rows sorted by percentage; a percentage that occurs in several rows is
// taken once, from its first row.
std::vector<ResultRow> distinct_rows(const std::vector<ResultRow>& rows);

// Yields of the rows as they stand in the file.
Curves oc_curves(const std::vector<ResultRow>& rows);

// For each share and percentage, with the share's major and minor percentages
// split as the console program splits them; points without conforming units are
// left out.
Curves asn_curves(const SamplingPlan& plan, const std::vector<ResultRow>& rows);

}  // namespace lotvista::chart
