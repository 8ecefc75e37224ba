#!/bin/sh
# Builds Qt 6.8.2 for WebAssembly from Debian 13's own source of it, with
# Debian 13's Emscripten and Qt 6.8.2 as the host tools, inside the web
# build's Debian 13 root (tools/web/build.sh runs it there): static,
# single-threaded and made for size, with Core, Gui, Widgets and the wasm
# platform (which draws through WebGL, so OpenGL stays on), the bundled zlib,
# libpng, FreeType, HarfBuzz and PCRE2, and none of the features the program
# does not use (style sheets, graphics view, main windows and their bars, the
# standard dialogs, other image formats, ...; the wasm platform needs drag and
# drop). These are the options of the prebuilt Qt that tools/web.sh takes
# when it is at hand: a change here is a Qt with no prebuilt. The result goes
# into a cache folder (inside the root, outside the checkout), named by the Qt
# version and a digest of the options, and is reused while it is there. Prints the folder's path on its last line.
#
#   AMMETER_WEB_QT     a wasm Qt 6.8.2 already at hand: used as it is
#   AMMETER_WEB_CACHE  the cache folder (default: ~/.cache/ammeter-lab-web)
#   EMSDK              the Emscripten folder (tools/web/emsdk.sh), set by the caller
set -eu
version=6.8.2
if [ -n "${AMMETER_WEB_QT:-}" ]; then
  if [ ! -x "$AMMETER_WEB_QT/bin/qt-cmake" ]; then
    echo "AMMETER_WEB_QT=$AMMETER_WEB_QT holds no Qt (no bin/qt-cmake)" >&2
    exit 1
  fi
  echo "$AMMETER_WEB_QT"
  exit 0
fi
jobs=${AMMETER_WEB_JOBS:-$(nproc)}
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
options="-platform wasm-emscripten -qt-host-path /usr -static -release -optimize-size
 -no-feature-thread -nomake examples -nomake tests -no-dbus -no-feature-network
 -no-feature-sql -no-feature-printsupport -no-feature-testlib -no-feature-concurrent
 -no-feature-xml -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz -qt-pcre
 -qt-doubleconversion -no-feature-jpeg -no-feature-gif -no-feature-ico
 -no-feature-style-stylesheet -no-feature-graphicsview -no-feature-graphicseffect
 -no-feature-gestures -no-feature-movie -no-feature-picture -no-feature-pdf
 -no-feature-textodfwriter -no-feature-textmarkdownreader
 -no-feature-textmarkdownwriter -no-feature-whatsthis -no-feature-effects
 -no-feature-sizegrip -no-feature-sessionmanager -no-feature-tabletevent
 -no-feature-systemtrayicon -no-feature-mdiarea -no-feature-dockwidget
 -no-feature-mainwindow -no-feature-toolbar -no-feature-menubar -no-feature-toolbox
 -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-splitter
 -no-feature-dial -no-feature-lcdnumber -no-feature-keysequenceedit
 -no-feature-commandlinkbutton -no-feature-splashscreen -no-feature-wizard
 -no-feature-statusbar -no-feature-syntaxhighlighter -no-feature-undoview
 -no-feature-scroller -no-feature-filedialog -no-feature-colordialog
 -no-feature-fontdialog -no-feature-inputdialog -no-feature-progressdialog
 -no-feature-errormessage -no-feature-jalalicalendar -no-feature-hijricalendar
 -no-feature-islamiccivilcalendar"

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
echo "Building Qt $version for WebAssembly (about a quarter of an hour on eight cores, an hour on two)" >&2
mkdir -p "$work/build"
# shellcheck disable=SC2086
(cd "$work/build" && MAKEFLAGS=-j"$jobs" "$work/qtbase-everywhere-src-$version/configure" \
  -prefix "$prefix" $options -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >&2
cmake --build "$work/build" --parallel "$jobs" >&2
cmake --install "$work/build" >&2
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
