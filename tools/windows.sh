#!/bin/sh
# Builds the program for 64-bit Windows 7 SP1 to 11, from the same sources as
# the Linux build: installs what is missing, builds the Windows Qt (Qt 5.15.8)
# once into a cache folder outside the checkout (tools/windows/qt.sh; about
# 90 processor-minutes the first time), cross-builds the program and its tests
# into build-windows/, gathers the folder the program runs from,
# build-windows/bundle/, and makes the packages beside it.
#
#   sh tools/windows.sh          build
#   sh tools/windows.sh --test   build, then run the Windows tests under Wine
#
#   AMMETER_WINDOWS_QT=PREFIX    build on this Windows Qt 5.15 instead (a prefix
#                                built as tools/windows/qt.sh builds it)
set -eu
cd "$(dirname "$0")/.."
run_tests=no
case "${1:-}" in
  "") ;;
  --test) run_tests=yes ;;
  *) echo "usage: sh tools/windows.sh [--test]" >&2; exit 2 ;;
esac

sh tools/install-packages.sh packages-windows.txt
if [ -n "${AMMETER_WINDOWS_QT:-}" ]; then
  qt=$(cd "$AMMETER_WINDOWS_QT" && pwd)
  [ -d "$qt/lib/cmake/Qt5Widgets" ] || {
    echo "windows.sh: $AMMETER_WINDOWS_QT holds no Windows Qt 5 (lib/cmake/Qt5Widgets is missing)" >&2
    exit 1
  }
else
  qt=$(sh tools/windows/qt.sh | tail -n 1)
fi

# Qt's package folders are found again at each configure: the Windows Qt
# may be another than last time (AMMETER_WINDOWS_QT, a temporary folder).
cmake -S . -B build-windows -G Ninja -U 'Qt*_DIR' -U QT_DIR \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/windows/mingw-w64.cmake" \
  -DAMMETER_WINDOWS_QT="$qt" \
  -DQT_HOST_PATH=/usr \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
cmake --build build-windows -j"$(nproc)"
sh packaging/windows/packages.sh build-windows
echo "The Windows program runs from build-windows/bundle/ammeter-lab.exe"

if [ "$run_tests" = yes ]; then
  sh tools/install-packages.sh packages-windows-test.txt
  ctest --test-dir build-windows --output-on-failure -j"$(nproc)"
fi
