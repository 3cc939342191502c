// The figures of every plan and share at qualities the user lists (--at
// percentages, --at-count whole counts of nonconforming units in an isolated
// lot): one tab-separated row each, the numbers a hand calculation is checked
// against. The columns are a list (at_rows.cpp): a new figure is one more entry.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/plan_figures.h"

namespace lotvista::chart {

// The most qualities one run lists.
constexpr std::size_t MAX_AT_QUALITIES = 1000;

struct AtQuality {
  double percentage = 0;            // of the units nonconforming, 0 to 100
  std::optional<long long> count;   // with --at-count: that many nonconforming units of the lot
};

// The percentages, then the counts of a lot of `lot` units as percentages of it.
std::vector<AtQuality> at_qualities(const std::vector<double>& percentages, const std::vector<long long>& counts,
                                    std::optional<int> lot);

// A header line, then per plan, per share shown and per quality one row:
// [file] major_share quality [count] acceptance asn, with a lot the stream's aoq
// and ati, with --finite the lot's acceptance_lot asn_lot aoq_lot ati_lot; with
// --curtail curtailed_asn after asn and, with a lot, curtailed_ati after ati,
// with --finite too the lot's curtailed_asn_lot and curtailed_ati_lot last.
std::string at_text(const std::vector<PlanFigures>& plans, const std::vector<AtQuality>& qualities);

}  // namespace lotvista::chart
