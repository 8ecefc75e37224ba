#!/bin/sh
# Builds Qt 6.4.2 for 64-bit Windows from Debian's own source of it, with the
# MinGW-w64 compiler and Debian's Qt 6.4.2 as the host tools (moc, rcc, uic:
# a cross build needs host tools of the same version). Only what the program
# and its tests use: Core, Gui, Widgets, the Windows platform plugin, the
# Windows styles and Test, with the bundled zlib, libpng, FreeType, HarfBuzz
# and PCRE2. The result goes into a cache folder outside the checkout, named
# by the Qt version and a digest of the options and the toolchain, and is
# reused while it is there. Prints the folder's path on its last line.
#
#   AMMETER_WINDOWS_CACHE  the cache folder (default: ~/.cache/ammeter-lab-windows)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
version=6.4.2
toolchain=$here/mingw-w64.cmake

options="-DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
 -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
 -DFEATURE_dynamicgl=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
 -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF
 -DFEATURE_testlib=ON -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
 -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF
 -DFEATURE_system_jpeg=OFF -DCMAKE_BUILD_TYPE=Release"

cache=${AMMETER_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ammeter-lab-windows}
digest=$( (echo "$options"; cat "$toolchain") | sha256sum | cut -c1-12)
prefix=$cache/qt-$version-mingw64-$digest

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# Debian's source of Qt, with a deb-src entry added where the machine has none.
sh "$here/../debian-source.sh" qt6-base "$version" "$cache/src" >&2
tarball=$cache/src/qt6-base_$version+dfsg.orig.tar.xz

work=$cache/build-$version-$digest
rm -rf "$work" "$prefix"
mkdir -p "$work"
echo "Unpacking Qt $version into $work" >&2
tar -xJf "$tarball" -C "$work"
echo "Building Qt $version for Windows (about half an hour on two cores)" >&2
# shellcheck disable=SC2086
cmake -S "$work/qtbase-everywhere-src-$version" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  $options >&2
cmake --build "$work/build" -j"$(nproc)" >&2
cmake --install "$work/build" >&2
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
