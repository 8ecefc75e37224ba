"""An X server of the test's own, the program on it, and its window.

Session starts Xvfb (it picks a free display number itself), the program in
it, finds the program's window and takes screenshots; clicks and key strokes
reach the program from outside through xdotool, as real input. Desktop is a
session on Xorg with the dummy video driver, whose display mode really
switches, with the window managers a school's desktop may run.
"""

import os
import re
import shutil
import signal
import subprocess

from .core import WAIT_S, Failure, die_with_parent, need, read_line, run_tool, skip, stop, tail, wait_for
from .pixels import Shot, parse_ppm
from .window import CLIENT_SIZE, window_title

TESTS_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODE_AT_START = "1280x1024"  # the dummy server's mode at start
RUN_MODE = "1024x768"


def read_display_number(fd, server):
    """The display number an X server writes to its -displayfd once it
    accepts clients, or None if it ends without one."""
    number = read_line(fd, "the X server's display number", server)
    return number if number and number.isdigit() else None


class Session:
    def __init__(self, binary, workdir):
        self.binary = binary
        self.workdir = workdir
        self.xvfb = None
        self.app = None
        self.env = None
        self.window = None
        self.origin = None
        self.last_shot = None
        self.step = "start-up"

    # -- processes

    def start_xvfb(self, screen="1024x768x24"):
        if shutil.which("Xvfb") is None:
            skip("Xvfb is not installed")
        log = os.path.join(self.workdir, "xvfb.log")
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=open(log, "w"), preexec_fn=die_with_parent)
        os.close(write_fd)
        try:
            number = read_display_number(read_fd, self.xvfb)
        except Failure as failure:
            raise Failure(f"{failure}; Xvfb's log:\n{tail(log)}") from None
        if number is None:
            skip("Xvfb could not start here")
        self.env = dict(os.environ)
        self.env["DISPLAY"] = ":" + number
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.env.pop("QT_QPA_FONTDIR", None)
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(runtime, 0o700, exist_ok=True)
        self.env["XDG_RUNTIME_DIR"] = runtime
        print(f"Xvfb runs on display {self.env['DISPLAY']}", flush=True)

    def start_app(self):
        self.suppress_platform_leaks()
        self.app = subprocess.Popen([self.binary], env=self.env, stdout=open(os.path.join(self.workdir, "app.log"), "w"),
                                    stderr=subprocess.STDOUT, preexec_fn=die_with_parent)

    def suppress_platform_leaks(self):
        """Under LeakSanitizer, adds the X11 platform's own leaks to the
        suppressions the caller gave: libdbus keeps a buffer of its session
        connection to the end of the process, which the program never sees."""
        options = self.env.get("LSAN_OPTIONS", "")
        given = [o for o in options.split(":") if o.startswith("suppressions=")]
        lines = []
        for option in given:
            path = option.split("=", 1)[1]
            if os.path.exists(path):
                lines.append(open(path).read())
        lines.append("leak:libdbus-1.so\n")
        path = os.path.join(self.workdir, "lsan.supp")
        with open(path, "w") as f:
            f.write("\n".join(lines))
        kept = [o for o in options.split(":") if o and not o.startswith("suppressions=")]
        self.env["LSAN_OPTIONS"] = ":".join(kept + ["suppressions=" + path])

    def cleanup(self):
        for proc in (self.app, self.xvfb):
            stop(proc)

    # -- X tools

    def run(self, *args, check=True):
        result = run_tool(args, self.env)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode(errors="replace")

    def visible_windows(self):
        """The program's visible top-level windows."""
        root = self.run("xdotool", "search", "--maxdepth", "0", "--name", ".*").split()
        out = self.run("xdotool", "search", "--onlyvisible", "--maxdepth", "1", "--pid", str(self.app.pid),
                       "--name", ".*", check=False)
        return [w for w in out.split() if w not in root]

    def find_window(self):
        self.step = "finding the window"
        def found():
            self.assert_running()
            out = self.run("xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid), "--name", window_title(),
                           check=False)
            return out.split()[0] if out.split() else None
        self.window = wait_for(found, "the main window to appear")
        geometry = self.run("xdotool", "getwindowgeometry", self.window)
        position = geometry.split("Position:")[1].split()[0]
        size = geometry.split("Geometry:")[1].split()[0]
        self.origin = tuple(int(v) for v in position.split(","))
        if size != "{}x{}".format(*CLIENT_SIZE):
            raise Failure(f"the client area is {size}, not {CLIENT_SIZE[0]}x{CLIENT_SIZE[1]}")
        screen = tuple(int(v) for v in self.run("xdotool", "getdisplaygeometry").split())
        for axis in (0, 1):
            expected = (screen[axis] - CLIENT_SIZE[axis]) / 2
            if abs(self.origin[axis] - expected) > 2:
                raise Failure(f"the window stands at {self.origin}, not centred on the {screen} screen")
        title = self.run("xdotool", "getwindowname", self.window).strip("\n")
        print(f"window {self.window} at {self.origin}, titled {title!r}", flush=True)

    def ends_with_status_0(self, what, proc=None):
        """The program (or another process of the session) ends by itself,
        with status 0."""
        proc = proc or self.app
        try:
            status = proc.wait(WAIT_S)
        except subprocess.TimeoutExpired:
            raise Failure(f"{what}: the program did not end") from None
        if status != 0:
            raise Failure(f"{what}: the program ended with status {status}")

    def assert_running(self):
        if self.app.poll() is not None:
            raise Failure(f"the program ended with status {self.app.returncode}")

    def shot(self):
        raw = run_tool(["import", "-window", "root", "-depth", "8", "ppm:-"], self.env).stdout
        width, height, data = parse_ppm(raw)
        self.last_shot = Shot(data, width, height, self.origin or (0, 0), raw)
        return self.last_shot

    def click(self, point, button=1):
        self.assert_running()
        x, y = point
        # One xdotool for the move and the click: the click follows the
        # move at once, as a hand's does.
        self.run("xdotool", "mousemove", str(self.origin[0] + x), str(self.origin[1] + y), "click", str(button))

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "20", *keys)

    def type_text(self, text):
        self.run("xdotool", "type", "--delay", "40", text)

    def keep_last_shot(self, name):
        if self.last_shot is not None:
            path = os.path.join(self.workdir, name + ".ppm")
            with open(path, "wb") as f:
                f.write(self.last_shot.raw)
            return path
        return None


class Desktop(Session):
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
                                stderr=subprocess.STDOUT, start_new_session=True, preexec_fn=die_with_parent,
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
        shutil.copy(os.path.join(TESTS_DIR, "xorg-dummy.conf"), config)
        self.env = self.base_env()
        log = os.path.join(self.workdir, "xorg.log")
        read_fd, write_fd = os.pipe()
        self.spawn(["Xorg", "-displayfd", str(write_fd), "-noreset", "-nolisten", "tcp", "-config", config,
                    "-logfile", log], "xorg.out", pass_fds=(write_fd,))
        os.close(write_fd)
        try:
            number = read_display_number(read_fd, self.servers[-1])
        except Failure as failure:
            raise Failure(f"{failure}: " + tail(log)) from None
        if number is None:
            raise Failure("Xorg with the dummy driver did not start: " + tail(log))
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
            stop(proc)
            try:
                os.killpg(proc.pid, signal.SIGKILL)  # what it started, in its group
            except (ProcessLookupError, PermissionError):
                pass

    # -- the program

    def start_app(self, env=None):
        self.suppress_platform_leaks()
        self.app = subprocess.Popen([self.binary], env=env or self.env,
                                    stdout=open(os.path.join(self.workdir, "app.log"), "a"),
                                    stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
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
                           window_title(), check=False).split()
            return out[0] if out else None
        self.window = wait_for(found, "the main window to appear")
        x, y, width, height = self.client_geometry()
        self.origin = (x, y)
        if (width, height) != CLIENT_SIZE:
            raise Failure(f"the client area is {width}x{height}, not {CLIENT_SIZE[0]}x{CLIENT_SIZE[1]}")
        if centred:
            screen = self.screen_size()
            if abs(x - (screen[0] - CLIENT_SIZE[0]) / 2) > 1 or abs(y - (screen[1] - CLIENT_SIZE[1]) / 2) > 1:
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


def expect_mode(s, mode, what):
    try:
        wait_for(lambda: s.mode() == mode, f"the screen to be {mode}")
    except Failure:
        raise Failure(f"{what}: the screen is {s.mode()}, expected {mode}") from None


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
