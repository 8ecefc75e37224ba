#!/usr/bin/env python3
"""The real ammeter-lab program in a virtual X server, used as a pupil uses it.

Starts its own Xvfb (it picks a free display number itself), starts the
program given as the first argument, and drives it from outside with xdotool:
real pointer clicks and key strokes. Every check reads the pixels of a
screenshot of the whole screen at places in the window's client area, so it
checks what the pupil sees, not the program's internal state.

    python3 tests/e2e_real_window.py build/ammeter-lab

Exits 0 when every check passed, 1 on the first failed check (the last
screenshot is kept in $AMMETER_E2E_KEEP or in a temporary folder, whose path
is printed), and 77 (skipped) only when no X server can be started here.
Only the Python standard library is used.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
WINDOW_TITLE = "Измерение силы тока амперметром"
STARTED = time.monotonic()
WAIT_S = 60  # generous: the machine may be loaded, and the program may run under a sanitizer

# Client-area coordinates of the window. P3 and GroupBox4's parent P3 lie at
# 0, 0; the bench frame GroupBox3 lies at 8, 8.
BENCH = (8, 8)
ANSWERS = (8, 502)


def bench(x, y):
    return (BENCH[0] + x, BENCH[1] + y)


def answers(x, y):
    return (ANSWERS[0] + x, ANSWERS[1] + y)


def centre(left, top, width, height):
    return (left + width // 2, top + height // 2)


# Strip buttons.
BUTTON4 = centre(5, 630, 120, 28)    # "Заставка"
BUTTON1 = centre(141, 630, 140, 28)  # "Ход работы"
BUTTON2 = centre(293, 630, 180, 28)  # "Эксперимент"
BUTTON5 = centre(856, 630, 120, 28)  # "Закрыть"
# Task buttons and key boxes on the experiment screen.
TASK_BUTTONS = {1: centre(672, 16, 137, 28), 2: centre(672, 48, 137, 28), 3: centre(672, 80, 137, 28)}
KEY_BOX_TOPS = {1: 144, 2: 168, 3: 192, 4: 216}
# The switch area Img_vkl, 65 × 60 at 56, 208 in the bench frame.
SWITCH = bench(56 + 32, 208 + 30)
# The answer frame.
ED_CEN = answers(384 + 44, 7 + 17)
ED_POK = answers(384 + 44, 42 + 17)
ED_PRED = answers(384 + 44, 77 + 17)
BUTTON6 = answers(664 + 68, 14 + 14)  # "Проверить"
BUTTON7 = answers(664 + 68, 46 + 14)  # "Сброс"
VERDICT_BOX = (*answers(813, 14), 160, 27)  # Lbl_prav: auto width, 27 high

# What the pupil should see of each task: the needle's left at zero and its
# top, and Lbl_Rm's place, in the bench frame; the box's place on Img_osn,
# which lies at 8, 12 in the bench frame.
TASKS = {
    1: {"needle_base": 250, "needle_top": 82, "rm_label": (350, 418), "box": (250, 330)},
    2: {"needle_base": 308, "needle_top": 322, "rm_label": (390, 138), "box": (290, 50)},
    3: {"needle_base": 188, "needle_top": 322, "rm_label": (270, 128), "box": (170, 40)},
}
# Key plugs hang off the box at these offsets.
PLUG_OFFSETS = {1: (39, -13), 2: (83, -13), 3: (126, -13), 4: (170, -13)}
# The switch picture stands at 30, 180 on Img_osn; its round button is
# centred near 50, 50 of the picture.
SWITCH_BUTTON = bench(8 + 30 + 50, 12 + 180 + 50)


# ---------------------------------------------------------------- the pixels

def is_dark(p):
    """The needle's strokes: near-black, a few units above 0."""
    return max(p) <= 80


def is_light(p):
    return min(p) >= 150


def is_red(p):
    """Red text (255, 0, 0), anti-aliased edges excluded."""
    return p[0] >= 225 and p[1] <= 50 and p[2] <= 50


def is_green(p):
    """The verdict's green (0, 128, 0)."""
    return p[0] <= 40 and 112 <= p[1] <= 144 and p[2] <= 40


def is_blue(p):
    return p[2] >= 200 and p[0] <= 90 and p[1] <= 90


def is_crimson(p):
    return p[0] >= 110 and p[0] > 2 * p[1] and p[0] > 1.5 * p[2]


def is_button_green(p):
    return p[1] >= 90 and p[1] > p[0] + 40 and p[1] > p[2] + 30


class Shot:
    """A screenshot of the whole screen, read in the window's client frame."""

    def __init__(self, data, width, height, origin, raw):
        self.data, self.width, self.height, self.origin, self.raw = data, width, height, origin, raw

    def pixel(self, x, y):
        sx, sy = self.origin[0] + x, self.origin[1] + y
        if not (0 <= sx < self.width and 0 <= sy < self.height):
            raise AssertionError(f"pixel {x},{y} of the client area lies off the screen")
        i = (sy * self.width + sx) * 3
        return tuple(self.data[i:i + 3])

    def count(self, left, top, width, height, predicate):
        return sum(1 for y in range(top, top + height) for x in range(left, left + width)
                   if predicate(self.pixel(x, y)))

    def extent(self, left, top, width, height, predicate):
        """Leftmost and rightmost columns holding a matching pixel, or None."""
        xs = [x for y in range(top, top + height) for x in range(left, left + width)
              if predicate(self.pixel(x, y))]
        return (min(xs), max(xs)) if xs else None

    def crop(self, left, top, width, height):
        return [self.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width)]


def parse_ppm(raw):
    """Width, height and RGB bytes of a binary PPM (P6, maxval 255)."""
    fields, pos = [], 0
    while len(fields) < 4:
        while raw[pos:pos + 1].isspace():
            pos += 1
        if raw[pos:pos + 1] == b"#":
            pos = raw.index(b"\n", pos) + 1
            continue
        end = pos
        while not raw[end:end + 1].isspace():
            end += 1
        fields.append(raw[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise AssertionError(f"unexpected screenshot format {fields[0]!r} {fields[3]!r}")
    width, height = int(fields[1]), int(fields[2])
    pos += 1  # the single blank after maxval
    return width, height, raw[pos:pos + width * height * 3]


# ---------------------------------------------------------------- the session

class Failure(Exception):
    pass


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

    def start_xvfb(self):
        if shutil.which("Xvfb") is None:
            print("SKIP: Xvfb is not installed", flush=True)
            sys.exit(SKIP)
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.workdir, "xvfb.log"), "w"),
            preexec_fn=die_with_parent)
        os.close(write_fd)
        number = read_display_number(read_fd, self.xvfb)
        if number is None:
            print("SKIP: Xvfb could not start here", flush=True)
            sys.exit(SKIP)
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
        result = subprocess.run(args, env=self.env, capture_output=True, timeout=60)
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
            out = self.run("xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid), "--name", WINDOW_TITLE,
                           check=False)
            return out.split()[0] if out.split() else None
        self.window = wait_for(found, "the main window to appear")
        geometry = self.run("xdotool", "getwindowgeometry", self.window)
        position = geometry.split("Position:")[1].split()[0]
        size = geometry.split("Geometry:")[1].split()[0]
        self.origin = tuple(int(v) for v in position.split(","))
        if size != "992x669":
            raise Failure(f"the client area is {size}, not 992x669")
        screen = tuple(int(v) for v in self.run("xdotool", "getdisplaygeometry").split())
        for axis in (0, 1):
            expected = (screen[axis] - (992, 669)[axis]) / 2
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
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                             capture_output=True, timeout=60).stdout
        width, height, data = parse_ppm(raw)
        self.last_shot = Shot(data, width, height, self.origin or (0, 0), raw)
        return self.last_shot

    def click(self, point, button=1):
        self.assert_running()
        x, y = point
        self.run("xdotool", "mousemove", str(self.origin[0] + x), str(self.origin[1] + y))
        self.run("xdotool", "click", str(button))

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "20", *keys)

    def type_into(self, field, text):
        """Clicks the field, empties it with End and Backspace, types the text."""
        self.click(field)
        time.sleep(0.1)
        self.key("End", *["BackSpace"] * 12)
        if text:
            self.run("xdotool", "type", "--delay", "40", text)

    def keep_last_shot(self, name):
        if self.last_shot is not None:
            path = os.path.join(self.workdir, name + ".ppm")
            with open(path, "wb") as f:
                f.write(self.last_shot.raw)
            return path
        return None


def stop(proc):
    """Ends a process this script started, if it still runs."""
    if proc is not None and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def read_display_number(fd, server, timeout=30):
    """The display number an X server writes to its -displayfd once it
    accepts clients, or None if it ends or says nothing in time."""
    number = b""
    deadline = time.monotonic() + timeout
    os.set_blocking(fd, False)
    while time.monotonic() < deadline and not number.endswith(b"\n") and server.poll() is None:
        try:
            chunk = os.read(fd, 16)
        except BlockingIOError:
            time.sleep(0.05)
            continue
        if not chunk:
            break
        number += chunk
    os.close(fd)
    return number.strip().decode() if number.strip().isdigit() else None


def skip(why):
    print(f"SKIP: {why}", flush=True)
    sys.exit(SKIP)


def need(*tools):
    """Skips, naming the tool, when one is not installed here."""
    for tool in tools:
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed (see tools/packages-test.txt)")


def die_with_parent():
    """Children get SIGTERM when this script dies, even by SIGKILL."""
    try:
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def wait_for(probe, what, timeout=WAIT_S):
    """Polls until probe() returns something true and returns it."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.15)


# ---------------------------------------------------------------- what the pupil sees

def needle_column(task, deflection):
    """Client x of the needle's pointer column and client y of its top."""
    row = TASKS[task]
    x, y = bench(row["needle_base"] + deflection + 4, row["needle_top"])
    return x, y


def needle_at(shot, task, deflection):
    """The pointer column (column 4) is near-black from the tip to the wide
    part, while columns 2 and 7 beside it are light along the 2-px tip."""
    x, top = needle_column(task, deflection)
    dark = shot.count(x, top, 1, 41, is_dark)
    beside_tip = shot.count(x - 2, top, 1, 8, is_dark) + shot.count(x + 3, top, 1, 8, is_dark)
    return dark >= 36 and beside_tip == 0


def needle_gone(shot, task, deflection):
    """Nothing near-black where the needle's pointer column would stand (the
    upper rows, over the white dial)."""
    x, top = needle_column(task, deflection)
    return shot.count(x, top, 1, 20, is_dark) == 0


def lbl_rm_extent(shot, task):
    left, top = bench(*TASKS[task]["rm_label"])
    return shot.extent(left - 2, top, 60, 30, is_red)


def switch_colour(shot):
    x, y = SWITCH_BUTTON
    crimson = shot.count(x - 10, y - 10, 20, 20, is_crimson)
    green = shot.count(x - 10, y - 10, 20, 20, is_button_green)
    if crimson >= 200 and green == 0:
        return "off"
    if green >= 200 and crimson == 0:
        return "on"
    return f"unclear ({crimson} crimson, {green} green pixels)"


def verdict(shot):
    green = shot.count(*VERDICT_BOX, is_green)
    red = shot.count(*VERDICT_BOX, is_red)
    if green >= 40 and red == 0:
        return "right"
    if red >= 40 and green == 0:
        return "wrong"
    if green == 0 and red == 0:
        return "empty"
    return f"unclear ({green} green, {red} red pixels)"


def plug_head(task, key):
    """A part of the plug's head that stands above the box's bar, over the
    white bench, in client coordinates."""
    bx, by = TASKS[task]["box"]
    ox, oy = PLUG_OFFSETS[key]
    x, y = bench(8 + bx + ox, 12 + by + oy)
    return (x + 3, y + 1, 11, 10)


def plugged(shot, task, key):
    """The plug's head shows over the white bench."""
    return shot.count(*plug_head(task, key), lambda p: min(p) < 250) >= 60


def key_box_indicator(key):
    return (672, KEY_BOX_TOPS[key], 17, 17)


def screen_shown(shot):
    """Which screen shows, judged by a text of each: the title's dark
    "Лабораторная работа", the procedure's blue "Ход работы:", the bench's red
    resistance figure."""
    title = shot.count(24, 16, 166, 27, is_dark) >= 100
    procedure = shot.count(24, 24, 147, 28, is_blue) >= 100
    experiment = any(shot.count(*bench(*TASKS[t]["rm_label"]), 60, 30, is_red) >= 20 for t in TASKS)
    shown = [name for name, on in (("title", title), ("procedure", procedure), ("experiment", experiment)) if on]
    return shown[0] if len(shown) == 1 else f"unclear {shown}"


# ---------------------------------------------------------------- the road

class Pupil:
    def __init__(self, session):
        self.s = session

    def step(self, text):
        self.steps = getattr(self, "steps", 0) + 1
        if os.environ.get("AMMETER_E2E_KEEP"):
            self.s.keep_last_shot(f"step{self.steps:02}")
        self.s.step = text
        print(f"-- [{time.monotonic() - STARTED:5.1f} s] {text}", flush=True)

    def expect(self, probe, what):
        """Waits until probe(shot) holds on a fresh screenshot."""
        def attempt():
            self.s.assert_running()
            return probe(self.s.shot())
        begun = time.monotonic()
        try:
            value = wait_for(attempt, what)
            if time.monotonic() - begun > 2:
                print(f"   (waited {time.monotonic() - begun:.1f} s for {what})", flush=True)
            return value
        except Failure as failure:
            path = self.s.keep_last_shot("failed")
            raise Failure(f"{failure} (last screenshot: {path})") from None

    def expect_equal(self, reading, expected, what):
        values = []
        def probe(shot):
            values.append(reading(shot))
            return values[-1] == expected
        try:
            self.expect(probe, what)
        except Failure as failure:
            raise Failure(f"{failure}; it read {values[-1]!r}, expected {expected!r}") from None

    def settled(self, probe, what):
        """probe holds on two screenshots a moment apart: the needle rests."""
        self.expect(probe, what)
        time.sleep(0.4)
        self.expect(probe, what + " (still, a moment later)")

    def show(self, button, screen):
        self.s.click(button)
        self.expect_equal(screen_shown, screen, f"the {screen} screen")

    def needle_rests_at(self, task, deflection):
        self.settled(lambda shot: needle_at(shot, task, deflection),
                     f"the needle of task {task} to rest at {deflection} px")

    def plug(self, key):
        self.s.click((680, KEY_BOX_TOPS[key] + 8))

    def modal_box(self):
        """Waits for a new top-level window of the program and returns its id."""
        return wait_for(lambda: [w for w in self.s.visible_windows() if w != self.s.window],
                        "a message box to appear")[0]

    def close_box(self, box):
        self.s.run("xdotool", "windowfocus", "--sync", box, check=False)
        self.s.key("Return")
        wait_for(lambda: box not in self.s.visible_windows(), "the message box to close")

    def walk(self):
        s = self.s
        self.step("the title screen shows at start")
        self.expect_equal(screen_shown, "title", "the title screen")

        self.step("the strip shows each screen")
        self.show(BUTTON1, "procedure")
        self.show(BUTTON4, "title")
        self.show(BUTTON2, "experiment")
        self.show(BUTTON2, "experiment")

        self.step("the bench at start: task 1, 10 Ω, power off, needle at zero")
        shot = s.shot()
        unchecked = {k: shot.crop(*key_box_indicator(k)) for k in KEY_BOX_TOPS}
        ten_ohms = lbl_rm_extent(shot, 1)
        if ten_ohms is None:
            raise Failure("no red resistance figure at Lbl_Rm's place of task 1")
        self.expect_equal(switch_colour, "off", "the switch to show off")
        self.needle_rests_at(1, 0)
        self.expect_equal(verdict, "empty", "no verdict at start")
        for key in PLUG_OFFSETS:
            if plugged(shot, 1, key):
                raise Failure(f"a plug is drawn over gap {key} at start")

        self.step("plugging key 4: a plug over the fourth gap, the figure 5 (narrower than 10)")
        self.plug(4)
        self.expect(lambda shot: plugged(shot, 1, 4), "the plug of key 4 to be drawn")
        self.expect(lambda shot: shot.crop(*key_box_indicator(4)) != unchecked[4], "key box 4 to show checked")
        self.expect(lambda shot: (e := lbl_rm_extent(shot, 1)) is not None and e[1] - e[0] < ten_ohms[1] - ten_ohms[0],
                    "the resistance figure to narrow from 10 to 5")

        self.step("switching on: the switch shows on, the needle swings to 40 px (0.4 A)")
        s.click(SWITCH)
        self.expect_equal(switch_colour, "on", "the switch to show on")
        self.needle_rests_at(1, 40)

        self.step("a wrong reading gives the red verdict")
        s.type_into(ED_CEN, "0.05")  # the full stop turns into a comma
        s.type_into(ED_POK, "0,5")
        s.type_into(ED_PRED, "2")
        s.click(BUTTON6)
        self.expect_equal(verdict, "wrong", "the red verdict")

        self.step("the right answers give the green verdict")
        s.type_into(ED_POK, "0,4")
        s.click(BUTTON6)
        self.expect_equal(verdict, "right", "the green verdict")

        self.step("an empty reading brings the error box; the verdict stays")
        s.type_into(ED_POK, "")
        s.click(BUTTON6)
        box = self.modal_box()
        title = s.run("xdotool", "getwindowname", box).strip()
        if not title:
            raise Failure("the error box has no title")
        print(f"   the error box is titled {title!r}", flush=True)
        self.close_box(box)
        self.expect_equal(verdict, "right", "the verdict to keep what it showed")
        s.assert_running()

        self.step("task 2 with the power on: switch off, needle at the new zero, no verdict, figure moved")
        s.click(TASK_BUTTONS[2])
        self.needle_rests_at(2, 0)
        self.expect(lambda shot: needle_gone(shot, 1, 40), "the needle to leave its place of task 1")
        self.expect_equal(switch_colour, "off", "the switch to show off")
        self.expect_equal(verdict, "empty", "the verdict to be cleared")
        self.expect(lambda shot: lbl_rm_extent(shot, 2) is not None and lbl_rm_extent(shot, 1) is None,
                    "the resistance figure at its place of task 2")
        self.expect(lambda shot: plugged(shot, 2, 4), "the plug of key 4 over the box of task 2")

        self.step("switching on in task 2 gives the same deflection")
        s.click(SWITCH)
        self.needle_rests_at(2, 40)

        self.step("the title screen and back: the bench is as it was")
        self.show(BUTTON4, "title")
        self.show(BUTTON2, "experiment")
        self.needle_rests_at(2, 40)
        self.expect_equal(switch_colour, "on", "the switch still on")

        self.step("task 3, then on and off")
        s.click(TASK_BUTTONS[3])
        self.needle_rests_at(3, 0)
        self.expect(lambda shot: needle_gone(shot, 2, 40), "the needle to leave its place of task 2")
        s.click(SWITCH)
        self.needle_rests_at(3, 40)
        s.click(SWITCH)
        self.expect_equal(switch_colour, "off", "the switch to show off")
        self.needle_rests_at(3, 0)

        self.step("keys 2 and 3 as well: 1 Ω, the needle reaches the 2 A mark")
        self.plug(2)
        self.expect(lambda shot: plugged(shot, 3, 2), "the plug of key 2")
        self.plug(3)
        self.expect(lambda shot: plugged(shot, 3, 3), "the plug of key 3")
        s.click(SWITCH)
        self.needle_rests_at(3, 200)

        self.step("plugging the fourth key: the message box, the key stays open, the power goes off")
        self.plug(1)
        box = self.modal_box()
        self.close_box(box)
        self.needle_rests_at(3, 0)
        self.expect_equal(switch_colour, "off", "the switch to show off")
        self.expect(lambda shot: shot.crop(*key_box_indicator(1)) == unchecked[1], "key box 1 to show unchecked")
        self.expect(lambda shot: not plugged(shot, 3, 1), "no plug over the first gap")

        self.step("closing with Закрыть in the middle of a swing ends the program with status 0")
        s.click(SWITCH)
        s.click(BUTTON5)
        try:
            status = s.app.wait(WAIT_S)
        except subprocess.TimeoutExpired:
            s.shot()
            raise Failure(f"the program did not end (last screenshot: {s.keep_last_shot('failed')})") from None
        if status != 0:
            raise Failure(f"the program ended with status {status}")


def program_argument(usage):
    """The program named as the only argument, as an absolute path; without
    it the usage is printed and the test ends with status 2."""
    if len(sys.argv) != 2:
        print(usage)
        sys.exit(2)
    return os.path.abspath(sys.argv[1])


def run_session(make_session, run, report, passed, prefix, keep=None):
    """Runs one whole-program test: makes its work folder (the kept one if
    given) and its session, runs it, and always cleans the session up. On a
    Failure, report(failure, session, workdir) tells what went wrong and where
    the files are kept. Returns the exit status: 0 after printing PASS, 1 on a
    failure; a folder made here is removed after a pass."""
    workdir = keep or tempfile.mkdtemp(prefix=prefix)
    os.makedirs(workdir, exist_ok=True)
    session = make_session(workdir)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        run(session)
    except Failure as failure:
        report(failure, session, workdir)
        return 1
    finally:
        session.cleanup()
    print(f"PASS: {passed}", flush=True)
    if not keep:
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


def report_failure(failure, session, workdir):
    """The failed step, the program's output and where the files are kept."""
    print(f"FAIL while {session.step}: {failure}", flush=True)
    log = os.path.join(workdir, "app.log")
    if os.path.exists(log):
        print("program output:\n" + open(log, errors="replace").read(), flush=True)
    print(f"files kept in {workdir}", flush=True)


def main():
    binary = program_argument(__doc__)
    if shutil.which("Xvfb") is None:
        print("SKIP: Xvfb is not installed", flush=True)
        return SKIP
    for tool in ("xdotool", "import"):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} is not installed (see tools/packages-test.txt)", flush=True)
            return 1

    def run(session):
        session.start_xvfb()
        session.start_app()
        session.find_window()
        Pupil(session).walk()

    return run_session(lambda workdir: Session(binary, workdir), run, report_failure,
                       "the pupil's road through the real window", "ammeter-e2e-",
                       keep=os.environ.get("AMMETER_E2E_KEEP"))


if __name__ == "__main__":
    sys.exit(main())
