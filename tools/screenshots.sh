#!/bin/sh
# Screenshots of the program for the documentation: builds it, starts it on a
# private Xvfb screen of 1024 x 768, drives it with mouse clicks and writes
# the window alone to docs/screenshots/:
#   title.png          the title screen, as at start
#   procedure.png      the procedure screen ("Ход работы")
#   experiment.png     the experiment screen ("Эксперимент"), as at start
#   experiment-on.png  keys 2, 3 and 4 plugged (1 ohm), the power on and the
#                      needle at its reading, the 2 A mark
#
#   tools/screenshots.sh [build-dir]      build/ by default
set -eu
cd "$(dirname "$0")/.."
dir=${1:-build}
out=docs/screenshots
sh tools/install-packages.sh packages-build.txt
cmake -S . -B "$dir" >/dev/null
cmake --build "$dir" -j2 --target ammeter-lab >/dev/null
mkdir -p "$out"

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
tries=0
until [ -s "$work/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ]; then
    cat "$work/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.1
done
mkdir -m 700 "$work/runtime"
DISPLAY=:$(cat "$work/display") XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
export DISPLAY XDG_RUNTIME_DIR QT_QPA_PLATFORM

"$dir/ammeter-lab" &
app_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1)
if [ -z "$window" ]; then
  echo "The program's window did not appear" >&2
  exit 1
fi
# The window's client area on the screen; the clicks below are in client
# coordinates. Xvfb has no window manager, so there is no frame around it.
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X
top=$Y

settle() { sleep "${1:-0.7}"; }
click() {  # x y, in the window's client area
  xdotool mousemove "$((left + $1))" "$((top + $2))" click 1
  settle
}
shot() {
  xdotool mousemove 0 0  # off the window, so that nothing shows a hover
  settle 0.3
  import -window "$window" "$out/$1.png"
  echo "$out/$1.png"
}

settle 1.5
shot title
click 211 644   # "Ход работы"
shot procedure
click 383 644   # "Эксперимент"
shot experiment
click 720 176   # "ключ 2"
click 720 200   # "ключ 3"
click 720 224   # "ключ 4"
click 96 246    # the power switch; the needle swings for about a second
settle 1.5
shot experiment-on
click 916 644   # "Закрыть"
tries=0
while kill -0 "$app_pid" 2>/dev/null; do
  tries=$((tries + 1))
  if [ "$tries" -gt 50 ]; then
    echo "The program did not close on \"Закрыть\"" >&2
    exit 1
  fi
  sleep 0.1
done
app_pid=
