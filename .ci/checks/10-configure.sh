#!/bin/bash
# A plain configure works on a machine with everything installed, and on a
# machine with the build packages but without the test packages' Qt private
# headers it stops at once with one line that names the missing package and
# the way to build without the tests, instead of failing inside Qt's own CMake
# files. The missing packages are hidden from cmake alone, never removed.
set -euo pipefail
cd "$(dirname "$0")/../.."
sh tools/install-packages.sh packages-build.txt packages-test.txt

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "$*" >&2; fail=1; }

# expect_missing_package NAME COMMAND...: the configure fails with the one line.
expect_missing_package() {
  local name=$1 log=$work/$1.log lines
  shift
  if "$@" -S . -B "$work/build-$name" >"$log" 2>&1; then
    problem "$name: the configure succeeded, but the tests cannot build"
    return
  fi
  lines=$(grep -c 'qt6-base-private-dev' "$log" || true)
  if [ "$lines" -ne 1 ] || ! grep 'qt6-base-private-dev' "$log" | grep -qF -- '-DBUILD_TESTING=OFF'; then
    problem "$name: no single line naming qt6-base-private-dev and -DBUILD_TESTING=OFF:"
    cat "$log" >&2
  elif grep -qE 'XKB::XKB|non-existent path|CMake Error in' "$log"; then
    problem "$name: the configure went on into Qt's own CMake files:"
    cat "$log" >&2
  else
    echo "$name: $(grep 'qt6-base-private-dev' "$log" | sed 's/^ *//')"
  fi
}

cmake -S . -B "$work/build-full" >"$work/full.log" 2>&1 || { cat "$work/full.log" >&2; problem "the plain configure fails with every package installed"; }

# Qt's private Gui target links XKB: without its development files alone
# (a CMake switch hides them).
expect_missing_package without-xkb cmake -DCMAKE_DISABLE_FIND_PACKAGE_XKB=ON

# Without the tests Qt Test is never asked for (a CMake switch hides it).
cmake -S . -B "$work/build-no-qt-test" -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON \
  >"$work/no-qt-test.log" 2>&1 ||
  { cat "$work/no-qt-test.log" >&2; problem "the configure with -DBUILD_TESTING=OFF asks for Qt Test"; }

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: hiding installed packages from cmake needs root; the configure without qt6-base-private-dev was not tried" >&2
else
  # Without the private headers; then also without the XKB files that come
  # with them, as on a machine that never had qt6-base-private-dev.
  expect_missing_package without-private-headers bash .ci/without-packages.sh qt6-base-private-dev -- cmake
  expect_missing_package without-private-headers-and-xkb \
    bash .ci/without-packages.sh qt6-base-private-dev libxkbcommon-dev -- cmake
  # Without the tests the build packages suffice.
  bash .ci/without-packages.sh qt6-base-private-dev libxkbcommon-dev -- \
    cmake -S . -B "$work/build-no-tests" -DBUILD_TESTING=OFF >"$work/no-tests.log" 2>&1 ||
    { cat "$work/no-tests.log" >&2; problem "the configure with -DBUILD_TESTING=OFF fails without qt6-base-private-dev"; }
fi

[ "$fail" -eq 0 ]
echo "Configure with and without the test packages: OK"
