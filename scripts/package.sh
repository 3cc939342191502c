#!/usr/bin/env bash
# Makes the packages into out/packages/:
#   lotvista_<version>_amd64.deb   (install: sudo apt install ./out/packages/lotvista_*_amd64.deb)
#   LotVista-<version>-win64.zip   (unpack anywhere on Windows)
# Usage: package.sh [--deb-only] [--linux-build DIR] [--windows-build DIR] [--page FILE]
# Without a build named, each is configured and built here (Release, no tests);
# with one, that build is packaged as it is. Both packages hold the page, FILE,
# or without --page the one scripts/web.sh builds. Installs with apt-get what it needs
# where it is missing: cmake, g++, make, dpkg-dev and file for the .deb; the MinGW-w64
# cross compiler and groff (the man pages as text) for the .zip.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

deb_only=false
linux_build=""
windows_build=""
page=""
while [ $# -gt 0 ]; do
  case $1 in
    --deb-only) deb_only=true ;;
    --linux-build) linux_build=${2:?--linux-build needs a folder}; shift ;;
    --windows-build) windows_build=${2:?--windows-build needs a folder}; shift ;;
    --page) page=${2:?--page needs the page lotvista.html}; shift ;;
    *) echo "package.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v make >/dev/null 2>&1 || missing+=(make)
command -v dpkg-shlibdeps >/dev/null 2>&1 || missing+=(dpkg-dev)
command -v file >/dev/null 2>&1 || missing+=(file)
if ! $deb_only && [ -z "$windows_build" ]; then
  command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || missing+=(g++-mingw-w64-x86-64-posix)
  command -v groff >/dev/null 2>&1 || missing+=(groff-base)
fi
install_packages "${missing[@]}"

[ -n "$page" ] || page=$(bash scripts/web.sh)
[ -f "$page" ] || { echo "package.sh: no page at $page" >&2; exit 1; }
page=$(cd "$(dirname "$page")" && pwd)/$(basename "$page")

jobs=$(nproc 2>/dev/null || echo 2)
common=(-DCMAKE_BUILD_TYPE=Release -DLOTVISTA_BUILD_TESTS=OFF -DLOTVISTA_WERROR=ON)
if [ -z "$linux_build" ]; then
  linux_build=out/package-linux
  cmake -S . -B "$linux_build" "${common[@]}" >/dev/null
  cmake --build "$linux_build" -j "$jobs"
fi
# A build named is packaged as it is, with the page added to what it installs.
cmake -S . -B "$linux_build" -DLOTVISTA_PAGE="$page" >/dev/null
(cd "$linux_build" && rm -rf packages && cpack -G DEB >/dev/null)
made=("$linux_build"/packages/lotvista_*_amd64.deb)
if ! $deb_only; then
  if [ -z "$windows_build" ]; then
    windows_build=out/package-windows
    cmake -S . -B "$windows_build" "${common[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
    cmake --build "$windows_build" -j "$jobs"
  fi
  cmake -S . -B "$windows_build" -DLOTVISTA_PAGE="$page" >/dev/null
  (cd "$windows_build" && rm -rf packages && cpack -G ZIP >/dev/null)
  made+=("$windows_build"/packages/LotVista-*-win64.zip)
fi

rm -rf out/packages && mkdir -p out/packages
cp "${made[@]}" out/packages/
ls -l out/packages
