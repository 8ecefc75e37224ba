#!/bin/sh
# The display mode for the run, on a real X server that can switch modes: Xorg
# with the dummy video driver. Runs the real program and watches the screen
# with xrandr while it runs and after it ends.
#
# Usage: desktop_display_mode_test.sh PROGRAM CONFIG_DIR
# Exits 77 (skipped) where no X server can be started at all.
set -u

program=$1
config_dir=$2

skip() {
    echo "SKIP: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "Xorg with the dummy driver needs root"
command -v Xorg >/dev/null 2>&1 || skip "Xorg (xserver-xorg-core) is not installed"
[ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || skip "the dummy video driver (xserver-xorg-video-dummy) is not installed"
for tool in xrandr xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is missing"; exit 1; }
done

work=$(mktemp -d)
server_pid=""
app_pid=""

stop_program() {
    if [ -n "$app_pid" ]; then
        kill -KILL "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
        app_pid=""
    fi
}
stop_server() {
    if [ -n "$server_pid" ]; then
        kill -TERM "$server_pid" 2>/dev/null
        wait "$server_pid" 2>/dev/null
        server_pid=""
    fi
}
cleanup() {
    stop_program
    stop_server
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "FAIL: $*"
    if [ -s "$work/app.log" ]; then
        echo "  program output:"
        sed 's/^/  | /' "$work/app.log"
    fi
    exit 1
}

# Runs a command until it succeeds, for at most about a minute (the machine
# may be slow, the sanitizers slower): a bound on waiting, not a time check.
wait_until() {
    tries=300
    while ! "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.2
    done
}

# Starts Xorg with the given configuration on a free display number.
start_server() {
    cp "$config_dir/$1" "$work/xorg.conf"
    n=$((40 + $$ % 50))
    attempts=0
    while [ "$attempts" -lt 50 ]; do
        attempts=$((attempts + 1))
        n=$((n + 1))
        [ "$n" -le 99 ] || n=40
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        # The server writes its display number to fd 3 once it accepts
        # clients, and only if the number was free for it.
        : >"$work/ready"
        Xorg ":$n" -noreset -nolisten tcp -displayfd 3 -config "$work/xorg.conf" -logfile "$work/xorg.log" \
            3>"$work/ready" >"$work/xorg.out" 2>&1 &
        server_pid=$!
        DISPLAY=":$n"
        export DISPLAY
        tries=150
        while kill -0 "$server_pid" 2>/dev/null; do
            [ -s "$work/ready" ] && xrandr >/dev/null 2>&1 && return 0
            tries=$((tries - 1))
            [ "$tries" -gt 0 ] || break
            sleep 0.2
        done
        stop_server  # lost a race for the number, or it never came up: next one
    done
    echo "Xorg output:"
    cat "$work/xorg.out" "$work/xorg.log" 2>/dev/null | tail -30
    fail "Xorg with the dummy driver did not start"
}

screen_size() {
    xrandr | sed -n 's/^Screen 0:.* current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'
}
# The primary output's current mode as "NAME RATE".
current_mode() {
    xrandr | awk '/^[^ ]/ { out = ($2 == "connected") } out && /\*/ {
        for (i = 2; i <= NF; i++) if ($i ~ /\*/) { r = $i; gsub(/[*+]/, "", r); print $1, r; exit } }'
}
screen_is() {
    [ "$(screen_size)" = "$1" ]
}
expect_screen() {
    wait_until screen_is "$1" || fail "$2: the screen is $(screen_size), expected $1"
}
set_screen() {
    xrandr -s "$1" && wait_until screen_is "$1" || fail "could not set the screen to $1 with xrandr"
}

main_window() {
    xdotool search --onlyvisible --classname ammeter-lab 2>/dev/null | head -n 1
}
visible_windows() {
    xdotool search --onlyvisible --classname ammeter-lab 2>/dev/null | wc -l
}
has_window() {
    [ -n "$(main_window)" ]
}
has_two_windows() {
    [ "$(visible_windows)" -ge 2 ]
}

start_program() {
    : >"$work/app.log"
    QT_QPA_PLATFORM=xcb "$program" >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_until has_window || fail "$1: the window did not appear"
    window=$(main_window)
}

# Clicks at a point of the window's client area, as the pupil would.
click() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}
click_close() {
    click 916 644  # "Закрыть"
}

# The window was closed: the program must end by itself, normally.
expect_exit() {
    kill -0 "$app_pid" 2>/dev/null && ! wait_until program_ended && fail "$1: the program did not end"
    wait "$app_pid"
    status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "$1: the program ended with status $status"
}
program_ended() {
    ! kill -0 "$app_pid" 2>/dev/null
}

expect_window_on_screen() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1024 ] && [ $((Y + HEIGHT)) -le 768 ] ||
        fail "$1: the window (${WIDTH}x$HEIGHT at $X,$Y) is not within the 1024x768 screen"
}

# --- A screen that offers 1024 × 768 ----------------------------------------

start_server xorg-dummy.conf
expect_screen 1280x1024 "the server at start"

what="closed with the button"
start_program "$what"
expect_screen 1024x768 "$what, while it runs"
expect_window_on_screen "$what"
click_close
expect_exit "$what"
expect_screen 1280x1024 "$what, after it ended"

for signal in TERM INT HUP; do
    what="ended by SIG$signal"
    start_program "$what"
    expect_screen 1024x768 "$what, while it runs"
    kill "-$signal" "$app_pid"
    expect_exit "$what"
    expect_screen 1280x1024 "$what, after it ended"
done

what="ended by SIGTERM while an error box is open"
start_program "$what"
expect_screen 1024x768 "$what, while it runs"
click 383 644  # "Эксперимент"
click 740 562  # "Сброс": the reading field is empty now
click 740 530  # "Проверить": an empty reading is no number, a modal box says so
wait_until has_two_windows || fail "$what: the error box did not appear"
kill -TERM "$app_pid"
expect_exit "$what"
expect_screen 1280x1024 "$what, after it ended"

# Someone else changes the mode while the program runs: at the end the size
# taken at start comes back, not the one found at the end.
what="mode changed by other means meanwhile"
start_program "$what"
expect_screen 1024x768 "$what, while it runs"
set_screen 1152x864
click_close
expect_exit "$what"
expect_screen 1280x1024 "$what, after it ended"

what="already at 1024x768"
set_screen 1024x768
before=$(current_mode)
start_program "$what"
[ "$(current_mode)" = "$before" ] || fail "$what: the mode changed from $before to $(current_mode)"
click_close
expect_exit "$what"
[ "$(screen_size)" = 1024x768 ] && [ "$(current_mode)" = "$before" ] ||
    fail "$what: after the end the mode is $(current_mode) on a $(screen_size) screen, expected $before"
set_screen 1280x1024

# Of the modes of the wanted size, the one nearest the current refresh rate.
what="75 Hz kept"
xrandr --newmode 1024x768_75 78.75 1024 1040 1136 1312 768 769 772 800 +hsync +vsync &&
    xrandr --addmode DUMMY0 1024x768_75 &&
    xrandr --newmode 1280x1024_75 135.00 1280 1296 1440 1688 1024 1025 1028 1066 +hsync +vsync &&
    xrandr --addmode DUMMY0 1280x1024_75 &&
    xrandr --output DUMMY0 --mode 1280x1024_75 ||
    fail "$what: could not add the 75 Hz modes"
[ "$(current_mode)" = "1280x1024_75 75.02" ] || fail "$what: the server is at $(current_mode)"
start_program "$what"
expect_screen 1024x768 "$what, while it runs"
[ "$(current_mode)" = "1024x768_75 75.03" ] || fail "$what: while it runs the mode is $(current_mode)"
click_close
expect_exit "$what"
expect_screen 1280x1024 "$what, after it ended"
[ "$(current_mode)" = "1280x1024_75 75.02" ] || fail "$what: after the end the mode is $(current_mode)"

stop_server

# --- A screen without 1024 × 768 ---------------------------------------------

start_server xorg-dummy-no-1024x768.conf
xrandr | grep -q '^ *1024x768' && fail "the second server offers 1024x768 after all"
before=$(current_mode)
what="no 1024x768 mode"
start_program "$what"
[ "$(screen_size)" = 1280x1024 ] && [ "$(current_mode)" = "$before" ] ||
    fail "$what: while it runs the mode is $(current_mode) on a $(screen_size) screen, expected $before"
click_close
expect_exit "$what"
[ "$(screen_size)" = 1280x1024 ] && [ "$(current_mode)" = "$before" ] ||
    fail "$what: after the end the mode is $(current_mode) on a $(screen_size) screen"

echo "PASS: the display mode is switched for the run and given back at the end"
