// The curves themselves as tab-separated data (--curves), for R or a
// spreadsheet: one row per point drawn, the same points as the chart's.
#pragma once

#include <string>
#include <vector>

#include "chart/plan_figures.h"

namespace lotvista::chart {

// Columns major_share, quality, acceptance (from 0 to 1) and asn, with several
// plans after file (the results file, or the typed plan), as --at has them; with a lot aoq (percent) and ati; with
// --finite first model, "process" or "lot", the lot's rows having NA for aoq
// and ati; with --curtail curtailed_asn (and with a lot curtailed_ati) at the
// OC curve's points, NA at the points only the lot's panels have. A point
// without an ASN (no conforming units) has NA there. The curves must have been
// added (add_curves).
std::string curves_text(const std::vector<PlanFigures>& plans);

}  // namespace lotvista::chart
