#!/usr/bin/env bash
# Builds LotVista where needed (see build.sh) and installs the three programs into
# PREFIX/bin and their man pages into PREFIX/share/man/man1 (default ~/.local).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-$HOME/.local}
bash "$top/scripts/build.sh"
cmake --install "$top/out/release" --prefix "$prefix"
