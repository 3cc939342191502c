// The whole chart of a results file as one self-contained SVG document: the
// plan in words as its title, the OC curves of the five major shares, and for two-
// and three-stage plans the average sample number below them.
#pragma once

#include <string>

#include "chart/results_reader.h"

namespace lotvista::chart {

std::string render_chart(const ResultsData& data);

}  // namespace lotvista::chart
