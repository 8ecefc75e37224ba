#!/bin/bash
# The whole program for 64-bit Windows: the Windows Qt, the program, its
# tests and its packages cross-built with MinGW-w64, then every Windows test
# under Wine. The pixel test compares the bench with the Linux build that the
# test run before this one made in build/. The 32-bit build has a lane of its
# own (55-windows-32.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/prebuilt-windows-qt.sh
prebuilt_windows_qt 64
sh tools/windows.sh --64 --test
