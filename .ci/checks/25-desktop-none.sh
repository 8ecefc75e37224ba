#!/bin/bash
# The desktop services of a platform that has none of them (the display mode,
# the calculator, the termination signals), which no build of this machine
# picks unless told to: the project configured with AMMETER_PLATFORM=none
# builds the platform's library, the shared part,
# platform/desktop_services_none.cpp and platform/termination_signals_none.cpp,
# with warnings as errors, and its test
# (tests/no_desktop_services.cpp) finds them doing nothing on Qt's offscreen
# platform: the size at start-up is the toolkit's screen, the mode is not
# switched, «Калькулятор» opens the program's own calculator and no
# termination is ever requested.
set -euo pipefail
cd "$(dirname "$0")/../.."
sh tools/install-packages.sh packages-build.txt packages-test.txt

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cmake -S . -B "$out" -DAMMETER_PLATFORM=none -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  >"$out/configure.log" || { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out" -j"$(nproc)" --target ammeter_platform no_desktop_services \
  >"$out/build.log" || { cat "$out/build.log" >&2; exit 1; }
ctest --test-dir "$out" -R '^no_desktop_services$' --no-tests=error --output-on-failure
echo "The desktop services of a platform without any: OK"
