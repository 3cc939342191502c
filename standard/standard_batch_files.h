// Batch input files that lotvista runs as they are, one per plan looked up:
// BASE-XY.in with X the severity (n, t, r) and Y the sampling asked for (s, d,
// m; a multiple cell that resolves to a single or double plan, since a plan of
// seven stages has none). Each holds
// the results file's name, the plan's answers, the efficiency, then the AQL (below
// 100) and the plan's three risk qualities among twenty percentages evenly spaced
// up to twice its consumer's quality, sorted, each once, and -1; every line
// carries a remark saying what it is and where the plan comes from.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "standard/standard_plan_figures.h"

namespace lotvista::standard {

// "n" "s" -> "BASE-ns"
std::string batch_base_name(const std::string& base, const PlanFigures& plan);

// For a plan that the dialog takes (PlanFigures::plan).
// The percentages of a plan's batch file, in ascending order, each once, with
// the remark of each (" the AQL", " the producer's quality", ... or empty).
std::vector<std::pair<double, std::string>> batch_percentages(const StandardRequest& request, const PlanFigures& f);

std::string batch_file_text(const std::string& results_name, const StandardRequest& request,
                            const std::string& letter, const PlanFigures& plan);

}  // namespace lotvista::standard
