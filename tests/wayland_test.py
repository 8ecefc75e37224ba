#!/usr/bin/env python3
"""The real ammeter-lab program on a Wayland desktop.

    python3 tests/wayland_test.py PROGRAM xwayland|wayland

Starts weston's headless backend with its XWayland (a whole Wayland desktop
without a screen), a private session bus and accessibility bus
(harness/accessibility.py), and runs the program there, on XWayland
(QT_QPA_PLATFORM=xcb) or natively (QT_QPA_PLATFORM=wayland). The headless
desktop has no keyboard and no pointer, so the program is driven the way a
screen reader drives it, through the accessibility interface: a screen
switch, a key, the switch and a swing. What it shows is read back from the
accessibility tree and from screenshots of the compositor.

Under a Wayland compositor the display mode is the compositor's: the program
must not ask for a mode change, and so has nothing to wait for. On XWayland
the X protocol between the program and the server is read through xtrace:
no RandR request that sets anything may appear. The output's mode is the same
before, during and after. The program ends with status 0 by «Закрыть» and by
SIGTERM.

Exits 0 when every check passed, 1 on the first failure, 77 (skipped, saying
why) where weston, XWayland, the Wayland platform of Qt or the accessibility
servers are missing.
"""

import os
import re
import signal
import socket
import subprocess
import sys

from harness import accessibility as a11y
from harness.accessibility import STATE_CHECKED, wait_for
from harness.core import Failure, die_with_parent, need, run_session, skip, step
from harness.pixels import Shot, is_button_green, is_red, parse_ppm

OUTPUT = (1280, 1024)


def qt_wayland_plugin_installed():
    plugins = subprocess.run(["find", "/usr/lib", "-path", "*qt6/plugins/platforms/libqwayland-generic.so"],
                             capture_output=True, text=True).stdout
    return bool(plugins.strip())


def listening(path):
    """Whether a server listens on the Unix socket at path."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(path)
        except (ConnectionRefusedError, FileNotFoundError):
            return False
    return True


def free_display_number():
    """A display number from :60 on that no X server or proxy holds. A socket
    nobody listens on is what a proxy that ended left behind: it is removed
    and its number taken, as an X server does with its own."""
    for n in range(60, 100):
        if os.path.exists(f"/tmp/.X{n}-lock"):
            continue
        path = f"/tmp/.X11-unix/X{n}"
        if os.path.exists(path):
            if listening(path):
                continue
            os.unlink(path)
        return n
    raise Failure("every X display number from :60 to :99 is held")


class WaylandSession(a11y.AccessibleSession):
    """The accessibility session on weston instead of Xvfb."""

    proxy_socket = None  # the X protocol proxy's socket, once it is started

    def start_weston(self):
        self.env = dict(os.environ)
        for variable in ("QT_QPA_FONTDIR", "WAYLAND_DISPLAY", "DISPLAY"):
            self.env.pop(variable, None)
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(runtime, 0o700, exist_ok=True)
        self.env["XDG_RUNTIME_DIR"] = runtime
        os.makedirs("/tmp/.X11-unix", 0o1777, exist_ok=True)  # where XWayland makes its socket
        socket = "wayland-ammeter"
        # --debug lets weston-screenshooter take pictures of the output, and
        # the pixman renderer gives it something to take.
        self.weston = self.start_server("weston", [
            "weston", "--backend=headless-backend.so", "--use-pixman", "--debug", "--xwayland",
            f"--socket={socket}", f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}", "--idle-time=0",
            "--no-config"])
        log = os.path.join(self.workdir, "weston.log")

        def xwayland_display():
            text = open(log, errors="replace").read()
            if self.weston.poll() is not None:
                raise Failure("weston ended at start:\n" + text[-2000:])
            found = re.search(r"xserver listening on display (:\d+)", text)
            return found.group(1) if found else None
        self.env["DISPLAY"] = wait_for(xwayland_display, "weston to open its X display")
        self.env["WAYLAND_DISPLAY"] = socket
        print(f"weston on {socket}, its XWayland on {self.env['DISPLAY']}", flush=True)

    def output_mode(self):
        """The compositor's output as XWayland tells it."""
        found = re.search(r"current (\d+) x (\d+)", self.run("xrandr"))
        return f"{found.group(1)}x{found.group(2)}"

    def trace_x_protocol(self):
        """An xtrace proxy between the program and XWayland; returns the
        display the program is to use and the file of the trace."""
        fake = free_display_number()
        trace = os.path.join(self.workdir, "x-protocol.txt")
        self.start_server("xtrace", ["xtrace", "--nocopyauthentication", "--keeprunning", "--fakedisplay",
                                     f":{fake}", "--display", self.env["DISPLAY"], "--outfile", trace])
        self.proxy_socket = f"/tmp/.X11-unix/X{fake}"
        wait_for(lambda: os.path.exists(self.proxy_socket), "xtrace to open its display")
        return f":{fake}", trace

    def cleanup(self):
        super().cleanup()
        # xtrace leaves its socket behind when it is ended.
        if self.proxy_socket and not listening(self.proxy_socket):
            os.unlink(self.proxy_socket)

    def start_program(self, platform, display=None):
        self.suppress_platform_leaks()
        env = dict(self.env, QT_QPA_PLATFORM=platform)
        if display:
            env["DISPLAY"] = display
        if platform == "wayland" and "detect_leaks=1" in env.get("ASAN_OPTIONS", ""):
            # Qt's Wayland plugins keep allocations to the end, some in
            # modules unloaded before the leak check, which no suppression can
            # name: the program's own leaks are checked on the other platforms.
            env["ASAN_OPTIONS"] = env["ASAN_OPTIONS"].replace("detect_leaks=1", "detect_leaks=0")
        self.app = subprocess.Popen([self.binary], env=env, stdout=open(os.path.join(self.workdir, "app.log"), "a"),
                                    stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        return self.app

    def screenshot(self, name):
        """A picture of the compositor's output, as the pupil would see it."""
        folder = os.path.join(self.workdir, name)
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env, capture_output=True, timeout=60)
        shots = [f for f in os.listdir(folder) if f.endswith(".png")]
        if not shots:
            raise Failure("weston-screenshooter took no picture")
        raw = subprocess.run(["convert", os.path.join(folder, shots[0]), "-depth", "8", "ppm:-"],
                             capture_output=True, timeout=60).stdout
        width, height, data = parse_ppm(raw)
        return Shot(data, width, height, (0, 0), raw)


def bench_on_screen(shot):
    """The bench's red resistance figure and the switch's green button
    somewhere on the output: the window is there, showing the bench, power on."""
    red = sum(1 for i in range(0, len(shot.data), 3 * 7) if is_red(tuple(shot.data[i:i + 3])))
    green = sum(1 for i in range(0, len(shot.data), 3 * 7) if is_button_green(tuple(shot.data[i:i + 3])))
    return red >= 5 and green >= 20


def works(session):
    """A screen switch, a key, the switch and a swing, through the
    accessibility interface; returns the program's window on the bus."""
    window = a11y.program_window(session.atspi)
    step("«Эксперимент», a key, the switch and a swing")
    a11y.show_experiment(window)
    resistance = window.find("label", description="Сопротивление магазина, Ом")
    key4 = window.find("check box", "ключ 4")
    key4.do("Toggle")
    wait_for(lambda: key4.has_state(STATE_CHECKED) and resistance.name == "5", "key 4 plugged, 5 Ω")
    switch = window.find("push button", "Выключатель")
    needle = window.find("image", "Стрелка амперметра")
    switch.do("Press")
    wait_for(lambda: switch.description == "включен", "the switch to be on")
    wait_for(lambda: needle.description == "Показание 0,40 А", "the needle to rest at 0,40 А")
    wait_for(lambda: bench_on_screen(session.screenshot("bench")), "the bench with the power on in a screenshot")
    return window


def scenario(session, platform):
    mode_before = session.output_mode()
    display, trace = session.trace_x_protocol() if platform == "xcb" else (None, None)

    step(f"the program on {'XWayland' if platform == 'xcb' else 'Wayland natively'}")
    session.start_program(platform, display)
    window = works(session)
    if session.output_mode() != mode_before:
        raise Failure(f"the output is {session.output_mode()} while the program runs, expected {mode_before}")
    step("«Закрыть» ends it with status 0")
    window.find("push button", "Закрыть").do("Press")
    session.ends_with_status_0("closed by «Закрыть»")

    step("SIGTERM ends it with status 0")
    session.start_program(platform, display)
    a11y.program_window(session.atspi)
    session.app.send_signal(signal.SIGTERM)
    session.ends_with_status_0("ended by SIGTERM")
    if session.output_mode() != mode_before:
        raise Failure(f"the output is {session.output_mode()} after the program ended, expected {mode_before}")

    if trace:
        step("what the program asked of XWayland")
        protocol = open(trace, errors="replace").read()
        if "QueryExtension name='XWAYLAND'" not in protocol:
            raise Failure("the trace holds no question whether the server is XWayland: was it traced at all?")
        asked = sorted(set(re.findall(r"RANDR-Request\(\d+,\d+\): (Set\w+)", protocol)))
        if asked:
            raise Failure(f"the program asked XWayland to change the mode: {', '.join(asked)}")
        print("   no RandR request that sets anything", flush=True)


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("xwayland", "wayland"):
        print(__doc__)
        return 2
    binary, which = os.path.abspath(sys.argv[1]), sys.argv[2]
    platform = "xcb" if which == "xwayland" else "wayland"
    need("weston", "Xwayland", "weston-screenshooter", "xrandr", "convert")
    if platform == "xcb":
        need("xtrace")
    elif not qt_wayland_plugin_installed():
        skip("Qt's Wayland platform is not installed (package qt6-wayland)")
    a11y.AccessibleSession.check_tools()

    def run(session):
        session.start_weston()
        session.start_buses()
        session.enable_accessibility()
        scenario(session, platform)

    return run_session(lambda workdir: WaylandSession(binary, workdir), run,
                       lambda failure, _, workdir: a11y.report_failure(failure, workdir, leave_out=("xtrace.log",)),
                       f"the program on {which}", f"ammeter-{which}-")


if __name__ == "__main__":
    sys.exit(main())
