# Sourced by the benchmark scripts: starts a private Xvfb screen of 1024 x 768
# on a free display number and points DISPLAY at it; stop_xvfb ends it.
# -noreset keeps the server from resetting whenever its last client leaves:
# a reset reloads the keyboard map and the GL driver, and a program started
# meanwhile would be timed with that work in its way.

. benchmarks/x_server.sh

start_xvfb() {
  xvfb_dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$xvfb_dir/display" 2>"$xvfb_dir/log" &
  xvfb_pid=$!
  await_display "$xvfb_pid" "$xvfb_dir/display" Xvfb "$xvfb_dir/log"
  use_display "$xvfb_dir/display" "$xvfb_dir"
}

stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
  [ -n "${xvfb_dir:-}" ] && rm -rf "$xvfb_dir"
  xvfb_dir=
}
