#!/bin/sh
# Builds the program for a web browser (WebAssembly), from the same sources as
# the Linux build: installs what is missing, builds the wasm Qt once into a
# cache folder outside the checkout (tools/web/qt.sh) or takes the one named
# by AMMETER_WEB_QT, and builds the program into build-web/. The folder a web
# server publishes is build-web/site/: the page, the script, the .wasm and its
# gzip and Brotli copies.
#
#   sh tools/web.sh           build
#   sh tools/web.sh --serve   build, then serve build-web/site/ on 127.0.0.1
#   sh tools/web.sh --test    build, then run the browser tests (CTest)
#
#   AMMETER_WEB_QT     a wasm Qt 6.4.2 already at hand (its prefix)
#   AMMETER_WEB_CACHE  the cache folder (default: ~/.cache/ammeter-lab-web)
set -eu
cd "$(dirname "$0")/.."
after=""
case "${1:-}" in
  "") ;;
  --serve|--test) after=$1 ;;
  *) echo "usage: sh tools/web.sh [--serve | --test]" >&2; exit 2 ;;
esac

sh tools/install-packages.sh packages-web.txt
cache=${AMMETER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ammeter-lab-web}
EMSDK=$(sh tools/web/emsdk.sh "$cache/emsdk")
# emcc's optimiser needs Debian's acorn, which Node.js finds only there.
NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
export EMSDK NODE_PATH AMMETER_WEB_CACHE="$cache"
qt=$(sh tools/web/qt.sh | tail -n 1)
# A build folder made with another Qt (another unpacked copy, or one built
# since) is made afresh: CMake keeps the Qt it was configured with.
if [ -f build-web/.qt-prefix ] && [ "$(cat build-web/.qt-prefix)" != "$qt" ]; then
  rm -rf build-web
fi
mkdir -p build-web
echo "$qt" >build-web/.qt-prefix

"$qt/bin/qt-cmake" -S . -B build-web \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=ON
cmake --build build-web -j"$(nproc)"
echo "The web build's folder to publish: build-web/site/"

case "$after" in
  --serve)
    echo "Serving build-web/site/ (Ctrl+C ends it); open the address below in a browser:"
    exec python3 tools/web/serve.py build-web/site ;;
  --test)
    sh tools/install-packages.sh packages-web-test.txt
    ctest --test-dir build-web --output-on-failure -j2 ;;
esac
