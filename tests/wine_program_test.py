#!/usr/bin/env python3
"""The Windows program under Wine, used as a pupil uses it.

    python3 tests/wine_program_test.py BUNDLE CALCULATOR_STAND_IN LINUX_PROGRAM SCENARIO

BUNDLE is the folder the Windows program runs from (build-windows/bundle),
CALCULATOR_STAND_IN a small Windows program that notes where it was started
from, LINUX_PROGRAM the Linux build of the same sources. Each scenario starts
an Xorg with the dummy driver, whose 1280 x 1024 mode Wine really switches
(Wine carries the display settings of Windows to RandR), makes a Wine prefix
of its own, and drives the program from outside with xdotool, judging it by
screenshots, as the Linux tests do:

  desktop  the window's client area is 992 x 669 in the middle of the
           switched 1024 x 768 screen; the bench works; "Калькулятор"
           starts the calculator of the system folder, never one lying in
           the current folder; the mode comes back after "Закрыть", after
           the close box of a window manager's frame and when the session
           ends
  scaling  with the display scale of Windows at 125 % (120 dpi) the client
           area is still 992 x 669 and the bench works
  pixels   after "Эксперимент", key 4 and the switch the bench drawing is
           pixel for pixel the Linux program's in the same state, outside
           the resistance figure (whose font comes from the platform)

Exits 0 when every check passed, 1 on the first failure, 77 (skipped) where
Wine, the Xorg dummy driver or root rights are missing.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktops_test  # noqa: E402  (the Xorg dummy server and its helpers)
import e2e_real_window as e2e  # noqa: E402  (the pixels, places and pupil)
import wine_session  # noqa: E402
from desktops_test import MODE_AT_START, RUN_MODE, expect_mode  # noqa: E402
from e2e_real_window import Failure, need, skip, wait_for  # noqa: E402
from wine_session import WinePrefix, windows_path  # noqa: E402

PROGRAM = "ammeter-lab.exe"
CALCULATOR_BUTTON = e2e.centre(493, 630, 156, 28)  # "Калькулятор"
# The bench drawing Img_osn in the client area, and the resistance figure
# Lbl_Rm of task 1 on it, with room for its widest text.
BENCH_DRAWING = (*e2e.bench(8, 12), 641, 473)
RESISTANCE_FIGURE = (*e2e.bench(*e2e.TASKS[1]["rm_label"]), 60, 30)


class WineDesktop(desktops_test.Desktop):
    """The Xorg dummy server with a Wine prefix on it."""

    def __init__(self, bundle, workdir):
        super().__init__(os.path.join(bundle, PROGRAM), workdir)
        self.prefix = None

    def make_prefix(self, dpi=None):
        self.prefix = WinePrefix(self.workdir, self.env, dpi).create()

    def start_app(self, env=None, cwd=None):
        """The Windows program, started by Wine; its X window carries the id
        of the process started here, as the window of a Linux program does."""
        self.app = subprocess.Popen(["wine", self.binary], env=env or self.prefix.env, cwd=cwd or self.workdir,
                                    stdin=subprocess.DEVNULL, stdout=open(os.path.join(self.workdir, "app.log"), "a"),
                                    stderr=subprocess.STDOUT, preexec_fn=e2e.die_with_parent)
        self.servers.append(self.app)
        return self.app

    def start_linux_app(self, program):
        self.app = subprocess.Popen([program], env=self.env, stdout=open(os.path.join(self.workdir, "app.log"), "a"),
                                    stderr=subprocess.STDOUT, preexec_fn=e2e.die_with_parent)
        self.servers.append(self.app)
        return self.app

    def cleanup(self):
        if self.prefix is not None:
            self.prefix.end()
        super().cleanup()


# ---------------------------------------------------------------- scenarios

def scenario_desktop(s, calculator):
    pupil = e2e.Pupil(s)
    s.start_xorg()
    s.make_prefix()
    log = os.path.join(s.workdir, "calculator.log")
    env = dict(s.prefix.env, AMMETER_CALCULATOR_LOG=windows_path(log))
    # The system's calculator, and one planted in the folder the program is
    # started from, as a USB stick or a downloads folder could hold one.
    shutil.copy(calculator, os.path.join(s.prefix.system32, "calc.exe"))
    planted = os.path.join(s.workdir, "stick")
    os.makedirs(planted)
    shutil.copy(calculator, os.path.join(planted, "calc.exe"))

    pupil.step("the window: 992 x 669 in the middle of the screen, switched to 1024 x 768")
    s.start_app(env=env, cwd=planted)
    s.find_window()
    expect_mode(s, RUN_MODE, "while the program runs")
    desktops_test.the_bench_works(pupil)

    pupil.step("«Калькулятор» starts the system's calculator, not the one in the current folder, at each press")
    system_calculator = windows_path(os.path.join(s.prefix.system32, "calc.exe"))
    for presses in (1, 2):
        s.click(CALCULATOR_BUTTON)
        starts = wait_for(lambda: calculator_starts(log, presses), f"{presses} calculator start(s)")
        if any(start.lower() != r"c:\windows\system32\calc.exe" for start in starts):
            raise Failure(f"the calculator started from {starts}, expected only the system folder's "
                          f"({system_calculator})")
    s.assert_running()

    pupil.step("«Закрыть»: the program ends with status 0 and the mode comes back")
    s.click(e2e.BUTTON5)
    s.ends_with_status_0("closed by «Закрыть»")
    expect_mode(s, MODE_AT_START, "after «Закрыть»")

    pupil.step("the session ends: the mode comes back")
    s.start_app()
    s.find_window()
    expect_mode(s, RUN_MODE, "while the program runs")
    s.prefix.tool("wineboot", "--end-session", check=False)
    wait_for(lambda: s.app.poll() is not None, "the program to end with the session")
    expect_mode(s, MODE_AT_START, "after the session ended")

    pupil.step("the close box of the window's frame, under openbox: the mode comes back")
    need("openbox", "xprop")
    s.start_window_manager("openbox", ["openbox", "--replace"])
    s.start_app()
    s.find_window(centred=False)
    expect_mode(s, RUN_MODE, "while the program runs")
    click_close_box(s)
    s.ends_with_status_0("closed by the close box")
    expect_mode(s, MODE_AT_START, "after the close box")


def calculator_starts(log, count):
    """The calculators started so far, once there are count of them."""
    if not os.path.exists(log):
        return None
    starts = [line.strip() for line in open(log, encoding="utf-8", errors="replace") if line.strip()]
    return starts if len(starts) >= count else None


def click_close_box(s):
    """Clicks the close button at the right end of the frame's title bar."""
    wait_for(lambda: desktops_test.frame_margins(s), "the window manager to frame the window")
    extents = s.run("xprop", "-id", s.window, "_NET_FRAME_EXTENTS")
    _, right, top, _ = (int(v) for v in extents.split("=")[1].split(","))
    x, y, width, _ = s.client_geometry()
    # Openbox's title bar holds its buttons square, as high as the bar less
    # its padding; the close button is the last one.
    s.run("xdotool", "mousemove", str(x + width + right - top // 2 - 1), str(y - top // 2))
    s.run("xdotool", "click", "1")


def scenario_scaling(s, _calculator):
    pupil = e2e.Pupil(s)
    s.start_xorg()
    s.make_prefix(dpi=120)
    pupil.step("the display scale of Windows at 125 % (120 dpi): the client area is still 992 x 669")
    s.start_app()
    s.find_window()  # 992 x 669, in the middle of the 1024 x 768 screen
    expect_mode(s, RUN_MODE, "while the program runs")
    desktops_test.the_bench_works(pupil)
    s.click(e2e.BUTTON5)
    s.ends_with_status_0("closed by «Закрыть» at 120 dpi")
    expect_mode(s, MODE_AT_START, "after the end")


def bench_after_key_4_and_the_switch(s):
    """The bench drawing after "Эксперимент", key 4 and the switch, once the
    needle rests; the program is closed afterwards."""
    pupil = e2e.Pupil(s)
    s.find_window()
    desktops_test.the_bench_works(pupil)
    pixels = s.shot().crop(*BENCH_DRAWING)
    s.click(e2e.BUTTON5)
    s.ends_with_status_0("closed by «Закрыть»")
    return pixels, s.last_shot


def scenario_pixels(s, _calculator, linux_program):
    if not os.path.exists(linux_program):
        skip(f"no Linux build of the program at {linux_program} to compare with (sh tools/test.sh builds it)")
    s.start_xorg()
    s.make_prefix()
    e2e.Pupil(s).step("the bench under Wine")
    s.start_app()
    windows, windows_shot = bench_after_key_4_and_the_switch(s)
    e2e.Pupil(s).step("the bench of the Linux build, on the same screen")
    s.start_linux_app(linux_program)
    linux, linux_shot = bench_after_key_4_and_the_switch(s)

    left, top, width, _ = BENCH_DRAWING
    fx, fy, fw, fh = RESISTANCE_FIGURE
    differing = [(left + i % width, top + i // width) for i, (a, b) in enumerate(zip(windows, linux))
                 if a != b]
    outside_text = [(x, y) for x, y in differing if not (fx <= x < fx + fw and fy <= y < fy + fh)]
    print(f"   {len(differing)} of {len(windows)} pixels differ, {len(outside_text)} outside the resistance figure",
          flush=True)
    if outside_text:
        for name, shot in (("windows", windows_shot), ("linux", linux_shot)):
            s.last_shot = shot
            s.keep_last_shot(f"bench-{name}")
        x, y = outside_text[0]
        raise Failure(f"{len(outside_text)} pixels of the bench differ from the Linux build's, the first at "
                      f"{x},{y} of the client area: {windows_shot.pixel(x, y)} against {linux_shot.pixel(x, y)} "
                      f"(both screenshots kept in {s.workdir})")


SCENARIOS = {"desktop": scenario_desktop, "scaling": scenario_scaling, "pixels": scenario_pixels}


def main():
    if len(sys.argv) != 5 or sys.argv[4] not in SCENARIOS:
        print(__doc__)
        return 2
    bundle, calculator, linux_program = (os.path.abspath(arg) for arg in sys.argv[1:4])
    scenario = sys.argv[4]
    wine_session.skip_without_wine()
    need("xdotool", "import", "xrandr", "xwininfo")
    extra = (linux_program,) if scenario == "pixels" else ()
    return e2e.run_session(lambda workdir: WineDesktop(bundle, workdir),
                           lambda session: SCENARIOS[scenario](session, calculator, *extra),
                           desktops_test.report, f"{scenario} under Wine", f"ammeter-wine-{scenario}-",
                           keep=os.environ.get("AMMETER_E2E_KEEP"))


if __name__ == "__main__":
    sys.exit(main())
