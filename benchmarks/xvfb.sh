# Sourced by the benchmark scripts: starts a private Xvfb screen of 1024 x 768
# on a free display number and points DISPLAY at it; stop_xvfb ends it.
# -noreset keeps the server from resetting whenever its last client leaves:
# a reset reloads the keyboard map and the GL driver, and a program started
# meanwhile would be timed with that work in its way.

start_xvfb() {
  xvfb_dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$xvfb_dir/display" 2>"$xvfb_dir/log" &
  xvfb_pid=$!
  tries=0
  while [ ! -s "$xvfb_dir/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "Xvfb did not start:" >&2
      cat "$xvfb_dir/log" >&2
      exit 1
    fi
    sleep 0.1
  done
  DISPLAY=:$(cat "$xvfb_dir/display")
  mkdir -m 700 "$xvfb_dir/runtime"
  XDG_RUNTIME_DIR=$xvfb_dir/runtime
  QT_QPA_PLATFORM=xcb
  export DISPLAY XDG_RUNTIME_DIR QT_QPA_PLATFORM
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
