#!/bin/sh
# Wall and processor time of full needle swings (200 px up to the 2 A mark and
# back to zero) in the real main window, on a private Xvfb screen.
#
#   benchmarks/needle_swing.sh [swings]     5 swings each way by default
#   PLATFORM=offscreen benchmarks/needle_swing.sh
#                                           the same without an X server
#
# Builds needle_swing in build-bench/ (Release) and runs it; it plugs keys 2,
# 3 and 4 with mouse clicks, then times each switch click (one swing) with the
# wall clock and getrusage() over all the program's threads, and with the X
# server's own processor time beside it (drawing the frames costs the server
# too). Needs, besides the program's build packages: libbenchmark-dev and
# libxdamage-dev (the benchmarks' build), and Xvfb.
set -eu
cd "$(dirname "$0")/.."
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DAMMETER_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target needle_swing >/dev/null

if [ "${PLATFORM:-xcb}" = offscreen ]; then
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen QT_QPA_FONTDIR=/usr/share/fonts/truetype/liberation2 \
    "$build/benchmarks/needle_swing" "$@"
  exit
fi
. benchmarks/xvfb.sh
trap stop_xvfb EXIT
start_xvfb
NEEDLE_SWING_SERVER_PID=$xvfb_pid "$build/benchmarks/needle_swing" "$@"
