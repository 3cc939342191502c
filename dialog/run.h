// One run of LotVista from the banner to the end line of the results file.
#pragma once

#include "platform/platform.h"

namespace lotvista {

// Always 0, the process's exit status.
int run_lotvista(const Platform& platform);

}  // namespace lotvista
