// The risk points of the plans as a table: under the OC panel of the chart, and
// as tab-separated text for --points.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/risk_points.h"
#include "chart/plan_figures.h"
#include "drawing/svg.h"

namespace lotvista::chart {

// "%.2f", or "-" for nothing.
std::string percent_text(std::optional<double> value);

// One line per share shown, in order; with several plans, a first column naming
// the file and one block of lines per plan. A header line first. With a lot
// size, the AOQL and the quality where it is reached close each line ("-" where
// the AOQ only rises).
std::string points_text(const std::vector<PlanFigures>& plans, const analysis::Requirements& requirements);

struct TableRow {
  std::string colour;
  int marker = 0;
  std::string label;
  const ShareFigures* figures = nullptr;
};

// The height the table takes on the page, with --finite two blocks of rows.
double risk_table_height(std::size_t rows, bool finite);

// With an isolated lot (finite_lot, its units), the lot's rows first under a
// heading that names it, then the process's under its own.
void draw_risk_table(drawing::Svg& svg, const std::vector<TableRow>& rows, const analysis::Requirements& requirements,
                     double top, std::optional<int> finite_lot = std::nullopt);

}  // namespace lotvista::chart
