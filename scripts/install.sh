#!/usr/bin/env bash
# Builds LotVista where needed (see build.sh) and installs the four programs into
# PREFIX/bin, their man pages into PREFIX/share/man/man1 and the README with its
# charts and the examples into PREFIX/share/doc/lotvista (default ~/.local).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-$HOME/.local}
bash "$top/scripts/build.sh"
cmake --install "$top/out/release" --prefix "$prefix"
prefix=$(cd "$prefix" && pwd)
# Where the shell and man do not look yet, say how to make them.
case ":${PATH:-}:" in
  *":$prefix/bin:"*) ;;
  *) echo "Add $prefix/bin to PATH to run the programs by name: export PATH=\"$prefix/bin:\$PATH\"" ;;
esac
if ! MANPATH=${MANPATH:-} manpath 2>/dev/null | tr ':' '\n' | grep -qx "$prefix/share/man"; then
  echo "Add $prefix/share/man to MANPATH for 'man lotvista': export MANPATH=\"$prefix/share/man:\$(manpath 2>/dev/null)\""
fi
