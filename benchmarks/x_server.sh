# Sourced by the scripts that start an X server of their own (xvfb.sh,
# xorg.sh): the wait for the server, and pointing the programs at it.

# await_display PID FILE NAME LOG...: waits until the server PID has written
# its display number into FILE (-displayfd); if it ends first or takes more
# than some 15 s, says so with the end of its logs and exits.
await_display() {
  pid=$1 file=$2 name=$3
  shift 3
  tries=0
  while [ ! -s "$file" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 150 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "$name did not start:" >&2
      tail -n 20 "$@" >&2
      exit 1
    fi
    sleep 0.1
  done
}

# use_display FILE FOLDER: points DISPLAY at the display number in FILE, with
# a runtime folder of its own in FOLDER, on Qt's X11 platform.
use_display() {
  DISPLAY=:$(cat "$1")
  mkdir -m 700 "$2/runtime"
  XDG_RUNTIME_DIR=$2/runtime
  QT_QPA_PLATFORM=xcb
  export DISPLAY XDG_RUNTIME_DIR QT_QPA_PLATFORM
}
