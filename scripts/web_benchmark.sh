#!/usr/bin/env bash
# The page's redraw time after a keystroke in headless chromium, for the batch
# example's plan and the heaviest plan the dialog accepts, beside the native
# programs' time for the same evaluation (milliseconds, median of 9; set
# LOTVISTA_BENCH_RUNS for another count); then the design panel's time for the
# slowest designs of least inspection, each family once, beside lotvista-design's.
# Builds the page and the programs first.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
page=$(bash scripts/web.sh)
bash scripts/build.sh >/dev/null
missing=()
command -v chromium >/dev/null 2>&1 || missing+=(chromium)
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
install_packages "${missing[@]}"
(cd web/tests && npm ci --no-audit --no-fund --loglevel=error)
cd web/tests
export LOTVISTA_PAGE="$page" LOTVISTA_PROGRAMS="$PWD/../../out/release" LOTVISTA_SHOTS="$PWD/../../out/web/screenshots" \
  LOTVISTA_EXAMPLES="$PWD/../../examples"
node redraw_benchmark.mjs
node design_benchmark.mjs
