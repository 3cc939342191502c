#!/usr/bin/env bash
# Regenerates the charts shown in the README: docs/plan80.svg, the chart of the
# shipped batch example, and docs/side_by_side.svg, that plan beside the one-stage
# plan of examples/one125.in, and docs/standard_plans.svg, the standard's normal
# plans for J at AQL 1.0 beside the least-ASN design, and docs/lots.svg, the
# least-ASN plan beside the plan of least inspection in lots of 2,000, and
# docs/isolated_lot.svg, the batch example's plan for one isolated lot of 200
# units beside the process, and docs/scheme.svg, the switching scheme of J at
# AQL 1.0 against its single plans. Builds the programs, runs the batch files in a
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
  "$top/out/release/lotvista-chart" plan80.csv --lot 200 --finite -o "$top/docs/isolated_lot.svg"
  "$top/out/release/lotvista-chart" plan80.csv one125.csv -o "$top/docs/side_by_side.svg"
  # The standard's normal plans for J at AQL 1.0 beside the least-ASN design.
  "$top/out/release/lotvista-standard" --lot 1000 --aql 1 --severity normal -o j >/dev/null
  "$top/out/release/lotvista-design" --aql 1 --ltpd 5 --stages 2 -o best >/dev/null
  for base in j-ns j-nd best-2; do printf 'B\n%s\n\n' "$base" | "$top/out/release/lotvista" >/dev/null; done
  "$top/out/release/lotvista-chart" j-ns.csv j-nd.csv best-2.csv -o "$top/docs/standard_plans.svg"
  # The least-ASN plan beside the plan of least inspection, in lots of 2,000.
  "$top/out/release/lotvista-design" --aql 1 --ltpd 5 --stages 2 --lot 2000 -o asn >/dev/null
  "$top/out/release/lotvista-design" --least-inspection --lot 2000 --average 1 --ltpd 5 --stages 2 -o ati >/dev/null
  for base in asn-2 ati-2; do printf 'B\n%s\n\n' "$base" | "$top/out/release/lotvista" >/dev/null; done
  "$top/out/release/lotvista-chart" asn-2.csv ati-2.csv --lot 2000 --average 1 -o "$top/docs/lots.svg"
  # The switching scheme of J at AQL 1.0 against its single plans.
  "$top/out/release/lotvista-standard" --lot 1000 --aql 1 --sampling single --scheme --chart "$top/docs/scheme.svg" >/dev/null
)
echo "wrote docs/plan80.svg, docs/side_by_side.svg, docs/standard_plans.svg, docs/lots.svg, docs/isolated_lot.svg and docs/scheme.svg"
