#!/bin/bash
# The program in a web browser: tools/web.sh makes or reuses the Debian 13
# root, takes the prebuilt wasm Qt beside the checkout when it is there and
# its checksum is right (otherwise builds it from source into the cache),
# builds the program and runs every browser test. The bench test compares
# with the Linux build that the test run before this one made in build/
# (built here where it is missing).
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ ! -x build/ammeter-lab ]; then
  sh tools/install-packages.sh packages-build.txt
  cmake -S . -B build -DBUILD_TESTING=OFF
  cmake --build build -j"$(nproc)" --target ammeter-lab
fi
sh tools/web.sh --test
