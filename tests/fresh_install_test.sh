#!/usr/bin/env bash
# The README's install command on a fresh checkout (the files git tracks, as they
# stand in the work tree, and nothing built), into a temporary prefix: it ends
# with status 0, names every file it installed where that file is, and the lines
# it prints for PATH and MANPATH make the shell find the programs and man the
# pages by name.
set -euo pipefail
top=$1
fail() { echo "fresh install test: $*" >&2; exit 1; }
command -v git >/dev/null 2>&1 || fail "git is needed to take the tracked files"
command -v man >/dev/null 2>&1 || fail "man is needed to read the installed pages (Debian: man-db)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/clone" "$work/prefix" "$work/elsewhere"
(cd "$top" && git ls-files -z | tar --null -T - --ignore-failed-read -cf -) | tar -xf - -C "$work/clone"
[ ! -e "$work/clone/out" ] || fail "the checkout holds out/"
prefix=$work/prefix

# As a user who has not set MANPATH and whose PATH does not name the prefix.
if ! (cd "$work/elsewhere" && env -u MANPATH bash "$work/clone/scripts/install.sh" "$prefix") \
  >"$work/said.txt" 2>"$work/progress.txt"; then
  tail -n 30 "$work/progress.txt" >&2
  fail "bash scripts/install.sh PREFIX failed on a fresh checkout"
fi
said=$(cat "$work/said.txt")

for program in lotvista lotvista-chart lotvista-design lotvista-standard; do
  for file in "bin/$program" "share/man/man1/$program.1.gz"; do
    [ -f "$prefix/$file" ] || fail "PREFIX/$file was not installed"
    grep -qE "(^| )$prefix/$file( |$)" <<<"$said" || fail "the install does not say that it put $prefix/$file there: $said"
  done
done
cmp -s "$prefix/share/lotvista/lotvista.html" "$work/clone/out/web/lotvista.html" ||
  fail "PREFIX/share/lotvista/lotvista.html is not the page that scripts/web.sh built"
grep -qE "(^| )$prefix/share/lotvista/lotvista.html " <<<"$said" || fail "the install does not say where the page is: $said"
[ -f "$prefix/share/doc/lotvista/README.md" ] || fail "the README is not in PREFIX/share/doc/lotvista/"

# The lines it prints, followed as the user would.
path_line=$(grep -o 'export PATH=.*' <<<"$said") || fail "no PATH line, though PATH does not name $prefix/bin: $said"
manpath_line=$(grep -o 'export MANPATH=.*' <<<"$said") || fail "no MANPATH line, though man does not look in $prefix/share/man: $said"
(
  unset MANPATH
  eval "$path_line"
  eval "$manpath_line"
  [ "$(command -v lotvista)" = "$prefix/bin/lotvista" ] || fail "after the PATH line, lotvista is $(command -v lotvista)"
  [ "$(lotvista --version)" = "lotvista 1.0.0" ] || fail "the installed lotvista --version says '$(lotvista --version)'"
  [ "$(man -w lotvista-design)" = "$prefix/share/man/man1/lotvista-design.1.gz" ] ||
    fail "after the MANPATH line, man -w lotvista-design gives '$(man -w lotvista-design 2>&1)'"
)
shown=$(MANWIDTH=80 man -l "$prefix/share/man/man1/lotvista.1.gz" 2>/dev/null | tr -s ' ')
grep -q "^ lotvista - operating characteristics of trinomial acceptance sampling$" <<<"$shown" ||
  fail "man -l PREFIX/share/man/man1/lotvista.1.gz does not show the page's NAME"
echo "fresh install test: installed from a fresh checkout, every file where the install says, PATH and MANPATH lines that work"
