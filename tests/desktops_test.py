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
Only the Python standard library is used, beside e2e_real_window.py.
"""

import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_real_window as e2e  # noqa: E402  (the shared pixels, places and session)
from e2e_real_window import Failure, need, skip, wait_for  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
MODE_AT_START = "1280x1024"  # the dummy server's mode at start
RUN_MODE = "1024x768"


# ---------------------------------------------------------------- servers

class Desktop(e2e.Session):
    """A session on the Xorg dummy server, with the helpers the scenarios share."""

    def __init__(self, binary, workdir):
        super().__init__(binary, workdir)
        self.servers = []      # every process started, stopped in reverse order

    # -- processes

    def spawn(self, args, log, env=None, **kwargs):
        """Starts a server in a process group of its own, so that whatever it
        starts in turn (a session bus and the services it activates) ends with
        it at cleanup."""
        proc = subprocess.Popen(args, env=env or self.env, stdout=open(os.path.join(self.workdir, log), "w"),
                                stderr=subprocess.STDOUT, start_new_session=True, preexec_fn=e2e.die_with_parent,
                                **kwargs)
        self.servers.append(proc)
        return proc

    def base_env(self):
        env = dict(os.environ)
        env.pop("QT_QPA_FONTDIR", None)
        env.pop("WAYLAND_DISPLAY", None)
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(runtime, 0o700, exist_ok=True)
        os.chmod(runtime, 0o700)
        env["XDG_RUNTIME_DIR"] = runtime
        env["QT_QPA_PLATFORM"] = "xcb"
        return env

    def start_xorg(self):
        """Xorg with the dummy video driver: a 1280 x 1024 screen that can
        really switch to 1024 x 768."""
        if os.geteuid() != 0:
            skip("Xorg with the dummy driver needs root")
        need("Xorg")
        if not os.path.exists("/usr/lib/xorg/modules/drivers/dummy_drv.so"):
            skip("the dummy video driver (xserver-xorg-video-dummy) is not installed")
        config = os.path.join(self.workdir, "xorg.conf")
        shutil.copy(os.path.join(HERE, "xorg-dummy.conf"), config)
        self.env = self.base_env()
        read_fd, write_fd = os.pipe()
        self.spawn(["Xorg", "-displayfd", str(write_fd), "-noreset", "-nolisten", "tcp", "-config", config,
                    "-logfile", os.path.join(self.workdir, "xorg.log")], "xorg.out", pass_fds=(write_fd,))
        os.close(write_fd)
        number = e2e.read_display_number(read_fd, self.servers[-1], timeout=e2e.WAIT_S)
        if number is None:
            raise Failure("Xorg with the dummy driver did not start: " + tail(os.path.join(self.workdir, "xorg.log")))
        self.env["DISPLAY"] = ":" + number
        wait_for(lambda: self.run("xrandr", check=False), "the X server to answer")
        print(f"Xorg (dummy driver) runs on display {self.env['DISPLAY']}", flush=True)

    def start_window_manager(self, name, command):
        """Starts a window manager (replacing the one before) and waits until
        it has announced itself on the root window."""
        # No accessibility bus for the window manager's own toolkit to start.
        self.spawn(command, f"{name}.log", env=dict(self.env, NO_AT_BRIDGE="1", GTK_A11Y="none"))

        def announced():
            check = re.search(r"window id # (0x[0-9a-f]+)",
                              self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False))
            return check and name.lower() in self.run("xprop", "-id", check.group(1), "_NET_WM_NAME",
                                                      check=False).lower()
        wait_for(announced, f"{name} to manage the screen")

    def cleanup(self):
        super().cleanup()
        for proc in reversed(self.servers):
            e2e.stop(proc)
            try:
                os.killpg(proc.pid, signal.SIGKILL)  # what it started, in its group
            except (ProcessLookupError, PermissionError):
                pass

    # -- the program

    def start_app(self, env=None):
        self.suppress_platform_leaks()
        self.app = subprocess.Popen([self.binary], env=env or self.env,
                                    stdout=open(os.path.join(self.workdir, "app.log"), "a"),
                                    stderr=subprocess.STDOUT, preexec_fn=e2e.die_with_parent)
        self.servers.append(self.app)  # stopped at the end, whatever happens
        return self.app

    def find_window(self, centred=True):
        """The program's window and the place of its client area; with
        centred, the client area must stand in the middle of the screen (no
        frame around it)."""
        self.step = "finding the window"

        def found():
            self.assert_running()
            out = self.run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.app.pid), "--name",
                           e2e.WINDOW_TITLE, check=False).split()
            return out[0] if out else None
        self.window = wait_for(found, "the main window to appear")
        x, y, width, height = self.client_geometry()
        self.origin = (x, y)
        if (width, height) != (992, 669):
            raise Failure(f"the client area is {width}x{height}, not 992x669")
        if centred:
            screen = self.screen_size()
            if abs(x - (screen[0] - 992) / 2) > 1 or abs(y - (screen[1] - 669) / 2) > 1:
                raise Failure(f"the client area stands at {x},{y}, not in the middle of the {screen} screen")
        print(f"window {self.window}, client area at {self.origin}", flush=True)

    def client_geometry(self):
        info = self.run("xwininfo", "-id", self.window)
        value = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))  # noqa: E731
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))

    def screen_size(self):
        return tuple(int(v) for v in self.run("xdotool", "getdisplaygeometry").split())

    def mode(self):
        found = re.search(r"current (\d+) x (\d+)", self.run("xrandr"))
        return f"{found.group(1)}x{found.group(2)}"


def tail(path, lines=20):
    try:
        return "".join(open(path, errors="replace").readlines()[-lines:])
    except OSError:
        return "(no log)"


# ---------------------------------------------------------------- scenarios

def the_bench_works(pupil, task=1):
    """A screen switch, a key, the switch and a swing, judged by the pixels."""
    s = pupil.s
    pupil.step("a screen switch, a key and a swing")
    pupil.show(e2e.BUTTON2, "experiment")
    pupil.expect_equal(e2e.switch_colour, "off", "the switch to show off")
    pupil.needle_rests_at(task, 0)
    pupil.plug(4)
    pupil.expect(lambda shot: e2e.plugged(shot, task, 4), "the plug of key 4 to be drawn")
    s.click(e2e.SWITCH)
    pupil.expect_equal(e2e.switch_colour, "on", "the switch to show on")
    pupil.needle_rests_at(task, 40)


def scenario_xorg(s):
    s.start_xorg()
    for part in (double_clicks_and_enter, signal_during_start_up, two_copies):
        part(s)


def double_clicks_and_enter(s):
    pupil = e2e.Pupil(s)
    calculator_log = install_calculator_stand_in(s)

    pupil.step("a double-click on the switch from off: one click, the power ends on")
    s.start_app()
    s.find_window()
    pupil.show(e2e.BUTTON2, "experiment")
    double_click(s, e2e.SWITCH)
    pupil.expect_equal(e2e.switch_colour, "on", "the switch to show on")
    pupil.needle_rests_at(1, 20)
    pupil.expect_equal(e2e.switch_colour, "on", "the switch still on")

    pupil.step("a double-click on a key box: two clicks, the box toggles twice and the power goes off")
    double_click(s, (680, e2e.KEY_BOX_TOPS[1] + 8))
    pupil.expect_equal(e2e.switch_colour, "off", "the switch to show off")
    pupil.needle_rests_at(1, 0)
    if e2e.plugged(s.shot(), 1, 1):
        raise Failure("key 1 is plugged after two clicks on its box")

    pupil.step("Return and keypad Enter on a focused strip button press it, once each")
    s.click(e2e.centre(493, 630, 156, 28))  # "Калькулятор": the click starts it once and focuses it
    starts_reach(s, calculator_log, 1)
    for key, starts in (("Return", 2), ("KP_Enter", 3), ("Escape", 3)):
        s.key(key)
        starts_reach(s, calculator_log, starts)
    s.key("shift+Tab", "shift+Tab", "Return")  # on "Ход работы"
    pupil.expect_equal(e2e.screen_shown, "procedure", "Return on «Ход работы» to show the procedure")
    s.key("Tab", "KP_Enter")  # on "Эксперимент"
    pupil.expect_equal(e2e.screen_shown, "experiment", "Enter on «Эксперимент» to show the bench")

    pupil.step("Return and Enter in an answer field and on a key box, Escape anywhere: nothing")
    s.type_into(e2e.ED_CEN, "0,05")
    s.type_into(e2e.ED_POK, "0,3")
    s.type_into(e2e.ED_PRED, "2")
    s.key("Return", "KP_Enter", "Escape")
    s.key("Tab")  # to "ключ 1"
    unchecked = s.shot().crop(*e2e.key_box_indicator(1))
    s.key("Return", "KP_Enter", "Escape")
    time.sleep(0.5)  # for an effect that must not come
    shot = s.shot()
    if e2e.verdict(shot) != "empty":
        raise Failure(f"Return in an answer field gave a verdict ({e2e.verdict(shot)})")
    if shot.crop(*e2e.key_box_indicator(1)) != unchecked or e2e.plugged(shot, 1, 1):
        raise Failure("Return on a key box toggled it")

    pupil.step("Return on «Проверить» and on a task button")
    s.click(e2e.ED_POK)
    s.key("shift+Tab", "shift+Tab", "shift+Tab", "Return")  # past "Сброс" and the first field
    pupil.expect_equal(e2e.verdict, "wrong", "Return on «Проверить» to give the verdict for 0,3 A")
    # From "Проверить": "Сброс", three fields, four key boxes, then "задание 2"
    # ("задание 1" is the current task's, disabled).
    s.key(*["Tab"] * 9, "KP_Enter")
    pupil.needle_rests_at(2, 0)
    pupil.expect(lambda shot: e2e.lbl_rm_extent(shot, 2) is not None, "the resistance figure at its place of task 2")
    pupil.expect_equal(e2e.verdict, "empty", "the verdict cleared by the task change")
    s.click(e2e.BUTTON5)
    s.ends_with_status_0("closed by «Закрыть»")
    expect_mode(s, MODE_AT_START, "after the end")



def signal_during_start_up(s):
    pupil = e2e.Pupil(s)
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
                                     preexec_fn=e2e.die_with_parent)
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
        deadline = time.monotonic() + e2e.WAIT_S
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
    pupil = e2e.Pupil(s)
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
    """A stand-in for the desktop's calculator that only notes each start."""
    folder = os.path.join(s.workdir, "bin")
    os.makedirs(folder, exist_ok=True)
    log = os.path.join(s.workdir, "calculator.log")
    script = os.path.join(folder, "gnome-calculator")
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


def expect_mode(s, mode, what):
    try:
        wait_for(lambda: s.mode() == mode, f"the screen to be {mode}")
    except Failure:
        raise Failure(f"{what}: the screen is {s.mode()}, expected {mode}") from None


def scenario_scaling(s):
    pupil = e2e.Pupil(s)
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
        s.click(e2e.BUTTON5)
        s.ends_with_status_0(f"closed by «Закрыть» at Xft.dpi {dpi}")
        expect_mode(s, MODE_AT_START, "after the end")


def scenario_window_managers(s):
    pupil = e2e.Pupil(s)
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
        s.click(e2e.BUTTON5)
        s.ends_with_status_0(f"closed by «Закрыть» under {name}")
        expect_mode(s, MODE_AT_START, f"after the end under {name}")


def frame_margins(s):
    """The margins between the screen's edges and the window's frame, from
    the frame extents the window manager sets on the window."""
    out = s.run("xprop", "-id", s.window, "_NET_FRAME_EXTENTS", check=False)
    found = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
    if not found:
        return None
    left, right, top, bottom = (int(v) for v in found.groups())
    x, y, width, height = s.client_geometry()
    screen_width, screen_height = s.screen_size()
    return (x - left, screen_width - (x + width + right), y - top, screen_height - (y + height + bottom))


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


def report(failure, session, workdir):
    """The failed step, the end of the program's output and where the files are kept."""
    print(f"FAIL while {session.step}: {failure}", flush=True)
    print("program output:\n" + tail(os.path.join(workdir, "app.log"), 40), flush=True)
    print(f"files kept in {workdir}", flush=True)


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in SCENARIOS:
        print(__doc__)
        return 2
    binary, scenario = os.path.abspath(sys.argv[1]), sys.argv[2]
    need("xdotool", "import", "xrandr", "xwininfo")
    return e2e.run_session(lambda workdir: Desktop(binary, workdir), SCENARIOS[scenario], report, scenario,
                           f"ammeter-{scenario}-", keep=os.environ.get("AMMETER_E2E_KEEP"))


if __name__ == "__main__":
    sys.exit(main())
