#!/usr/bin/env bash
# Longer fuzz runs: every target for the given number of seconds (default 600), one
# after the other, growing a scratch corpus in out/fuzz-corpus from the committed
# seeds. Build first with scripts/test.sh (or the out/fuzz configuration in it).
# A failing input is written to out/fuzz-corpus/<target>-crash-*; add it to
# fuzz/corpus/<target>/ with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
for target in line_input run; do
  mkdir -p "out/fuzz-corpus/$target"
  "out/fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="out/fuzz-corpus/$target-" \
    "out/fuzz-corpus/$target" "fuzz/corpus/$target"
done
