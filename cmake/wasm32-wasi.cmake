# Builds the page's WebAssembly module with Debian's clang, wasi-libc and libc++
# for wasm32 (packages clang, lld, llvm, wasi-libc, libc++-14-dev-wasm32,
# libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32):
#   cmake -S . -B out/web -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake
# Only what the page needs is configured (LOTVISTA_WEB). The module throws and
# catches C++ exceptions with WebAssembly's own exception handling
# (web/wasm_exceptions.cpp brings the runtime).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# binutils' ar makes archives of wasm objects without an index, which wasm-ld refuses.
find_program(CMAKE_AR NAMES llvm-ar)
find_program(CMAKE_RANLIB NAMES llvm-ranlib)
if(NOT CMAKE_AR OR NOT CMAKE_RANLIB)
  message(FATAL_ERROR "llvm-ar and llvm-ranlib are needed for wasm32 archives (Debian package llvm)")
endif()
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2")
set(LOTVISTA_WEB ON CACHE BOOL "Build the page's WebAssembly module alone" FORCE)
