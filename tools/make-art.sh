#!/bin/sh
# Repaints every built-in picture: builds the picture generator (its own
# CMake project in tools/artgen, built in build-artgen/) and lets it write all
# of assets/*.png. The PNG files are kept in the repository, so the program's
# build never runs this.
#
# Needs, beyond the program's build packages: qt6-base-dev, cmake, g++, and
# the fonts the lettering is cut from, fonts-liberation2 (Liberation Sans)
# and fonts-dejavu-core.
set -eu
cd "$(dirname "$0")/.."
cmake -S tools/artgen -B build-artgen -DCMAKE_BUILD_TYPE=Release
cmake --build build-artgen -j2
QT_QPA_PLATFORM=offscreen build-artgen/artgen assets
