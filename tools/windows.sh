#!/bin/sh
# Builds the program for Windows 7 SP1 to 11, from the same sources as the
# Linux build, twice: for 64-bit Windows, the main build, into build-windows/,
# and for 32-bit Windows, which the school computers that still run a 32-bit
# Windows need (and which runs on a 64-bit one too), into build-windows-32/.
# Installs what is missing, builds each Windows Qt (Qt 5.15.8) once into a
# cache folder outside the checkout (tools/windows/qt.sh; about 90
# processor-minutes the first time, each), cross-builds the program and its
# tests, gathers the folder the program runs from, BUILD/bundle/, and makes
# the packages beside it.
#
#   sh tools/windows.sh                  build both
#   sh tools/windows.sh --test           build both, then run the Windows tests of
#                                        each under Wine (the 32-bit build's under
#                                        the 32-bit Wine, emulated by QEMU:
#                                        tools/windows/wine32.sh)
#   sh tools/windows.sh --64 [--test]    the 64-bit build alone
#   sh tools/windows.sh --32 [--test]    the 32-bit build alone
#   sh tools/windows.sh ... --test -- CTEST_ARGUMENTS...
#                                        the tests CTest's arguments choose
#                                        (-L architecture: those whose outcome
#                                        may differ between the two builds)
#
#   AMMETER_WINDOWS_QT=PREFIX      build the 64-bit program on this Windows Qt
#   AMMETER_WINDOWS_QT_32=PREFIX   and the 32-bit one on this (prefixes built as
#                                  tools/windows/qt.sh builds them)
set -eu
cd "$(dirname "$0")/.."
usage() {
  echo "usage: sh tools/windows.sh [--64 | --32] [--test [-- CTEST_ARGUMENTS...]]" >&2
  exit 2
}
run_tests=no
builds="64 32"
while [ $# -gt 0 ]; do
  case "$1" in
    --test) run_tests=yes ;;
    --64 | --32) builds=${1#--} ;;
    --) shift; [ "$run_tests" = yes ] || usage; break ;;
    *) usage ;;
  esac
  shift
done
# What is left are CTest's arguments.

sh tools/install-packages.sh packages-windows.txt

# of BITS: the target, the build folder and the variable that names a Windows
# Qt at hand, of one of the two builds.
of() {
  case $1 in
    64) target=x86_64-w64-mingw32 dir=build-windows qt_variable=AMMETER_WINDOWS_QT ;;
    32) target=i686-w64-mingw32 dir=build-windows-32 qt_variable=AMMETER_WINDOWS_QT_32 ;;
  esac
}

# build BITS: configures and builds one of the two, with its packages.
build() {
  of "$1"
  eval "given_qt=\${$qt_variable:-}"
  if [ -n "$given_qt" ]; then
    qt=$(cd "$given_qt" && pwd)
    [ -d "$qt/lib/cmake/Qt5Widgets" ] || {
      echo "windows.sh: $qt_variable=$given_qt holds no Windows Qt 5 (lib/cmake/Qt5Widgets is missing)" >&2
      exit 1
    }
  else
    qt=$(sh tools/windows/qt.sh "$target" | tail -n 1)
  fi
  # Qt's package folders are found again at each configure: the Windows Qt
  # may be another than last time (a prefix given, a temporary folder).
  cmake -S . -B "$dir" -G Ninja -U 'Qt*_DIR' -U QT_DIR \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/windows/mingw-w64.cmake" \
    -DAMMETER_WINDOWS_TARGET="$target" \
    -DAMMETER_WINDOWS_QT="$qt" \
    -DQT_HOST_PATH=/usr \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
  cmake --build "$dir" -j"$(nproc)"
  sh packaging/windows/packages.sh "$dir"
  echo "The $1-bit Windows program runs from $dir/bundle/ammeter-lab.exe"
}

for bits in $builds; do
  build "$bits"
done

if [ "$run_tests" = yes ]; then
  sh tools/install-packages.sh packages-windows-test.txt
  for bits in $builds; do
    if [ "$bits" = 32 ]; then
      # The 32-bit Windows programs run under Debian's 32-bit Wine, whose
      # Linux half QEMU emulates: these machines run no 32-bit code.
      AMMETER_WINE32=$(sh tools/windows/wine32.sh | tail -n 1)
      export AMMETER_WINE32
    fi
    of "$bits"
    ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" "$@"
  done
fi
