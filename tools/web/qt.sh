#!/bin/sh
# Builds Qt 6.4.2 for WebAssembly from Debian's own source of it, with
# Debian's Emscripten and Debian's Qt 6.4.2 as the host tools: static and
# single-threaded, with Core, Gui, Widgets and the wasm platform (which draws
# through WebGL, so OpenGL stays on) and the bundled zlib, libpng, FreeType,
# HarfBuzz and PCRE2. The result goes into a cache folder outside the
# checkout, named by the Qt version and a digest of the options, and is reused
# while it is there. Prints the folder's path on its last line.
#
#   AMMETER_WEB_QT     a wasm Qt 6.4.2 already at hand: used as it is
#   AMMETER_WEB_CACHE  the cache folder (default: ~/.cache/ammeter-lab-web)
#   EMSDK              the Emscripten folder (tools/web/emsdk.sh), set by the caller
set -eu
version=6.4.2
if [ -n "${AMMETER_WEB_QT:-}" ]; then
  if [ ! -x "$AMMETER_WEB_QT/bin/qt-cmake" ]; then
    echo "AMMETER_WEB_QT=$AMMETER_WEB_QT holds no Qt (no bin/qt-cmake)" >&2
    exit 1
  fi
  echo "$AMMETER_WEB_QT"
  exit 0
fi
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
options="-platform wasm-emscripten -qt-host-path /usr -static -release -no-feature-thread
 -nomake examples -nomake tests -no-dbus -no-feature-network -no-feature-sql
 -no-feature-printsupport -no-feature-testlib -no-feature-concurrent -no-feature-xml
 -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion
 -no-sse2"

cache=${AMMETER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ammeter-lab-web}
digest=$( (echo "$options"; emcc --version | head -n 1) | sha256sum | cut -c1-12)
prefix=$cache/qt-$version-wasm-$digest
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# Debian's source of Qt, as the Windows build fetches it (a deb-src entry is
# added there when the machine has none).
sh "$(dirname "$0")/../debian-source.sh" qt6-base "$version" "$cache/src" >&2
tarball=$cache/src/qt6-base_$version+dfsg.orig.tar.xz

work=$cache/build-$version-$digest
rm -rf "$work" "$prefix"
mkdir -p "$work"
echo "Unpacking Qt $version into $work" >&2
tar -xJf "$tarball" -C "$work"
echo "Building Qt $version for WebAssembly (about a quarter of an hour on eight cores)" >&2
mkdir -p "$work/build"
# shellcheck disable=SC2086
(cd "$work/build" && MAKEFLAGS=-j"$(nproc)" "$work/qtbase-everywhere-src-$version/configure" \
  -prefix "$prefix" $options -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >&2
cmake --build "$work/build" --parallel "$(nproc)" >&2
cmake --install "$work/build" >&2
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
