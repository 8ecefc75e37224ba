# Sourced by the benchmark scripts: starts weston's headless desktop with its
# XWayland (an output of 1280 x 1024) and points DISPLAY at the XWayland;
# stop_xwayland ends it. The programs timed there run as X11 clients of a
# Wayland compositor, as on a GNOME desktop.

start_xwayland() {
  xwayland_dir=$(mktemp -d)
  mkdir -m 700 "$xwayland_dir/runtime"
  mkdir -p /tmp/.X11-unix 2>/dev/null && chmod 1777 /tmp/.X11-unix 2>/dev/null || true
  XDG_RUNTIME_DIR=$xwayland_dir/runtime weston --backend=headless-backend.so --xwayland --no-config \
    --socket=wayland-bench --width=1280 --height=1024 --idle-time=0 >"$xwayland_dir/log" 2>&1 &
  weston_pid=$!
  tries=0
  until grep -q 'xserver listening on display' "$xwayland_dir/log"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$weston_pid" 2>/dev/null; then
      echo "weston with XWayland did not start:" >&2
      cat "$xwayland_dir/log" >&2
      exit 1
    fi
    sleep 0.1
  done
  DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$xwayland_dir/log" | head -n 1)
  XDG_RUNTIME_DIR=$xwayland_dir/runtime
  QT_QPA_PLATFORM=xcb
  export DISPLAY XDG_RUNTIME_DIR QT_QPA_PLATFORM
}

stop_xwayland() {
  if [ -n "${weston_pid:-}" ]; then
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
    weston_pid=
  fi
  [ -n "${xwayland_dir:-}" ] && rm -rf "$xwayland_dir"
  xwayland_dir=
}
