#!/usr/bin/env bash
# Every man page renders with groff's warnings all on and says nothing, and the
# text of each example (the lines between .nf and .fi) comes out of the rendering
# as a user types it: troff's escapes \e, \- and \(aq written as \, - and '.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "man page test: $*" >&2; exit 1; }
command -v groff >/dev/null 2>&1 || fail "groff is needed (Debian: groff-base)"
for page in "$top"/man/*.1; do
  name=$(basename "$page")
  warnings=$(groff -ww -man -Tutf8 "$page" 2>&1 >/dev/null) || fail "$name: groff failed"
  [ -z "$warnings" ] || fail "$name: groff warns: $warnings"
  rendered=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
  examples=$(awk '/^\.nf/ { inside = 1; next } /^\.fi/ { inside = 0 } inside && !/^\./' "$page" |
    sed -e 's/\\e/\\/g' -e 's/\\-/-/g' -e "s/\\\\(aq/'/g")
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    grep -qF -- "$(sed 's/^ *//' <<<"$line")" <<<"$rendered" || fail "$name: the example line '$line' does not render as written"
  done <<<"$examples"
done
echo "man page test: every page renders without a warning, its examples as written"
