#!/usr/bin/env bash
# Makes the two packages into out/packages/:
#   lotvista_<version>_amd64.deb   (install: sudo apt install ./out/packages/lotvista_*_amd64.deb)
#   LotVista-<version>-win64.zip   (unpack anywhere on Windows)
# Installs with apt-get what it needs where it is missing: cmake, g++, make, the
# MinGW-w64 cross compiler and groff (for the man pages as text in the zip).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v make >/dev/null 2>&1 || missing+=(make)
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || missing+=(g++-mingw-w64-x86-64-posix)
command -v groff >/dev/null 2>&1 || missing+=(groff-base)
install_packages "${missing[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
common=(-DCMAKE_BUILD_TYPE=Release -DLOTVISTA_BUILD_TESTS=OFF -DLOTVISTA_WERROR=ON)
cmake -S . -B out/package-linux "${common[@]}" >/dev/null
cmake --build out/package-linux -j "$jobs"
(cd out/package-linux && cpack -G DEB >/dev/null)
cmake -S . -B out/package-windows "${common[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build out/package-windows -j "$jobs"
(cd out/package-windows && cpack -G ZIP >/dev/null)

rm -rf out/packages && mkdir -p out/packages
cp out/package-linux/packages/lotvista_*_amd64.deb out/package-windows/packages/LotVista-*-win64.zip out/packages/
ls -l out/packages
