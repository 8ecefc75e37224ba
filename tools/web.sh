#!/bin/sh
# Builds the program for a web browser (WebAssembly), from the same sources as
# the Linux build, on Qt 6.8.2 and Emscripten 3.1.69, Debian 13's: installs
# what is missing, makes the Debian 13 root they are built in once per machine
# (tools/web/root.sh), takes the prebuilt wasm Qt beside the checkout when it
# is there and its checksum is right, or builds the same Qt from source inside
# the root once (tools/web/qt.sh), and builds the program into build-web/
# (tools/web/build.sh, inside the root). The folder a web server publishes is
# build-web/site/. The browser tests run on this machine, outside the root.
# The build folder must lie inside the checkout, which the root sees.
#
#   sh tools/web.sh           build
#   sh tools/web.sh --serve   build, then serve build-web/site/ on 127.0.0.1
#   sh tools/web.sh --test    build, then run the browser tests (CTest)
#
#   AMMETER_WEB_QT     a wasm Qt 6.8.2 already at hand inside the root (its prefix there)
#   AMMETER_WEB_ROOT   a Debian 13 root at hand (default: one in the cache folder)
#   AMMETER_WEB_CACHE  the cache folder (default: ~/.cache/ammeter-lab-web)
#   AMMETER_WEB_BUILD  the build folder, relative to the checkout (default: build-web)
set -eu
cd "$(dirname "$0")/.."
after=""
case "${1:-}" in
  "") ;;
  --serve|--test) after=$1 ;;
  *) echo "usage: sh tools/web.sh [--serve | --test]" >&2; exit 2 ;;
esac

sh tools/install-packages.sh packages-web.txt
root=$(sh tools/web/root.sh | tail -n 1)

# The prebuilt Qt, unpacked into the root once (its checksum beside it says
# which file it came from); its options are those of tools/web/qt.sh.
name=qt-6.8.2-wasm-small
prebuilt=../shared/toolchains/$name.tar.xz
sha256=e71ac94bf37f34f47c270fe1e6bf5c2f88606173df18cab970683bf70478bab0
if [ -z "${AMMETER_WEB_QT:-}" ] && [ -f "$prebuilt" ]; then
  if [ "$(cat "$root/opt/$name/.sha256" 2>/dev/null)" = "$sha256" ]; then
    AMMETER_WEB_QT=/opt/$name
  elif echo "$sha256  $prebuilt" | sha256sum --check --status; then
    echo "Unpacking the prebuilt wasm Qt into the root's /opt/$name"
    rm -rf "${root:?}/opt/$name"
    tar -xJf "$prebuilt" -C "$root/opt"
    echo "$sha256" >"$root/opt/$name/.sha256"
    AMMETER_WEB_QT=/opt/$name
  else
    echo "$prebuilt does not have the expected checksum: building the wasm Qt from source" >&2
  fi
fi
export AMMETER_WEB_QT
AMMETER_WEB_JOBS=$(nproc) sh tools/web/root.sh --run sh tools/web/build.sh
build=${AMMETER_WEB_BUILD:-build-web}
echo "The web build's folder to publish: $build/site/"

case "$after" in
  --serve)
    echo "Serving $build/site/ (Ctrl+C ends it); open the address below in a browser:"
    exec python3 tools/web/serve.py "$build/site" ;;
  --test)
    sh tools/install-packages.sh packages-web-test.txt
    ctest --test-dir "$build" --output-on-failure -j2 ;;
esac
