// A plan typed on the command line (--plan n1,a1,r1[,n2,a2,r2[,n3,a3]] and
// --efficiency PCT) in place of a results file: the console's dialog rules
// (engine/plan_rules.h) decide the plan charted, as lotvista would keep it
// from the same answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/results_reader.h"
#include "records.h"

namespace lotvista::chart {

// The counts of --plan: 3, 6 or 8 whole numbers separated by commas, each as
// the console reads a count (beyond 16 bits the nearest 16-bit count). Throws
// UsageError.
std::vector<Count> typed_counts(const std::string& value);

struct TypedPlan {
  ResultsData data;  // the plan the console keeps, with no rows
  // When the console would keep another plan than the one typed, or leave a
  // typed value unread: what it keeps and its own messages, one line each.
  std::vector<std::string> said;
};

// The efficiency is the one typed (100 when none is).
TypedPlan typed_plan(const std::string& value, const std::vector<Count>& counts,
                     std::optional<double> efficiency);

}  // namespace lotvista::chart
