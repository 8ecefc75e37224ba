#!/bin/bash
# The whole program for Windows: the Windows Qt (built once into a cache
# folder outside the checkout and reused when it is there), the program, its
# tests and its packages cross-built with MinGW-w64, then every Windows test
# under Wine. The pixel test compares the bench with the Linux build that the
# test run before this one made in build/.
set -euo pipefail
cd "$(dirname "$0")/../.."
sh tools/windows.sh --test
