// The whole chart as one self-contained SVG document.
//
// One results file: the plan in words as the title; the exact OC curves of the
// five major shares with the file's rows as markers, dashed guides at the yields
// of the risk points and the marked AQL and LTPD points; the table of risk points;
// and for two- and three-stage plans the average sample number.
//
// Several results files: one share, one curve per plan in each of an OC and an
// ASN panel, the legend naming each plan in short form, one table row per plan.
//
// With a lot size, AOQ and ATI panels follow in both.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/risk_points.h"
#include "chart/plan_figures.h"

namespace lotvista::chart {

// The plans with their curves from 0 to top.
std::string render_chart(const std::vector<PlanFigures>& plans, double top,
                         const analysis::Requirements& requirements);

// One panel of that chart alone ("oc", "asn", "aoq" or "ati"), under the title,
// drawn width units wide with the text at the chart's sizes; nothing where the
// plans have no such panel.
std::optional<std::string> render_figure(const std::vector<PlanFigures>& plans, double top,
                                         const analysis::Requirements& requirements, const std::string& figure,
                                         double width);

}  // namespace lotvista::chart
