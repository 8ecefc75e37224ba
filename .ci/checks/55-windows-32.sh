#!/bin/bash
# The whole program for 32-bit Windows, as 50-windows.sh builds it for
# 64-bit: the 32-bit Windows Qt, the program, its tests and its packages, then
# its tests under Debian's 32-bit Wine, emulated by QEMU (these machines run
# no 32-bit code), which tools/windows/wine32.sh makes once per machine. Of
# its tests, those whose outcome may differ from the 64-bit build's (CTest's
# label architecture: the files, the packages, the program's start, display
# mode and pixels, the arithmetic, the walk); the 64-bit lane runs every
# test, and sh tools/windows.sh --test runs every test of both. The pixel
# test compares the bench with the Linux build in build/, and the packages'
# test installs the 64-bit MSI of the lane before this one beside the 32-bit
# one.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/prebuilt-windows-qt.sh
prebuilt_windows_qt 32
sh tools/windows.sh --32 --test -- -L architecture
