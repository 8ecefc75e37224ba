# Sourced by the benchmark scripts: starts Xorg with the dummy video driver
# (packages xserver-xorg-core and xserver-xorg-video-dummy; root), the
# configuration of the tests (tests/xorg-dummy.conf: 1280 x 1024, with
# 1024 x 768 among its modes), on a free display number, with its screen at
# the size given, and points DISPLAY at it; stop_xorg ends it. On a screen
# of 1280 x 1024 the program switches the mode at start-up, and waits for the
# screen to follow, as on a school's desktop; it gives the mode back when it
# ends, so every run finds the screen as the first did.

. benchmarks/x_server.sh

start_xorg() {  # WIDTHxHEIGHT
  xorg_dir=$(mktemp -d)
  : >"$xorg_dir/display"
  Xorg -noreset -nolisten tcp -displayfd 3 -config "$PWD/tests/xorg-dummy.conf" -logfile "$xorg_dir/log" \
    3>"$xorg_dir/display" >"$xorg_dir/out" 2>&1 &
  xorg_pid=$!
  await_display "$xorg_pid" "$xorg_dir/display" "Xorg with the dummy driver" "$xorg_dir/out" "$xorg_dir/log"
  use_display "$xorg_dir/display" "$xorg_dir"
  xrandr -s "$1"
}

stop_xorg() {
  if [ -n "${xorg_pid:-}" ]; then
    kill "$xorg_pid" 2>/dev/null || true
    wait "$xorg_pid" 2>/dev/null || true
    xorg_pid=
  fi
  [ -n "${xorg_dir:-}" ] && rm -rf "$xorg_dir"
  xorg_dir=
}
