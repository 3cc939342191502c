#!/usr/bin/env bash
# Builds LotVista where needed (see build.sh) and starts lotvista in the directory
# this script was started from, on this terminal, so the results file lands there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh"
exec "$top/out/release/lotvista"
