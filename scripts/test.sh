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
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Plain build: warnings are errors; the benchmarks are built so they keep compiling,
# but they are not run here.
cmake -S . -B out/test -DCMAKE_BUILD_TYPE=Release -DLOTVISTA_WERROR=ON -DLOTVISTA_BUILD_BENCHMARKS=ON
cmake --build out/test -j "$jobs"
ctest --test-dir out/test --output-on-failure -j "$jobs"

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, with the
# standard library's own assertions: any report fails the test that met it.
cmake -S . -B out/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOTVISTA_WERROR=ON -DLOTVISTA_SANITIZE=ON
cmake --build out/asan -j "$jobs"
ctest --test-dir out/asan --output-on-failure -j "$jobs"
