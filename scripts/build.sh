#!/usr/bin/env bash
# Builds the LotVista programs and their compressed man pages (what install.sh
# installs) in Release into out/release, installing the build tools (cmake, a C++
# compiler, make) with apt-get where they are missing. Nothing is installed where
# they are present, and what is up to date is not rebuilt.
# The tests are not configured here: building the programs needs no test package.
# Progress goes to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || command -v c++ >/dev/null 2>&1 || missing+=(g++)
command -v make >/dev/null 2>&1 || missing+=(make)
install_packages "${missing[@]}"

# Configured every time (quick once configured), so that a build folder made
# before a program was added knows it.
cmake -S . -B out/release -DCMAKE_BUILD_TYPE=Release -DLOTVISTA_BUILD_TESTS=OFF >&2
cmake --build out/release -j "$(nproc 2>/dev/null || echo 2)" --target lotvista lotvista-chart lotvista-design lotvista-standard \
  compressed_documents >&2
