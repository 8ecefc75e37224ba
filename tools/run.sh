#!/bin/sh
# Installs what is missing, builds the program and starts it.
set -eu
cd "$(dirname "$0")/.."
sh tools/install-packages.sh packages-build.txt
cmake -S . -B build -DBUILD_TESTING=OFF
cmake --build build -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display is available: start the program from a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  echo "The program is built: build/ammeter-lab" >&2
  exit 1
fi
exec build/ammeter-lab
