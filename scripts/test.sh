#!/usr/bin/env bash
# Builds LotVista and runs every test: the plain suite, the same suite under the
# sanitizers, short fuzz runs, the Windows build with its tests under Wine, and
# both packages. Installs the compilers, CMake, GoogleTest, Google Benchmark,
# libFuzzer, MinGW-w64 and Wine with apt-get where they are missing, and nothing
# where they are there.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v make >/dev/null 2>&1 || missing+=(make)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
# For the chart tests, which check XML well-formedness and rendering to PNG where
# these tools are there: installed where possible, but not required.
optional=()
command -v xmllint >/dev/null 2>&1 || optional+=(libxml2-utils)
command -v rsvg-convert >/dev/null 2>&1 || optional+=(librsvg2-bin)
fuzzer_links() {
  local dir
  dir=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$dir/f.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$dir/f.cpp" -o "$dir/f" >/dev/null 2>&1
  local status=$?
  rm -rf "$dir"
  return $status
}
if ! command -v clang++ >/dev/null 2>&1; then
  missing+=(clang libclang-rt-dev)
elif ! fuzzer_links; then
  missing+=(libclang-rt-dev)
fi
install_packages "${missing[@]}"
if [ ${#optional[@]} -gt 0 ]; then
  install_packages "${optional[@]}" || echo "Could not install ${optional[*]}: the chart tests skip those checks"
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

# Fuzz smoke runs: a fixed number of executions from the committed seed corpus, with
# a fixed seed. New inputs go to a scratch corpus, not into fuzz/corpus.
# scripts/fuzz.sh runs the targets for longer.
CXX=clang++ cmake -S . -B out/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOTVISTA_WERROR=ON \
  -DLOTVISTA_BUILD_FUZZERS=ON -DLOTVISTA_BUILD_TESTS=OFF
cmake --build out/fuzz -j "$jobs" --target line_input_fuzzer run_fuzzer
for target in line_input run; do
  scratch="out/fuzz-smoke/$target"
  rm -rf "$scratch" && mkdir -p "$scratch"
  runs=20000
  [ "$target" = run ] && runs=2000
  echo "Fuzz smoke run: ${target}_fuzzer, $runs executions"
  if ! "out/fuzz/fuzz/${target}_fuzzer" -seed=1 -runs="$runs" -timeout=60 -artifact_prefix="$scratch/" \
    "$scratch" "fuzz/corpus/$target" >"$scratch.log" 2>&1; then
    tail -n 40 "$scratch.log" >&2
    echo "Fuzz smoke run of ${target}_fuzzer failed; the input is in $scratch/" >&2
    exit 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$scratch.log"
done

# Windows: the MinGW-w64 cross build, its unit tests under Wine, and the
# end-to-end suite against the .exe files (console compared after CR LF to LF,
# files byte for byte); then both packages, built and checked. Run where the cross
# compiler and Wine are present or installable.
windows_tools=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || windows_tools+=(g++-mingw-w64-x86-64-posix)
{ command -v wine64 || command -v wine || [ -x /usr/lib/wine/wine64 ]; } >/dev/null 2>&1 || windows_tools+=(wine64)
command -v groff >/dev/null 2>&1 || windows_tools+=(groff-base)
if [ ${#windows_tools[@]} -gt 0 ] && ! install_packages "${windows_tools[@]}"; then
  echo "Windows stage skipped: could not install ${windows_tools[*]}"
else
  export WINEPREFIX="$PWD/out/wine-prefix"
  mkdir -p "$WINEPREFIX"
  cmake/run-under-wine.sh wineboot --init >/dev/null 2>&1 || true
  cmake -S . -B out/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DLOTVISTA_WERROR=ON -DLOTVISTA_BUILD_TESTS=ON
  cmake --build out/windows -j "$jobs"
  ctest --test-dir out/windows --output-on-failure -j "$jobs"
  cmake -S . -B out/wine-e2e -DCMAKE_BUILD_TYPE=Release -DLOTVISTA_WERROR=ON \
    -DLOTVISTA_E2E_PROGRAMS_DIR="$PWD/out/windows"
  cmake --build out/wine-e2e -j "$jobs" --target e2e_tests
  ctest --test-dir out/wine-e2e --output-on-failure -j "$jobs"
  bash scripts/package.sh
  bash tests/package_test.sh out/packages
fi

echo "All test stages passed."
