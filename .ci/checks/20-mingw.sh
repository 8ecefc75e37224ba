#!/bin/bash
# Cross-compiles the code that needs no Qt with MinGW-w64 and links it into a
# small Windows program (built, never run): the Windows display-mode and
# calculator calls, which the Linux build leaves out, and the number reader's
# grammar and conversion, which must build for Windows unchanged, with
# warnings as errors; for 64-bit and for 32-bit Windows, whose compiler
# warns of other things (the width of a pointer, of size_t). The libraries,
# flags and definitions are the real build's: .ci/mingw/CMakeLists.txt
# includes the floors' own CMake files of them. It needs no Windows Qt, so it
# answers in seconds; the whole Windows programs are built and tested by
# 50-windows.sh and 55-windows-32.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."

# The compilers of the Windows builds (tools/windows/mingw-w64.cmake).
sh tools/install-packages.sh packages-windows.txt

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for target in x86_64-w64-mingw32 i686-w64-mingw32; do
  cmake -S .ci/mingw -B "$out/$target" -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/windows/mingw-w64.cmake" \
    -DAMMETER_WINDOWS_TARGET="$target" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >"$out/configure.log" ||
    { cat "$out/configure.log" >&2; exit 1; }
  cmake --build "$out/$target" -j"$(nproc)" >"$out/build.log" || { cat "$out/build.log" >&2; exit 1; }
  test -s "$out/$target/windows_calls.exe"
  echo "MinGW-w64 build ($target) of the Windows calls and the number reader's grammar: OK"
done
