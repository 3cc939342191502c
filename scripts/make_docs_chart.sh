#!/usr/bin/env bash
# Regenerates docs/plan80.svg, the chart of the shipped batch example shown in the
# README: builds the programs, runs examples/plan80.in in a scratch directory and
# charts its results file.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B out/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build out/release -j "$(nproc 2>/dev/null || echo 2)" --target lotvista lotvista-chart
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/plan80.in "$work/"
(cd "$work" && printf 'B\nplan80\n\n' | "$OLDPWD/out/release/lotvista" >/dev/null)
mkdir -p docs
out/release/chart/lotvista-chart "$work/plan80.csv" -o docs/plan80.svg
echo "wrote docs/plan80.svg"
