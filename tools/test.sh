#!/bin/sh
# Installs what is missing, builds the program and its tests, runs every test.
# Pass a build folder and CMake options to build elsewhere, for instance:
#   tools/test.sh build-asan -DAMMETER_SANITIZE=ON
set -eu
cd "$(dirname "$0")/.."
sh tools/install-packages.sh packages-build.txt packages-test.txt
dir=${1:-build}
[ $# -gt 0 ] && shift
cmake -S . -B "$dir" -DBUILD_TESTING=ON "$@"
cmake --build "$dir" -j"$(nproc)"
# Every test starts its own servers and Wine prefixes, so they run side by
# side on every core; the Orca tests take turns (one Orca per user).
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
