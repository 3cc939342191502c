#!/usr/bin/env bash
# Builds LotVista and runs every test, in six stages:
#   plain      the test suite (warnings are errors), with the install test
#   sanitized  the same suite under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz       short runs of every fuzz target from its seeds
#   windows    the MinGW-w64 cross build, its unit tests and the end-to-end suite
#              under Wine
#   web        the page (WebAssembly) built, and used in Debian's chromium as a
#              user uses it, compared with the plain build's programs
#   packages   the .deb from the plain build and the win64 .zip from the Windows
#              build, each with the page, checked
# Installs with apt-get what each stage needs where it is missing, and nothing
# where it is there. A stage that cannot run fails the command; to leave stages
# out on purpose, name them in LOTVISTA_SKIP_STAGES (for example
# LOTVISTA_SKIP_STAGES=windows). The summary says which stages ran.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
. scripts/fuzz_targets.sh
. scripts/web_tools.sh

all_stages=(plain sanitized fuzz windows web packages)
requested=${LOTVISTA_SKIP_STAGES:-}
skipped=" ${requested//,/ } "
for name in $skipped; do
  [[ " ${all_stages[*]} " == *" $name "* ]] || { echo "LOTVISTA_SKIP_STAGES: no stage '$name' (stages: ${all_stages[*]})" >&2; exit 2; }
done
wanted() { [[ "$skipped" != *" $1 "* ]]; }
ran=()
left_out=()

# Installs what a stage needs, or fails the command naming the stage.
needs() {
  local stage=$1
  shift
  [ $# -gt 0 ] || return 0
  if ! install_packages "$@"; then
    echo "The $stage stage cannot run: could not install $*." >&2
    echo "Install them, or leave the stage out with LOTVISTA_SKIP_STAGES=$stage (see HACKING.md)." >&2
    exit 1
  fi
}
have() { command -v "$1" >/dev/null 2>&1; }
wine_found() { have wine64 || have wine || [ -x /usr/lib/wine/wine64 ]; }
fuzzer_links() {
  local dir status
  dir=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$dir/f.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$dir/f.cpp" -o "$dir/f" >/dev/null 2>&1
  status=$?
  rm -rf "$dir"
  return $status
}

jobs=$(nproc 2>/dev/null || echo 2)
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The tools of the plain and sanitized suites: the chart tests check every SVG
# with xmllint and rsvg-convert, the install tests render the man pages with groff
# and man, and the README's install command builds the page too.
read -r -a suite_tools <<<"$(web_build_packages)"
have cmake || suite_tools+=(cmake)
have g++ || suite_tools+=(g++)
have make || suite_tools+=(make)
[ -f /usr/include/gtest/gtest.h ] || suite_tools+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || suite_tools+=(libbenchmark-dev)
have xmllint || suite_tools+=(libxml2-utils)
have rsvg-convert || suite_tools+=(librsvg2-bin)
have groff || suite_tools+=(groff-base)
have man || suite_tools+=(man-db)
have git || suite_tools+=(git)
have script || suite_tools+=(bsdutils)

# One run of the suite: configure the build folder with the given options, build,
# and run every test.
suite_stage() {
  local stage=$1 folder=$2
  shift 2
  if ! wanted "$stage"; then
    left_out+=("$stage")
    return
  fi
  needs "$stage" "${suite_tools[@]}"
  cmake -S . -B "$folder" -DLOTVISTA_WERROR=ON "$@"
  cmake --build "$folder" -j "$jobs"
  ctest --test-dir "$folder" --output-on-failure -j "$jobs"
  ran+=("$stage")
}
# The benchmarks are built so that they keep compiling, but not run here.
suite_stage plain out/test -DCMAKE_BUILD_TYPE=Release -DLOTVISTA_BUILD_BENCHMARKS=ON
# Any sanitizer report fails the test that met it.
suite_stage sanitized out/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOTVISTA_SANITIZE=ON

if wanted fuzz; then
  fuzz_tools=()
  have cmake || fuzz_tools+=(cmake)
  have make || fuzz_tools+=(make)
  if ! have clang++; then
    fuzz_tools+=(clang libclang-rt-dev)
  elif ! fuzzer_links; then
    fuzz_tools+=(libclang-rt-dev)
  fi
  needs fuzz "${fuzz_tools[@]}"
  # A fixed number of executions from the committed seeds, with a fixed seed; new
  # inputs go to a scratch corpus. scripts/fuzz.sh runs the targets for longer.
  CXX=clang++ cmake -S . -B out/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOTVISTA_WERROR=ON \
    -DLOTVISTA_BUILD_FUZZERS=ON -DLOTVISTA_BUILD_TESTS=OFF
  cmake --build out/fuzz -j "$jobs" --target "${FUZZ_TARGETS[@]/%/_fuzzer}"
  for target in "${FUZZ_TARGETS[@]}"; do
    scratch="out/fuzz-smoke/$target"
    rm -rf "$scratch" && mkdir -p "$scratch"
    runs=${FUZZ_SMOKE_RUNS[$target]}
    echo "Fuzz smoke run: ${target}_fuzzer, $runs executions"
    dictionary=()
    [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
    if ! "out/fuzz/fuzz/${target}_fuzzer" -seed=1 -runs="$runs" -timeout=60 -artifact_prefix="$scratch/" "${dictionary[@]}" \
      "$scratch" "fuzz/corpus/$target" >"$scratch.log" 2>&1; then
      tail -n 40 "$scratch.log" >&2
      echo "Fuzz smoke run of ${target}_fuzzer failed; the input is in $scratch/" >&2
      exit 1
    fi
    grep -E '^#[0-9]+[[:space:]]+DONE' "$scratch.log"
  done
  ran+=(fuzz)
else
  left_out+=(fuzz)
fi

if wanted windows; then
  windows_tools=()
  have x86_64-w64-mingw32-g++-posix || windows_tools+=(g++-mingw-w64-x86-64-posix)
  wine_found || windows_tools+=(wine64)
  have groff || windows_tools+=(groff-base)
  [ -f /usr/src/googletest/CMakeLists.txt ] || windows_tools+=(googletest)
  needs windows "${windows_tools[@]}"
  export WINEPREFIX="$PWD/out/wine-prefix"
  mkdir -p "$WINEPREFIX"
  cmake/run-under-wine.sh wineboot --init >/dev/null 2>&1 || true
  cmake -S . -B out/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DLOTVISTA_WERROR=ON -DLOTVISTA_BUILD_TESTS=ON
  cmake --build out/windows -j "$jobs"
  # Wine now and then fails to start a program at all (the test ends at once with
  # no output, and passes when run again): a test that fails is run once more. A
  # fault of the program fails both times.
  ctest --test-dir out/windows --output-on-failure -j "$jobs" --repeat until-pass:2
  cmake -S . -B out/wine-e2e -DCMAKE_BUILD_TYPE=Release -DLOTVISTA_WERROR=ON \
    -DLOTVISTA_E2E_PROGRAMS_DIR="$PWD/out/windows"
  cmake --build out/wine-e2e -j "$jobs" --target e2e_tests
  ctest --test-dir out/wine-e2e --output-on-failure -j "$jobs" --repeat until-pass:2
  ran+=(windows)
else
  left_out+=(windows)
fi

if wanted web; then
  # The page's tests compare it with the plain build's programs.
  wanted plain || { echo "The web stage compares the page with the plain build: leave out both or neither" >&2; exit 1; }
  read -r -a web_tools <<<"$(web_build_packages)"
  have chromium || web_tools+=(chromium)
  have node || web_tools+=(nodejs)
  have npm || web_tools+=(npm)
  needs web "${web_tools[@]}"
  page=$(bash scripts/web.sh)
  # puppeteer-core as the committed lock file pins it; it downloads no browser.
  if ! (cd web/tests && npm ci --no-audit --no-fund --loglevel=error); then
    echo "The web stage cannot run: npm could not install web/tests/package-lock.json." >&2
    echo "Check the npm registry, or leave the stage out with LOTVISTA_SKIP_STAGES=web (see HACKING.md)." >&2
    exit 1
  fi
  rm -rf out/web/screenshots
  (cd web/tests && LOTVISTA_PAGE="$page" LOTVISTA_PROGRAMS="$PWD/../../out/test" \
    LOTVISTA_SHOTS="$PWD/../../out/web/screenshots" LOTVISTA_EXAMPLES="$PWD/../../examples" node --test module.test.mjs page.test.mjs companions.test.mjs accessibility.test.mjs)
  echo "The page's screenshots are in out/web/screenshots/"
  ran+=(web)
else
  left_out+=(web)
fi

if wanted packages; then
  # The .deb comes from the plain build and the .zip from the Windows build, as
  # they stand, each with the page; the .deb needs neither MinGW-w64 nor Wine.
  wanted plain || { echo "The packages stage packages the plain build: leave out both or neither" >&2; exit 1; }
  package_tools=()
  have dpkg-shlibdeps || package_tools+=(dpkg-dev)
  have file || package_tools+=(file)  # cpack reads the programs' libraries with it
  have lintian || package_tools+=(lintian)  # Debian's checks of the .deb
  needs packages "${package_tools[@]}"
  if wanted windows; then
    bash scripts/package.sh --linux-build out/test --windows-build out/windows --page "$(bash scripts/web.sh)"
    bash tests/package_test.sh out/packages
  else
    bash scripts/package.sh --linux-build out/test --deb-only --page "$(bash scripts/web.sh)"
    bash tests/package_test.sh out/packages --deb-only
  fi
  ran+=(packages)
else
  left_out+=(packages)
fi

echo "Test stages run: ${ran[*]:-none}"
if [ ${#left_out[@]} -gt 0 ]; then
  echo "Left out by LOTVISTA_SKIP_STAGES: ${left_out[*]}"
  echo "The stages run passed; ${#left_out[@]} of ${#all_stages[@]} stages were left out."
else
  echo "All test stages passed."
fi
