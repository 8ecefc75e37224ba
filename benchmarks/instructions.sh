#!/bin/sh
# Instruction counts, from valgrind's callgrind: a yardstick that hardly moves
# with the machine's load, beside the times of bench_paint and
# startup_memory.sh, which do.
#
#   benchmarks/instructions.sh
#   COMPARE_WITH=path/to/other/build-bench benchmarks/instructions.sh
#                         the same for another build of the program, for a
#                         before-and-after on any machine
#
# Counts, for each build:
#   paint_bench   instructions per paint_bench() call, over every task and
#                 switch position of bench_paint (three keys plugged)
#   start-up      instructions from exec to the moment the window is on the
#                 screen and has settled (a dump taken a second after it shows)
#                 on a private Xvfb screen of 1024 x 768, for ammeter-lab and
#                 for the bare window with one button and one label
#                 (BARE_WINDOW_WIDGETS=1), the start-up yardstick
#
# Needs, besides the benchmarks' packages (benchmarks/CMakeLists.txt):
# valgrind and xdotool. Builds in build-bench/ (Release).
set -eu
cd "$(dirname "$0")/.."
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DAMMETER_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target ammeter-lab bare_window bench_paint >/dev/null

work=$(mktemp -d)
. benchmarks/xvfb.sh
trap 'stop_xvfb; rm -rf "$work"' EXIT

# Instructions per call of paint_bench(): callgrind counts only inside it; the
# calls come from the call lines of its profile.
paint_bench_instructions() {  # build-folder
  out=$work/paint_bench.out
  QT_QPA_PLATFORM=offscreen QT_QPA_FONTDIR=/usr/share/fonts/truetype/liberation2 XDG_RUNTIME_DIR=$work \
    valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
    --toggle-collect='paint_bench(BenchState const&*' \
    "$1/benchmarks/bench_paint" --benchmark_filter='^paint/' --benchmark_min_time=0.01 >/dev/null 2>&1
  awk '
    /^fn=|^cfn=/ && /[ )]paint_bench\(BenchState const&/ { match($0, /\([0-9]+\)/); id = substr($0, RSTART, RLENGTH) }
    /^cfn=/ { callee = $0; sub(/^cfn=/, "", callee); sub(/ .*/, "", callee); counting = (id != "" && callee == id); next }
    /^calls=/ && counting { split($0, f, /[= ]/); calls += f[2]; counting = 0; next }
    /^summary:/ { total = $2 }
    END { if (calls == 0) exit 1; printf "%.0f\n", total / calls }' "$out"
}

# Instructions from exec until a second after the program's window shows.
startup_instructions() {  # NAME=value (or -) program
  rm -f "$work"/start.*
  setting=$1
  shift
  [ "$setting" = - ] && setting=AMMETER_NOTHING=1
  env "$setting" valgrind --tool=callgrind --callgrind-out-file="$work/start.%p" "$@" >/dev/null 2>&1 &
  pid=$!
  if ! timeout 120 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null; then
    kill "$pid" 2>/dev/null || true
    echo "no window appeared for $*" >&2
    return 1
  fi
  sleep 1
  callgrind_control -d "$pid" >/dev/null 2>&1
  tries=0
  while [ ! -s "$work/start.$pid.1" ] && [ "$tries" -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sed -n 's/^summary: //p' "$work/start.$pid.1"
}

start_xvfb
report() {  # name build-folder
  paint=$(paint_bench_instructions "$2") || { echo "no call of paint_bench() was counted in $2" >&2; exit 1; }
  app=$(startup_instructions - "$2/ammeter-lab")
  bare=$(startup_instructions BARE_WINDOW_WIDGETS=1 "$build/benchmarks/bare_window")
  awk -v name="$1" -v paint="$paint" -v app="$app" -v bare="$bare" 'BEGIN {
    printf "%-14s paint_bench %9.0f   start-up %11.0f   yardstick %11.0f   ratio %.2f\n", name, paint, app, bare, app / bare }'
}
report "$build" "$build"
if [ -n "${COMPARE_WITH:-}" ]; then
  report "$COMPARE_WITH" "$COMPARE_WITH"
fi
echo "(instructions; start-up to a second after the window shows, yardstick: the bare window"
echo " with one button and one label)"
