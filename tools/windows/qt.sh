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

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

# Debian's source packages: a deb-src entry beside each of the machine's
# entries for Debian's own archive, unless one is there already.
if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $version"; then
  src_list=/etc/apt/sources.list.d/ammeter-lab-deb-src.sources
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    [ "$f" = "$src_list" ] && continue
    # deb822 stanzas signed by Debian's archive keyring, with deb-src types.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /debian-archive-keyring/ && /Types:[^\n]*deb/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); gsub(/\n#[^\n]*/, ""); print }' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian\.org.*\)$/deb-src \1/p' /etc/apt/sources.list >"$tmp.list"
    [ -s "$tmp.list" ] && $sudo cp "$tmp.list" /etc/apt/sources.list.d/ammeter-lab-deb-src.list
    rm -f "$tmp.list"
  fi
  [ -s "$tmp" ] && $sudo cp "$tmp" "$src_list"
  rm -f "$tmp"
  $sudo apt-get update -q >&2
fi

mkdir -p "$cache/src"
tarball=$cache/src/qt6-base_$version+dfsg.orig.tar.xz
if [ ! -f "$tarball" ]; then
  (cd "$cache/src" && apt-get source --download-only -q qt6-base >&2)
fi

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
