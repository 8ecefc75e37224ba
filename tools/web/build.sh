#!/bin/sh
# Builds the program for WebAssembly into build-web/ (or the folder
# AMMETER_WEB_BUILD names), inside the web build's
# Debian 13 root (tools/web.sh runs it there through tools/web/root.sh --run):
# the Emscripten folder Qt's CMake files want, the wasm Qt (AMMETER_WEB_QT, or
# built from source once by tools/web/qt.sh), then the program.
set -eu
cd "$(dirname "$0")/../.."
jobs=${AMMETER_WEB_JOBS:-$(nproc)}
build=${AMMETER_WEB_BUILD:-build-web}
cache=$HOME/.cache/ammeter-lab-web
EMSDK=$(sh tools/web/emsdk.sh "$cache/emsdk")
export EMSDK AMMETER_WEB_CACHE="$cache"
qt=$(sh tools/web/qt.sh | tail -n 1)
# A build folder made with another Qt (another unpacked copy, or one built
# since) is made afresh: CMake keeps the Qt it was configured with.
if [ -f "$build/.qt-prefix" ] && [ "$(cat "$build/.qt-prefix")" != "$qt" ]; then
  rm -rf "$build"
fi
mkdir -p "$build"
echo "$qt" >"$build/.qt-prefix"

"$qt/bin/qt-cmake" -S . -B "$build" -G Ninja \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=ON
cmake --build "$build" -j"$jobs"
