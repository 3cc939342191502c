#!/usr/bin/env bash
# Regenerates the charts shown in the README: docs/plan80.svg, the chart of the
# shipped batch example, and docs/side_by_side.svg, that plan beside the one-stage
# plan of examples/one125.in. Builds the programs, runs both batch files in a
# scratch directory and charts their results files there.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
bash scripts/build.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/plan80.in examples/one125.in "$work/"
mkdir -p docs
(
  cd "$work"
  for base in plan80 one125; do printf 'B\n%s\n\n' "$base" | "$top/out/release/lotvista" >/dev/null; done
  "$top/out/release/lotvista-chart" plan80.csv -o "$top/docs/plan80.svg"
  "$top/out/release/lotvista-chart" plan80.csv one125.csv -o "$top/docs/side_by_side.svg"
)
echo "wrote docs/plan80.svg and docs/side_by_side.svg"
