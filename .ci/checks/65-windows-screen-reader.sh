#!/bin/bash
# The Windows program as a Windows screen reader reads it: the screen-reader
# tests of the Windows build (labelled screen-reader), under Wine 10 of the
# Debian 13 root, which they are given here. The Windows lane's build and
# the web lane's root are reused (tools/web/root.sh installs Wine 10 and
# MinGW-w64 12 into the root where an older one lacks them); where either is
# missing it is made. Prints its time.
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
root=$(sh tools/web/root.sh)
# The Windows lane built it before this one; run alone, this builds it on
# the prebuilt Windows Qt beside the checkout, or on tools/windows.sh's own.
if [ ! -f build-windows/CTestTestfile.cmake ] || [ ! -x build-windows/bundle/ammeter-lab.exe ]; then
  . .ci/prebuilt-windows-qt.sh
  prebuilt_windows_qt 64
  sh tools/windows.sh --64
fi
# One test at a time: Wine's walk of the tree misses elements whose answers
# come late, and two Wine sessions side by side on a loaded machine made
# them late for good.
cd build-windows
AMMETER_WINE10_ROOT=$root ctest -L screen-reader --output-on-failure
echo "Windows screen-reader tests under Wine 10: $((SECONDS - start)) s"
