#!/bin/sh
# Start-up time and peak memory of ammeter-lab beside a bare Qt window of the
# same client size and flags (bare_window), both on a private Xvfb screen.
#
#   benchmarks/startup_memory.sh          RUNS=9 runs of each by default
#
# Needs, besides the program's build packages: libbenchmark-dev and
# libxdamage-dev (Debian), and Xvfb.
#
# Builds both in build-bench/ (Release). Each run starts one program under
# first_frame, which times it from outside, without any hook in the program:
# from just before the program is started to the first drawing into its main
# window that leaves the window painted, seen through the X Damage extension
# (first_frame.cpp tells how). That is the moment the first frame is on the
# screen. The program is then left for SETTLE_MS (500 ms by default) and
# ended; its peak resident set size comes from the kernel at its end (wait4),
# the same figure as GNU time's "Maximum resident set size".
#
# One run of each is made first and thrown away, so that every measured run
# starts with the libraries and fonts in the page cache. The runs of the two
# programs alternate, so that a change in the machine's load touches both.
# The machine's load moves the times a good deal: compare the two medians of
# one run of this script, not figures of different runs.
set -eu
cd "$(dirname "$0")/.."
runs=${RUNS:-9}
settle_ms=${SETTLE_MS:-500}
build=build-bench

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DAMMETER_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target ammeter-lab bare_window first_frame >/dev/null

. benchmarks/xvfb.sh
results=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$results"' EXIT
start_xvfb

measure() {  # name program
  "$build/benchmarks/first_frame" --settle-ms "$settle_ms" -- "$2" 2>>"$results/stderr"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

measure warm-up "$build/ammeter-lab" >/dev/null
measure warm-up "$build/benchmarks/bare_window" >/dev/null
i=0
while [ "$i" -lt "$runs" ]; do
  measure ammeter-lab "$build/ammeter-lab" >>"$results/ammeter-lab"
  measure bare_window "$build/benchmarks/bare_window" >>"$results/bare_window"
  i=$((i + 1))
done

for name in ammeter-lab bare_window; do
  sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p' "$results/$name" | median >"$results/$name.ms"
  sed -n 's/.*max_rss_kb=\([0-9]*\).*/\1/p' "$results/$name" | median >"$results/$name.kb"
  echo "$name: first frame at $(sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p' "$results/$name" | tr '\n' ' ')ms;" \
    "peak memory $(sed -n 's/.*max_rss_kb=\([0-9]*\).*/\1/p' "$results/$name" | tr '\n' ' ')kB"
done

awk -v runs="$runs" \
    -v app_ms="$(cat "$results/ammeter-lab.ms")" -v bare_ms="$(cat "$results/bare_window.ms")" \
    -v app_kb="$(cat "$results/ammeter-lab.kb")" -v bare_kb="$(cat "$results/bare_window.kb")" 'BEGIN {
  printf "\nMedians of %d runs under Xvfb       ammeter-lab  bare window  ratio  target\n", runs
  printf "start-up to the first frame (ms)   %11.1f  %11.1f  %5.2f  <= 1.30 %s\n", app_ms, bare_ms, app_ms / bare_ms, app_ms / bare_ms <= 1.3 ? "met" : "MISSED"
  printf "peak resident memory (MB)          %11.1f  %11.1f  %5.2f  <= 1.30 %s\n", app_kb / 1024, bare_kb / 1024, app_kb / bare_kb, app_kb / bare_kb <= 1.3 ? "met" : "MISSED"
}'
