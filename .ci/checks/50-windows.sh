#!/bin/bash
# The whole program for Windows: the Windows Qt, the program, its tests and
# its packages cross-built with MinGW-w64, then every Windows test under Wine.
# The pixel test compares the bench with the Linux build that the test run
# before this one made in build/.
#
# The Windows Qt: where a prebuilt copy of it lies beside the checkout, in
# ../shared/toolchains/ (Qt 5.15.8 built from Debian's source with the options
# of tools/windows/qt.sh), and its checksum is the one below, it is unpacked
# into a temporary folder and used; otherwise tools/windows/qt.sh builds it
# from source into its cache folder (about 90 processor-minutes the first
# time) and reuses it after that.
set -euo pipefail
cd "$(dirname "$0")/../.."
prebuilt=../shared/toolchains/qt-5.15.8-mingw64.tar.xz
prebuilt_sha256=04d8402163d3d90e5389ab50c2459739967310845da8c6aef5e86b0bc515e26d

if [ -f "$prebuilt" ]; then
  if echo "$prebuilt_sha256  $prebuilt" | sha256sum -c --status; then
    qt_folder=$(mktemp -d)
    trap 'rm -rf "$qt_folder"' EXIT
    echo "Using the prebuilt Windows Qt $prebuilt"
    tar -xJf "$prebuilt" -C "$qt_folder"
    export AMMETER_WINDOWS_QT="$qt_folder/qt-5.15.8-mingw64"
  else
    echo "WARNING: $prebuilt is not the expected file (sha256); building the Windows Qt from source instead" >&2
  fi
fi
sh tools/windows.sh --test
