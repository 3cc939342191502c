// One run of LotVista from the banner to the end line of the results file.
#pragma once

#include "platform/platform.h"

namespace lotvista {

// The process's exit status: 0, or 1 when the results file could not be written
// whole (a full disk, say), or when a batch input file was named but could not
// be read (missing, or saved as UTF-16), so that the answers came from standard
// input. Then the dialog has gone on to its end as always, the reason is on
// platform.errors, and an earlier results file that was not written over is as
// it was.
int run_lotvista(const Platform& platform);

}  // namespace lotvista
