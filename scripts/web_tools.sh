# Sourced by web.sh and test.sh: what building the page needs, as the Debian
# packages to install where it is missing. Debian's clang with the wasm32 target,
# its linker, LLVM's archiver (binutils' ar cannot index wasm objects), and the C
# and C++ libraries for wasm32 of the same LLVM version.
web_build_packages() {
  local missing=() version
  command -v cmake >/dev/null 2>&1 || missing+=(cmake)
  command -v make >/dev/null 2>&1 || missing+=(make)
  command -v base64 >/dev/null 2>&1 || missing+=(coreutils)
  if command -v clang++ >/dev/null 2>&1; then
    version=$(clang++ --version | sed -n 's/.*clang version \([0-9][0-9]*\)\..*/\1/p' | head -n 1)
  else
    missing+=(clang)
    version=14  # Debian 12's clang
  fi
  { command -v llvm-ar && command -v llvm-ranlib; } >/dev/null 2>&1 || missing+=(llvm)
  if ! web_module_links; then
    command -v wasm-ld >/dev/null 2>&1 || missing+=(lld)
    missing+=(wasi-libc "libc++-$version-dev-wasm32" "libc++abi-$version-dev-wasm32" "libclang-rt-$version-dev-wasm32")
  fi
  echo "${missing[@]}"
}

# Whether clang makes a wasm32 module of C++ with the standard library.
web_module_links() {
  local dir status
  command -v clang++ >/dev/null 2>&1 || return 1
  dir=$(mktemp -d)
  printf '#include <string>\nextern "C" int f(int x) { return static_cast<int>(std::to_string(x).size()); }\n' >"$dir/m.cpp"
  clang++ --target=wasm32-wasi -fwasm-exceptions -mexec-model=reactor -Wl,--export=f "$dir/m.cpp" -o "$dir/m.wasm" >/dev/null 2>&1
  status=$?
  rm -rf "$dir"
  return $status
}
