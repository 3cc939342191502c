#!/usr/bin/env bash
# Builds the page, out/web/lotvista.html (the programs' own code in WebAssembly,
# in one file that opens from disk), and prints its path. Installs with apt-get
# what the build needs where it is missing (see scripts/web_tools.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
. scripts/web_tools.sh

read -r -a missing <<<"$(web_build_packages)"
if [ ${#missing[@]} -gt 0 ]; then
  install_packages "${missing[@]}" || { echo "web.sh: could not install ${missing[*]}" >&2; exit 1; }
fi
jobs=$(nproc 2>/dev/null || echo 2)
# The toolchain is chosen when the folder is first configured, and kept.
toolchain=()
[ -f out/web/CMakeCache.txt ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake)
cmake -S . -B out/web "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release -DLOTVISTA_WERROR=ON >/dev/null
cmake --build out/web -j "$jobs" >/dev/null
echo "$PWD/out/web/lotvista.html"
