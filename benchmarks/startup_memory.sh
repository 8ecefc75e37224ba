#!/bin/sh
# Start-up time and peak memory of ammeter-lab beside a bare Qt window of the
# same client size and flags (bare_window), both on a private Xvfb screen.
#
#   benchmarks/startup_memory.sh          RUNS=9 runs of each by default
#
# Needs, besides the program's build packages: libbenchmark-dev and
# libxdamage-dev (Debian), and Xvfb.
#
# Builds them in build-bench/ (Release). Each run starts one program under
# first_frame, which times it from outside, without any hook in the program:
# from just before the program is started to the first drawing into its main
# window that leaves the window painted, seen through the X Damage extension
# (first_frame.cpp tells how). That is the moment the first frame is on the
# screen. The program is then left for SETTLE_MS (500 ms by default) and
# ended; its peak resident set size comes from the kernel at its end (wait4),
# the same figure as GNU time's "Maximum resident set size".
#
# Each run also reads the processor time the program used up to its first
# frame; that figure moves far less with the machine's load than the wall
# time does. A third program, the bare window drawing one line of text
# (BARE_WINDOW_TEXT=1), shows how much any window with text pays for the
# font machinery.
#
# One run of each is made first and thrown away, so that every measured run
# starts with the libraries and fonts in the page cache. The runs of the
# programs alternate, so that a change in the machine's load touches all of
# them. The load moves the times a good deal: compare the medians of one run
# of this script with each other, not figures of different runs.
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

measure() {  # results-file command...
  file=$1
  shift
  "$build/benchmarks/first_frame" --settle-ms "$settle_ms" -- "$@" 2>>"$results/stderr" >>"$results/$file"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

field() {  # name file: the values of one field, one a line
  sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$results/$2"
}

measure warm-up "$build/ammeter-lab"
measure warm-up "$build/benchmarks/bare_window"
measure warm-up env BARE_WINDOW_TEXT=1 "$build/benchmarks/bare_window"
i=0
while [ "$i" -lt "$runs" ]; do
  measure app "$build/ammeter-lab"
  measure bare "$build/benchmarks/bare_window"
  measure text env BARE_WINDOW_TEXT=1 "$build/benchmarks/bare_window"
  i=$((i + 1))
done
if [ ! -s "$results/app" ] || [ ! -s "$results/bare" ] || [ ! -s "$results/text" ]; then
  cat "$results/stderr" >&2
  exit 1
fi

for file in app bare text; do
  for name in first_frame_ms cpu_ms max_rss_kb; do
    field "$name" "$file" | median >"$results/$file.$name"
  done
  echo "$file: first frame at $(field first_frame_ms "$file" | tr '\n' ' ')ms"
  echo "$file: processor time $(field cpu_ms "$file" | tr '\n' ' ')ms"
  echo "$file: peak memory $(field max_rss_kb "$file" | tr '\n' ' ')kB"
done

# The yardstick of the targets is the bare window; the bare window with one
# line of text shows how much of the difference any window with text pays.
awk -v runs="$runs" \
    -v app_ms="$(cat "$results/app.first_frame_ms")" -v bare_ms="$(cat "$results/bare.first_frame_ms")" \
    -v text_ms="$(cat "$results/text.first_frame_ms")" \
    -v app_cpu="$(cat "$results/app.cpu_ms")" -v bare_cpu="$(cat "$results/bare.cpu_ms")" \
    -v text_cpu="$(cat "$results/text.cpu_ms")" \
    -v app_kb="$(cat "$results/app.max_rss_kb")" -v bare_kb="$(cat "$results/bare.max_rss_kb")" \
    -v text_kb="$(cat "$results/text.max_rss_kb")" 'BEGIN {
  verdict = "target: ammeter-lab at most 1.30 x the bare window"
  printf "\nMedians of %d runs under Xvfb     ammeter-lab   bare window   ratio   with text   ratio\n", runs
  printf "start-up to the first frame, ms   %11.1f   %11.1f   %5.2f   %9.1f   %5.2f  %s\n", \
    app_ms, bare_ms, app_ms / bare_ms, text_ms, app_ms / text_ms, app_ms / bare_ms <= 1.3 ? "met" : "MISSED"
  printf "processor time to it, ms          %11.1f   %11.1f   %5.2f   %9.1f   %5.2f\n", \
    app_cpu, bare_cpu, app_cpu / bare_cpu, text_cpu, app_cpu / text_cpu
  printf "peak resident memory, MB          %11.1f   %11.1f   %5.2f   %9.1f   %5.2f  %s\n", \
    app_kb / 1024, bare_kb / 1024, app_kb / bare_kb, text_kb / 1024, app_kb / text_kb, app_kb / bare_kb <= 1.3 ? "met" : "MISSED"
  printf "(%s; \"with text\": the bare window drawing one line in the program font)\n", verdict
}'
