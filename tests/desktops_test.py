#!/usr/bin/env python3
"""The real ammeter-lab program on the desktops where pupils meet it.

    python3 tests/desktops_test.py PROGRAM SCENARIO

Each scenario starts the servers it needs, runs the real program, drives it
from outside (xdotool) and judges it by what the pupil would see (screenshot
pixels) and by what the display does (the screen's mode, the frame the window
manager gives it). Every server is stopped at the end, whatever happens.

    xorg             on Xorg with the dummy driver, no window manager:
                     a double-click on the switch and on a key box, Return
                     and Enter on buttons, fields and key boxes, a signal
                     during the start-up switch, two copies at once
    scaling          the desktop's scale set to 125 % and 200 % (Xft.dpi):
                     the window still fits the 1024 x 768 mode, pixel for pixel
    window-managers  openbox and xfwm4: the whole frame centred on the screen

(Wayland desktops are the concern of wayland_test.py.)

Exits 0 when every check passed, 1 on the first failure, and 77 (skipped),
saying why, where the servers cannot start here (not root, packages missing).
Only the Python standard library is used, beside the harness package.
"""

import os
import queue
import signal
import subprocess
import sys
import threading
import time

from harness.core import WAIT_S, Failure, die_with_parent, need, report_failure_tail, run_session, wait_for
from harness.facts import build_fact
from harness.pixels import lbl_rm_extent, plugged, screen_shown, switch_colour, verdict
from harness.pupil import Pupil, the_bench_works
from harness.window import (BUTTON2, BUTTON5, CALCULATOR_BUTTON, ED_CEN, ED_POK, ED_PRED, SWITCH, key_box,
                            key_box_indicator)
from harness.xsession import MODE_AT_START, RUN_MODE, Desktop, expect_mode, frame_margins


# ---------------------------------------------------------------- scenarios

def scenario_xorg(s):
    s.start_xorg()
    for part in (double_clicks_and_enter, signal_during_start_up, two_copies):
        part(s)


def double_clicks_and_enter(s):
    pupil = Pupil(s)
    calculator_log = install_calculator_stand_in(s)

    pupil.step("a double-click on the switch from off: one click, the power ends on")
    s.start_app()
    s.find_window()
    pupil.show(BUTTON2, "experiment")
    double_click(s, SWITCH)
    pupil.expect_equal(switch_colour, "on", "the switch to show on")
    pupil.needle_rests_at(1, 20)
    pupil.expect_equal(switch_colour, "on", "the switch still on")

    pupil.step("a double-click on a key box: two clicks, the box toggles twice and the power goes off")
    double_click(s, key_box(1))
    pupil.expect_equal(switch_colour, "off", "the switch to show off")
    pupil.needle_rests_at(1, 0)
    if plugged(s.shot(), 1, 1):
        raise Failure("key 1 is plugged after two clicks on its box")

    pupil.step("Return and keypad Enter on a focused strip button press it, once each")
    s.click(CALCULATOR_BUTTON)  # "Калькулятор": the click starts it once and focuses it
    starts_reach(s, calculator_log, 1)
    for key, starts in (("Return", 2), ("KP_Enter", 3), ("Escape", 3)):
        s.key(key)
        starts_reach(s, calculator_log, starts)
    s.key("shift+Tab", "shift+Tab", "Return")  # on "Ход работы"
    pupil.expect_equal(screen_shown, "procedure", "Return on «Ход работы» to show the procedure")
    s.key("Tab", "KP_Enter")  # on "Эксперимент"
    pupil.expect_equal(screen_shown, "experiment", "Enter on «Эксперимент» to show the bench")

    pupil.step("Return and Enter in an answer field and on a key box, Escape anywhere: nothing")
    pupil.type_into(ED_CEN, "0,05")
    pupil.type_into(ED_POK, "0,3")
    pupil.type_into(ED_PRED, "2")
    s.key("Return", "KP_Enter", "Escape")
    s.key("Tab")  # to "ключ 1"
    unchecked = s.shot().crop(*key_box_indicator(1))
    s.key("Return", "KP_Enter", "Escape")
    time.sleep(0.5)  # for an effect that must not come
    shot = s.shot()
    if verdict(shot) != "empty":
        raise Failure(f"Return in an answer field gave a verdict ({verdict(shot)})")
    if shot.crop(*key_box_indicator(1)) != unchecked or plugged(shot, 1, 1):
        raise Failure("Return on a key box toggled it")

    pupil.step("Return on «Проверить» and on a task button")
    s.click(ED_POK)
    s.key("shift+Tab", "shift+Tab", "shift+Tab", "Return")  # past "Сброс" and the first field
    pupil.expect_equal(verdict, "wrong", "Return on «Проверить» to give the verdict for 0,3 A")
    # From "Проверить": "Сброс", three fields, four key boxes, then "задание 2"
    # ("задание 1" is the current task's, disabled).
    s.key(*["Tab"] * 9, "KP_Enter")
    pupil.needle_rests_at(2, 0)
    pupil.expect(lambda shot: lbl_rm_extent(shot, 2) is not None, "the resistance figure at its place of task 2")
    pupil.expect_equal(verdict, "empty", "the verdict cleared by the task change")
    s.click(BUTTON5)
    s.ends_with_status_0("closed by «Закрыть»")
    expect_mode(s, MODE_AT_START, "after the end")



def signal_during_start_up(s):
    pupil = Pupil(s)
    pupil.step("a signal during the start-up switch: the mode comes back")
    for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        name = signal.Signals(signal_number).name
        with ScreenWatch(s) as watch:
            app = s.start_app()
            # The signal comes the moment the server says the screen has
            # shrunk: the program is still in its start-up switch, or waiting
            # for the toolkit to see the new screen.
            watch.wait_for_size(RUN_MODE, app)
            app.send_signal(signal_number)
        s.ends_with_status_0(f"{name} during start-up", app)
        expect_mode(s, MODE_AT_START, f"after {name} during start-up")


class ScreenWatch:
    """Reports the root window's RandR screen changes as the server sends
    them (xev), so that a test can act within a millisecond of one."""

    def __init__(self, session):
        self.s = session
        self.lines = queue.Queue()

    def __enter__(self):
        self.proc = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "randr", "-event", "property"],
                                     env=self.s.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                     preexec_fn=die_with_parent)
        threading.Thread(target=lambda: [self.lines.put(line.strip()) for line in self.proc.stdout],
                         daemon=True).start()
        # Ready once it reports a change of our own to a property of the root.
        self.next_line(lambda line: "PropertyNotify" in line, "xev to watch the screen",
                       poke=lambda: self.s.run("xprop", "-root", "-f", "AMMETER_TEST_WATCH", "8s", "-set",
                                               "AMMETER_TEST_WATCH", "ready"))
        return self

    def wait_for_size(self, size, app):
        width, height = size.split("x")
        in_screen_change = False

        def screen_changed(line):
            nonlocal in_screen_change
            if line.startswith("RR"):
                in_screen_change = line.startswith("RRScreenChangeNotify")
            return in_screen_change and f"width {width}, height {height}," in line

        def still_running():
            if app.poll() is not None:
                raise Failure(f"the program ended with status {app.returncode} before switching the screen")
        self.next_line(screen_changed, f"the screen to change to {size}", poke=still_running)

    def next_line(self, predicate, what, poke):
        """Reads xev's lines until one satisfies predicate; poke() runs every
        so often meanwhile."""
        deadline = time.monotonic() + WAIT_S
        while time.monotonic() < deadline:
            poke()
            try:
                while True:
                    if predicate(self.lines.get(timeout=0.2)):
                        return
            except queue.Empty:
                continue
        raise Failure(f"timed out waiting for {what}")

    def __exit__(self, *_):
        self.proc.kill()
        self.proc.wait()


def two_copies(s):
    pupil = Pupil(s)
    for order in ("first", "second"):
        pupil.step(f"two copies, the {order} closed first: the mode before the first start comes back")
        first = s.start_app()
        second = s.start_app()  # started while the first is starting
        wait_for(lambda: s.mode() == RUN_MODE, "the switch to 1024x768")
        for copy in (first, second):
            s.app = copy
            s.find_window(centred=False)
        closing = (first, second) if order == "first" else (second, first)
        for copy in closing:
            copy.send_signal(signal.SIGTERM)
            s.ends_with_status_0("a copy of two, closed by SIGTERM", copy)
        expect_mode(s, MODE_AT_START, f"after both copies ended, the {order} first")


def double_click(s, point):
    s.assert_running()
    s.run("xdotool", "mousemove", str(s.origin[0] + point[0]), str(s.origin[1] + point[1]))
    s.run("xdotool", "click", "--repeat", "2", "--delay", "90", "1")


def install_calculator_stand_in(s):
    """A stand-in for the desktop's calculator that only notes each start:
    named as the first of the program's calculators, it is the one started,
    whichever others this machine has."""
    folder = os.path.join(s.workdir, "bin")
    os.makedirs(folder, exist_ok=True)
    log = os.path.join(s.workdir, "calculator.log")
    script = os.path.join(folder, build_fact("AMMETER_CALCULATOR_PROGRAMS").split()[0])
    with open(script, "w") as f:
        f.write(f"#!/bin/sh\necho started >> '{log}'\n")
    os.chmod(script, 0o755)
    s.env["PATH"] = folder + os.pathsep + s.env.get("PATH", "")
    return log


def starts_reach(s, log, count):
    """The calculator was started exactly count times (waits for the count,
    then a moment more, for a start that should not come)."""
    starts = lambda: len(open(log).readlines()) if os.path.exists(log) else 0  # noqa: E731
    wait_for(lambda: starts() >= count, f"{count} calculator start(s)")
    time.sleep(0.5)
    if starts() != count:
        raise Failure(f"the calculator was started {starts()} times, expected {count}")


def scenario_scaling(s):
    pupil = Pupil(s)
    s.start_xorg()
    for dpi, setting in ((120, "125 %"), (192, "200 %")):
        pupil.step(f"the desktop's scale at {setting} (Xft.dpi {dpi}): the window fits the 1024 x 768 mode 1:1")
        subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {dpi}\n".encode(), env=s.env, check=True, timeout=60)
        s.start_app()
        s.find_window()  # 992 x 669, in the middle of the screen
        expect_mode(s, RUN_MODE, "while it runs")
        x, y = s.origin
        if x < 0 or y < 0 or x + 992 > 1024 or y + 669 > 768:
            raise Failure(f"the client area at {x},{y} is not wholly on the 1024x768 screen")
        the_bench_works(pupil)
        s.click(BUTTON5)
        s.ends_with_status_0(f"closed by «Закрыть» at Xft.dpi {dpi}")
        expect_mode(s, MODE_AT_START, "after the end")


def scenario_window_managers(s):
    pupil = Pupil(s)
    s.start_xorg()
    managers = (("openbox", ["openbox", "--replace"]),
                ("xfwm4", ["dbus-run-session", "--", "xfwm4", "--replace", "--compositor=off"]))
    need(*(name for name, _ in managers), "dbus-run-session", "xprop")
    for name, command in managers:
        pupil.step(f"under {name}: the whole window, frame included, in the middle of the screen")
        s.start_window_manager(name, command)
        s.start_app()
        s.find_window(centred=False)
        margins = wait_for(lambda: frame_centred(s), "the frame to be centred")
        print(f"   margins left, right, top, bottom: {margins}", flush=True)
        s.find_window(centred=False)  # the client area's place after the move
        the_bench_works(pupil)
        s.click(BUTTON5)
        s.ends_with_status_0(f"closed by «Закрыть» under {name}")
        expect_mode(s, MODE_AT_START, f"after the end under {name}")


def frame_centred(s):
    margins = frame_margins(s)
    if margins is None:
        return None
    left, right, top, bottom = margins
    return margins if abs(left - right) <= 1 and abs(top - bottom) <= 1 and min(margins) >= 0 else None


SCENARIOS = {
    "xorg": scenario_xorg,
    "scaling": scenario_scaling,
    "window-managers": scenario_window_managers,
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in SCENARIOS:
        print(__doc__)
        return 2
    binary, scenario = os.path.abspath(sys.argv[1]), sys.argv[2]
    need("xdotool", "import", "xrandr", "xwininfo")
    return run_session(lambda workdir: Desktop(binary, workdir), SCENARIOS[scenario], report_failure_tail, scenario,
                       f"ammeter-{scenario}-", keep=os.environ.get("AMMETER_E2E_KEEP"))


if __name__ == "__main__":
    sys.exit(main())
