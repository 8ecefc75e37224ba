#!/bin/sh
# Builds Qt 5.15.8 for 64-bit or 32-bit Windows from Debian's own source of it
# (qtbase-opensource-src, with every patch of Debian's series applied), with
# the MinGW-w64 compiler. Qt 5.15's Windows libraries import nothing that
# Windows 7 SP1 lacks (Qt 6's need Windows 10), so one program runs on every
# Windows from 7 SP1 to 11. Only what the program and its tests use: Core,
# Gui, Widgets, the Windows platform plugin and styles, Test (Qt 5 adds
# PrintSupport), with the bundled zlib, libpng, libjpeg, FreeType, HarfBuzz,
# PCRE2 and double-conversion. Qt 5 builds its own host tools (qmake, moc,
# rcc, uic) beside the Windows libraries.
#
# The result goes into a cache folder outside the checkout, named by the Qt
# version and a digest of the source's Debian version, the options and the
# compilers, and is reused while it is there. Prints the folder's path on its
# last line. The first build takes about 90 processor-minutes: some 45
# minutes on two idle cores.
#
#   sh tools/windows/qt.sh [TARGET]    TARGET: x86_64-w64-mingw32 (64-bit, the
#                                      default) or i686-w64-mingw32 (32-bit)
#
#   AMMETER_WINDOWS_CACHE  the cache folder (default: ~/.cache/ammeter-lab-windows)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
version=5.15.8
debian_version=$version+dfsg-11+deb12u3
source_package=qtbase-opensource-src
target=${1:-x86_64-w64-mingw32}
case $target in
  x86_64-w64-mingw32) bits=64 ;;
  i686-w64-mingw32) bits=32 ;;
  *) echo "qt.sh: the target is x86_64-w64-mingw32 or i686-w64-mingw32, not $target" >&2; exit 2 ;;
esac

options="-xplatform win32-g++ -opensource -confirm-license -release -shared
 -nomake examples -nomake tests -no-opengl -no-dbus -no-icu -qt-zlib -qt-libpng
 -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion
 -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
 -no-feature-tabletevent -no-feature-vulkan -no-feature-direct2d"
# Qt 5's configure calls the compilers by one prefix, CROSS_COMPILE: a
# folder of links gives it the POSIX-thread compilers (what Qt wants for its
# threads) under the plain names, beside the plain binutils.
compilers="gcc:$target-gcc-posix g++:$target-g++-posix"
binutils="ar ranlib nm objcopy objdump strip windres ld as dlltool"

cache=${AMMETER_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ammeter-lab-windows}
digest=$( (echo "$debian_version"; echo "$options"; echo "$compilers $binutils";
           $target-g++-posix --version | head -n 1) | sha256sum | cut -c1-12)
prefix=$cache/qt-$version-mingw$bits-$digest

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# The upstream tarball and Debian's own part of the package (debian/, with
# its patches), of exactly the version the NOTICE of the packages names.
src=$cache/src
sh "$here/../debian-source.sh" "$source_package" "$debian_version" "$src" >&2
orig=$src/${source_package}_$version+dfsg.orig.tar.xz
debian=$src/${source_package}_$debian_version.debian.tar.xz

work=$cache/build-$version-$digest
rm -rf "$work" "$prefix"
mkdir -p "$work/source" "$work/build" "$work/cross"
echo "Unpacking Qt $version into $work" >&2
tar -xJf "$orig" -C "$work/source" --strip-components=1
tar -xJf "$debian" -C "$work/source"
echo "Applying Debian's patches of Qt $version" >&2
grep -v '^[[:space:]]*\(#\|$\)' "$work/source/debian/patches/series" | while read -r patch_file _; do
  patch -d "$work/source" -p1 -s --no-backup-if-mismatch <"$work/source/debian/patches/$patch_file" >&2
done

for pair in $compilers; do
  ln -s "$(command -v "${pair#*:}")" "$work/cross/$target-${pair%%:*}"
done
for tool in $binutils; do
  ln -s "$(command -v "$target-$tool")" "$work/cross/$target-$tool"
done

echo "Building Qt $version for $bits-bit Windows (about 90 processor-minutes)" >&2
jobs=$(nproc)
# shellcheck disable=SC2086
(cd "$work/build" &&
  MAKEFLAGS=-j$jobs "$work/source/configure" -prefix "$prefix" \
    -device-option CROSS_COMPILE="$work/cross/$target-" $options >&2 &&
  make -j"$jobs" >&2 &&
  make install >&2)
# The libraries and plugins stripped of their debugging data: the tests load
# them from here.
find "$prefix/bin" "$prefix/plugins" -name '*.dll' -exec "$target-strip" --strip-unneeded {} + >&2
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
