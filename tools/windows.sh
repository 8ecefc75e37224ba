#!/bin/sh
# Builds the program for 64-bit Windows, from the same sources as the Linux
# build: installs what is missing, builds the Windows Qt once into a cache
# folder outside the checkout (tools/windows/qt.sh; about half an hour the
# first time), cross-builds the program and its tests into build-windows/,
# gathers the folder the program runs from, build-windows/bundle/, and makes
# the packages beside it.
#
#   sh tools/windows.sh          build
#   sh tools/windows.sh --test   build, then run the Windows tests under Wine
set -eu
cd "$(dirname "$0")/.."
run_tests=no
case "${1:-}" in
  "") ;;
  --test) run_tests=yes ;;
  *) echo "usage: sh tools/windows.sh [--test]" >&2; exit 2 ;;
esac

sh tools/install-packages.sh packages-windows.txt
qt=$(sh tools/windows/qt.sh | tail -n 1)

cmake -S . -B build-windows -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/windows/mingw-w64.cmake" \
  -DAMMETER_WINDOWS_QT="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
cmake --build build-windows -j"$(nproc)"
sh packaging/windows/packages.sh build-windows
echo "The Windows program runs from build-windows/bundle/ammeter-lab.exe"

if [ "$run_tests" = yes ]; then
  sh tools/install-packages.sh packages-windows-test.txt
  ctest --test-dir build-windows --output-on-failure -j"$(nproc)"
fi
