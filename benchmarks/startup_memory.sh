#!/bin/sh
# Start-up time and peak memory of ammeter-lab beside a bare Qt window of the
# same client size and flags (bare_window), both on a private Xvfb screen.
#
#   benchmarks/startup_memory.sh          RUNS=21 runs of each by default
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
# time does.
#
# The yardstick of the targets is the bare window holding one button and one
# label in the program's font (BARE_WINDOW_WIDGETS=1), the smallest real
# Widgets window. Beside it the empty bare window and the bare window drawing
# one line of text (BARE_WINDOW_TEXT=1) show how much any window pays for the
# font machinery and for the widgets.
#
#   SERVER=xwayland benchmarks/startup_memory.sh
#                                         the same on XWayland, under weston's
#                                         headless Wayland desktop (packages
#                                         weston and xwayland): there the
#                                         program switches no mode and waits
#                                         for none
#
#   SERVER=xorg benchmarks/startup_memory.sh
#   SERVER=xorg-switch benchmarks/startup_memory.sh
#                                         the same on Xorg with the dummy video
#                                         driver (root; benchmarks/xorg.sh):
#                                         its screen already at 1024 x 768, or
#                                         at 1280 x 1024, where the program
#                                         switches the mode and waits for the
#                                         screen before its first frame
#
#   PLATFORM=windows benchmarks/startup_memory.sh
#                                         the Windows build under Wine, beside
#                                         the bare window built the same way
#                                         (on Xvfb, in a Wine prefix of its
#                                         own; builds build-windows/ first if
#                                         needs be, see tools/windows.sh); the
#                                         memory is that of the Windows
#                                         process, Wine's own libraries in it
#                                         included, as for the bare window
#
#   COMPARE_WITH=path/to/other/ammeter-lab benchmarks/startup_memory.sh
#                                         also times another build of the
#                                         program, interleaved with the rest,
#                                         for a before-and-after in one run
#
# One run of each is made first and thrown away, so that every measured run
# starts with the libraries and fonts in the page cache. The runs of the
# programs alternate, so that a change in the machine's load touches all of
# them. The load moves the times a good deal: compare the medians of one run
# of this script with each other, not figures of different runs. On a shared
# machine one run of the program against the yardstick's run beside it may
# differ by a quarter either way; the median of 21 pins their ratio to some
# ±0.04, of 9 only to some ±0.06, too loose for a target a tenth away.
set -eu
cd "$(dirname "$0")/.."
runs=${RUNS:-21}
settle_ms=${SETTLE_MS:-500}
build=build-bench

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DAMMETER_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target ammeter-lab bare_window first_frame >/dev/null
app=$build/ammeter-lab
bare=$build/benchmarks/bare_window
launcher=""
case ${PLATFORM:-linux} in
linux) ;;
windows)
  [ -x build-windows/bundle/ammeter-lab.exe ] || sh tools/windows.sh >/dev/null
  cmake -S . -B build-windows -DAMMETER_BENCHMARKS=ON >/dev/null
  cmake --build build-windows -j2 --target bundle bare_window >/dev/null
  app=build-windows/bundle/ammeter-lab.exe
  bare=build-windows/benchmarks/bare_window.exe  # run from a copy of the bundle, below
  launcher=wine
  ;;
*) echo "PLATFORM is linux or windows" >&2; exit 2 ;;
esac

. benchmarks/xvfb.sh
. benchmarks/xwayland.sh
. benchmarks/xorg.sh
results=$(mktemp -d)
stop_wine() {
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  fi
}
trap 'stop_wine; stop_xvfb; stop_xwayland; stop_xorg; rm -rf "$results"' EXIT
case ${SERVER:-xvfb} in
xvfb) start_xvfb ;;
xwayland) start_xwayland ;;
xorg) start_xorg 1024x768 ;;
xorg-switch) start_xorg 1280x1024 ;;
*) echo "SERVER is xvfb, xwayland, xorg or xorg-switch" >&2; exit 2 ;;
esac
if [ -n "$launcher" ]; then
  # A prefix of the benchmark's own, with Arial's stand-in. The bare window
  # runs from a copy of the bundle, so that both programs load the same
  # libraries and plugins from their own folders.
  eval "$(cd tests && python3 -m harness.wine "$results")"
  unset QT_QPA_PLATFORM  # the platform of Windows, not the X11 one the X server's script names
  cp -r build-windows/bundle "$results/bare-bundle"
  cp "$bare" "$results/bare-bundle/"
  bare=$results/bare-bundle/bare_window.exe
fi

measure() {  # results-file command...
  file=$1
  shift
  if ! "$build/benchmarks/first_frame" --settle-ms "$settle_ms" -- "$@" 2>>"$results/stderr" >>"$results/$file"; then
    cat "$results/stderr" >&2
    exit 1
  fi
}

programs="app bare text widgets"
[ -n "${COMPARE_WITH:-}" ] && programs="$programs other"

run() {  # results-file program-name
  case $2 in
  app) measure "$1" $launcher "$app" ;;
  bare) measure "$1" $launcher "$bare" ;;
  text) measure "$1" env BARE_WINDOW_TEXT=1 $launcher "$bare" ;;
  widgets) measure "$1" env BARE_WINDOW_WIDGETS=1 $launcher "$bare" ;;
  other) measure "$1" "$COMPARE_WITH" ;;
  esac
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

field() {  # name file: the values of one field, one a line
  sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$results/$2"
}

for program in $programs; do
  run warm-up "$program"
done
i=0
while [ "$i" -lt "$runs" ]; do
  for program in $programs; do
    run "$program" "$program"
  done
  i=$((i + 1))
done
for program in $programs; do
  if [ ! -s "$results/$program" ]; then
    cat "$results/stderr" >&2
    exit 1
  fi
done

for file in $programs; do
  for name in first_frame_ms cpu_ms max_rss_kb; do
    field "$name" "$file" | median >"$results/$file.$name"
  done
  echo "$file: first frame at $(field first_frame_ms "$file" | tr '\n' ' ')ms"
  echo "$file: processor time $(field cpu_ms "$file" | tr '\n' ' ')ms"
  echo "$file: peak memory $(field max_rss_kb "$file" | tr '\n' ' ')kB"
done

# One line per measured figure: each program's median and its ratio to the
# yardstick, the bare window with one button and one label.
report() {  # title field scale target
  line=$(printf '%-30s' "$1")
  for file in $programs; do
    line="$line $(awk -v v="$(cat "$results/$file.$2")" -v y="$(cat "$results/widgets.$2")" -v k="$3" \
      'BEGIN { printf "%7.1f %5.2f", v / k, v / y }')"
  done
  verdict=""
  if [ -n "$4" ]; then
    verdict=$(awk -v v="$(cat "$results/app.$2")" -v y="$(cat "$results/widgets.$2")" -v t="$4" \
      'BEGIN { printf "%s (target %.2f)", v / y <= t ? "met" : "MISSED", t }')
  fi
  echo "$line  $verdict"
}
printf '\nMedians of %d runs, interleaved; each figure with its ratio to "widgets"\n' "$runs"
header=$(printf '%-30s' "")
for file in $programs; do
  header="$header $(printf '%13s' "$file")"
done
echo "$header"
report "start-up to first frame, ms" first_frame_ms 1 1.10
report "processor time to it, ms" cpu_ms 1 ""
report "peak resident memory, MB" max_rss_kb 1024 1.10
echo '(app: ammeter-lab; bare: an empty window of the same size and flags; text: the bare window'
echo ' drawing one line in the program font; widgets: the bare window with one button and one'
echo ' label, the yardstick of the targets; other: the program named by COMPARE_WITH)'
