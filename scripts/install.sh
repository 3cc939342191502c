#!/usr/bin/env bash
# bash scripts/install.sh [--no-page] [PREFIX]
# Builds LotVista where needed and installs it into PREFIX (default ~/.local): the
# four programs into PREFIX/bin, their man pages into PREFIX/share/man/man1, the
# page into PREFIX/share/lotvista/lotvista.html, and the README with its pictures,
# the copyright file and the examples into PREFIX/share/doc/lotvista. The programs
# are built by build.sh and the page by web.sh, each installing its build tools
# with apt-get where they are missing; --no-page leaves the page out. Progress goes
# to standard error; standard output says where everything went and, where the
# shell and man do not look yet, the lines that make them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
with_page=1
if [ "${1:-}" = --no-page ]; then
  with_page=0
  shift
fi
[ $# -le 1 ] || { echo "Usage: bash scripts/install.sh [--no-page] [PREFIX]" >&2; exit 2; }
prefix=${1:-$HOME/.local}

page=""
if [ "$with_page" = 1 ]; then
  if ! page=$(bash "$top/scripts/web.sh"); then
    echo "install.sh: the page could not be built (see above), so nothing was installed;" >&2
    echo "'bash scripts/install.sh --no-page $prefix' installs the programs and their man pages without it." >&2
    exit 1
  fi
fi
bash "$top/scripts/build.sh"
# The page is installed from where web.sh built it (none with --no-page).
cmake -S "$top" -B "$top/out/release" -DLOTVISTA_PAGE="$page" >&2
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
cmake --install "$top/out/release" --prefix "$prefix" >&2

# What went where, from the list of files the install wrote.
installed() { grep -E "$1" "$top/out/release/install_manifest.txt" || true; }
list() {  # heading, then the files
  local heading=$1 file
  shift
  for file in "$@"; do
    printf '%-11s %s\n' "$heading" "$file"
    heading=""
  done
}
echo "LotVista is installed in $prefix:"
mapfile -t programs < <(installed "^$prefix/bin/")
mapfile -t pages < <(installed '/man1/[^/]*\.1\.gz$')
list "programs:" "${programs[@]}"
list "man pages:" "${pages[@]}"
if [ -n "$page" ]; then
  list "the page:" "$(installed '/lotvista/lotvista\.html$') (open it in a web browser)"
else
  echo "the page:   not installed (--no-page)"
fi
list "documents:" "$prefix/share/doc/lotvista/ (the README with its pictures, the examples, the copyright)"

# Where the shell and man do not look yet, say how to make them.
case ":${PATH:-}:" in
  *":$prefix/bin:"*) ;;
  *) echo "Add $prefix/bin to PATH to run the programs by name: export PATH=\"$prefix/bin:\$PATH\"" ;;
esac
if ! MANPATH=${MANPATH:-} manpath 2>/dev/null | tr ':' '\n' | grep -qx "$prefix/share/man"; then
  echo "Add $prefix/share/man to MANPATH for 'man lotvista': export MANPATH=\"$prefix/share/man:\$(manpath 2>/dev/null)\""
fi
