#!/bin/bash
# In a cross build the pictures are converted by a converter built for the
# build machine, as a project of its own (assets/CMakeLists.txt). This builds
# the program's pictures as a cross build for this very machine, which takes
# that road, and checks that the converter ran where the build runs.
set -euo pipefail
cd "$(dirname "$0")/../.."

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Naming the target system is what makes CMake treat a build as a cross build.
echo 'set(CMAKE_SYSTEM_NAME Linux)' >"$out/toolchain.cmake"
cmake -S . -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$out/toolchain.cmake" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out/build" -j2 --target ammeter_pictures >/dev/null
test -x "$out/build/assets/host-tools/picture_pixels"
test -s "$out/build/assets/pictures_1x.cpp"
test -s "$out/build/assets/pictures_2x.cpp"
echo "Pictures of a cross build, converted by a converter built for the build machine: OK"
