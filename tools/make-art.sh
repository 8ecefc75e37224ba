#!/bin/sh
# Repaints every built-in picture: builds the picture generator (its own
# CMake project in tools/artgen, built in build-artgen/) and lets it write all
# of assets/*.png, each picture as NAME.png and, painted at twice the size for
# screens with a device pixel ratio of 2, NAME@2x.png. The PNG files are kept
# in the repository, so the program's build never runs this; it converts them
# into the program's pixels by itself (assets/CMakeLists.txt).
#
# Needs the Debian packages cmake, g++ and qt6-base-dev (as the program's own
# build does) and fonts-liberation2: all lettering is cut from Liberation Sans.
# The output is the same on every run; commit the changed PNG files.
set -eu
cd "$(dirname "$0")/.."
cmake -S tools/artgen -B build-artgen -DCMAKE_BUILD_TYPE=Release
cmake --build build-artgen -j2
QT_QPA_PLATFORM=offscreen build-artgen/artgen assets
