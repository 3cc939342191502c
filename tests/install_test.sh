#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a user gets: the four
# programs in bin/, runnable, and their man pages in share/man/man1/, renderable.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install test: $*" >&2; exit 1; }
for program in lotvista lotvista-chart lotvista-design lotvista-standard; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program missing"
  page="$prefix/share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "share/man/man1/$program.1.gz missing"
  if command -v man >/dev/null 2>&1; then
    rendered=$(MANWIDTH=80 man -l "$page" 2>&1) || fail "man -l $program.1.gz failed"
  elif command -v groff >/dev/null 2>&1; then
    rendered=$(gzip -dc "$page" | groff -man -Tutf8 -P-cbou 2>&1) || fail "groff -man $program.1.gz failed"
  else
    fail "neither man nor groff is installed to render the man pages (Debian: groff-base)"
  fi
  grep -A1 "^NAME" <<<"$rendered" | grep -q "^ *$program " || fail "$program.1 does not name $program"
done
[ "$("$prefix/bin/lotvista-chart" --version)" = "lotvista-chart 1.0.0" ] || fail "installed lotvista-chart does not run"
"$prefix/bin/lotvista-design" --aql 1 --ltpd 5 --stages 1 | grep -q "n1=132 a1=3 r1=4" || fail "installed lotvista-design does not run"
# The installed console program runs the documented example to its end.
work="$prefix/work"
mkdir "$work"
printf 'plan80\n80\n1\n4\n80\n4\n5\n95\n0.5\n1\n2.5\n-1\n' >"$work/plan80.in"
(cd "$work" && printf 'B\nplan80\n\n' | "$prefix/bin/lotvista" >/dev/null)
tail -c 34 "$work/plan80.csv" | grep -q -- "-1, ...End of Input Signal...,,,," || fail "installed lotvista gave no results file"
"$prefix/bin/lotvista-chart" "$work/plan80.csv" && [ -s "$work/plan80.svg" ] || fail "installed lotvista-chart drew nothing"
"$prefix/bin/lotvista-standard" --lot 1000 --aql 1 | grep -q "code letter J" || fail "installed lotvista-standard does not run"
# Every picture the installed README links is installed beside it.
doc="$prefix/share/doc/lotvista"
for picture in $(grep -o '](docs/[^)]*)' "$doc/README.md" | sed 's/^](//; s/)$//' | sort -u); do
  [ -f "$doc/$picture" ] || fail "the installed README links $picture, which is not installed"
done
echo "install test: the four programs and their man pages installed"
