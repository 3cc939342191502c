#!/usr/bin/env bash
# A Ctrl-C (SIGINT) while output files are written, on every system, Windows under
# Wine included: one just after a temporary file is made waits until it is
# recorded, so none is left; one in the middle of a commit waits until every file
# has taken its place, so the files are all new. Either way the program ends.
# Usage: signal_hold_test.sh CHILD [RUNNER...] (the runner for a Windows program).
set -euo pipefail
child=$1
shift
fail() { echo "signal hold test: $*" >&2; exit 1; }
for place in 1 2; do
  dir=$(mktemp -d)
  printf 'earlier a' >"$dir/a.txt"
  printf 'earlier b' >"$dir/b.txt"
  status=0
  (cd "$dir" && "$@" "$child" "$place") >/dev/null 2>&1 || status=$?
  [ "$status" -ne 0 ] && [ "$status" -ne 98 ] || fail "place $place: the signal did not end the program (status $status)"
  left=$(cd "$dir" && ls -A | tr '\n' ' ')
  [ "$left" = "a.txt b.txt " ] || fail "place $place: files left: $left"
  contents="$(cat "$dir/a.txt"), $(cat "$dir/b.txt")"
  if [ "$place" = 1 ]; then expected="earlier a, earlier b"; else expected="new a, new b"; fi
  [ "$contents" = "$expected" ] || fail "place $place: the files hold '$contents', not '$expected'"
  rm -rf "$dir"
done
echo "signal hold test: a signal waits while a temporary is recorded and while files take their places"
