#!/usr/bin/env bash
# Longer fuzz runs: every target for the given number of seconds (default 600),
# all at the same time, each growing a scratch corpus in out/fuzz-corpus/<target>
# from the committed seeds (and with the words of fuzz/<target>.dict where there
# is one). Build first with scripts/test.sh (or the out/fuzz
# configuration in it). Logs go to out/fuzz-corpus/<target>.log; a failing input
# to out/fuzz-corpus/<target>-crash-* (add it to fuzz/corpus/<target>/ with the
# fix). Prints each target's executions and ends non-zero when any found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/fuzz_targets.sh
seconds=${1:-600}
pids=()
for target in "${FUZZ_TARGETS[@]}"; do
  [ -x "out/fuzz/fuzz/${target}_fuzzer" ] || { echo "fuzz.sh: out/fuzz/fuzz/${target}_fuzzer is not built" >&2; exit 1; }
  mkdir -p "out/fuzz-corpus/$target"
  dictionary=()
  [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
  "out/fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="out/fuzz-corpus/$target-" "${dictionary[@]}" \
    "out/fuzz-corpus/$target" "fuzz/corpus/$target" >"out/fuzz-corpus/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for k in "${!FUZZ_TARGETS[@]}"; do
  target=${FUZZ_TARGETS[$k]}
  if wait "${pids[$k]}"; then verdict="no finding"; else verdict="FOUND A FAULT (see out/fuzz-corpus/$target.log)"; failed=1; fi
  executions=$(grep -E '^stat::number_of_executed_units:' "out/fuzz-corpus/$target.log" | awk '{print $2}')
  echo "${target}_fuzzer: ${executions:-?} executions in ${seconds} s, $verdict"
done
exit $failed
