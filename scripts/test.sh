#!/usr/bin/env bash
# Builds LotVista and runs every test. Installs the compiler, CMake, GoogleTest and
# Google Benchmark with apt-get where they are missing, and nothing where they are there.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v make >/dev/null 2>&1 || missing+=(make)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)

# Plain build: warnings are errors; the benchmarks are built so they keep compiling,
# but they are not run here.
cmake -S . -B out/test -DCMAKE_BUILD_TYPE=Release -DLOTVISTA_WERROR=ON -DLOTVISTA_BUILD_BENCHMARKS=ON
cmake --build out/test -j "$jobs"
ctest --test-dir out/test --output-on-failure -j "$jobs"
