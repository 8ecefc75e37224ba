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
import sys
import time

from harness.core import Failure, need, report_failure_tail, run_session, skip, wait_for
from harness.pupil import Pupil, the_bench_works
from harness.window import BUTTON5, CALCULATOR_BUTTON, TASKS, bench
from harness.wine import PROGRAM, WineDesktop, skip_without_wine, windows_path
from harness.xsession import MODE_AT_START, RUN_MODE, expect_mode, frame_margins

# The bench drawing Img_osn in the client area, and the resistance figure
# Lbl_Rm of task 1 on it, with room for its widest text.
BENCH_DRAWING = (*bench(8, 12), 641, 473)
RESISTANCE_FIGURE = (*bench(*TASKS[1]["rm_label"]), 60, 30)


def frame_centred_by_windows(s):
    """Windows centres the whole window, its caption included, which Wine
    draws nowhere on an X server without a window manager: the client area
    then stands centred across and somewhat below the middle, wholly on the
    screen."""
    s.find_window(centred=False)
    x, y = s.origin
    screen_width, screen_height = s.screen_size()
    middle_x, middle_y = (screen_width - 992) / 2, (screen_height - 669) / 2
    if abs(x - middle_x) > 4 or not 0 <= y - middle_y <= 16 or y + 669 > screen_height:
        raise Failure(f"the client area stands at {x},{y}: the window is not centred on the "
                      f"{screen_width}x{screen_height} screen")


def frame_about_centred(s):
    """The window manager's frame wholly on the screen and centred, within
    the difference between its title bar and the one Windows would draw:
    Wine tells the program the frame of Windows, and the program centres
    that."""
    margins = frame_margins(s)
    if margins is None:
        return None
    left, right, top, bottom = margins
    return margins if min(margins) >= 0 and abs(left - right) <= 2 and abs(top - bottom) <= 8 else None


# ---------------------------------------------------------------- scenarios

def scenario_desktop(s, calculator):
    pupil = Pupil(s)
    s.start_xorg()
    s.make_prefix()
    log = os.path.join(s.workdir, "calculator.log")
    env = dict(s.prefix.env, AMMETER_CALCULATOR_LOG=windows_path(log))
    # The system's calculator, and one planted beside the program and in the
    # current folder: the program runs from a USB stick that holds a calc.exe
    # of its own, as a stick or a downloads folder may.
    shutil.copy(calculator, os.path.join(s.prefix.system32, "calc.exe"))
    stick = os.path.join(s.workdir, "stick")
    shutil.copytree(os.path.dirname(s.binary), stick)
    shutil.copy(calculator, os.path.join(stick, "calc.exe"))
    s.binary = os.path.join(stick, PROGRAM)

    pupil.step("the window: 992 x 669 in the middle of the screen, switched to 1024 x 768")
    s.start_app(env=env, cwd=stick)
    frame_centred_by_windows(s)
    expect_mode(s, RUN_MODE, "while the program runs")
    the_bench_works(pupil)

    pupil.step("«Калькулятор» starts the system's calculator, not the one on the stick, at each press")
    system_calculator = windows_path(os.path.join(s.prefix.system32, "calc.exe"))
    for presses in (1, 2):
        s.click(CALCULATOR_BUTTON)
        starts = wait_for(lambda: calculator_starts(log, presses), f"{presses} calculator start(s)")
        if any(start.lower() != r"c:\windows\system32\calc.exe" for start in starts):
            raise Failure(f"the calculator started from {starts}, expected only the system folder's "
                          f"({system_calculator})")

    pupil.step("with no calculator in the system folder, «Калькулятор» starts nothing: not the one on the stick")
    os.remove(os.path.join(s.prefix.system32, "calc.exe"))
    s.click(CALCULATOR_BUTTON)
    time.sleep(3)  # time for a start that must not come
    starts = calculator_starts(log, 0)
    if len(starts) != 2:
        raise Failure(f"with no system calculator, a press started {starts[2:]}")
    s.assert_running()

    pupil.step("«Закрыть»: the program ends with status 0 and the mode comes back")
    s.click(BUTTON5)
    s.ends_with_status_0("closed by «Закрыть»")
    expect_mode(s, MODE_AT_START, "after «Закрыть»")

    pupil.step("the session ends: the mode comes back")
    s.start_app()
    frame_centred_by_windows(s)
    expect_mode(s, RUN_MODE, "while the program runs")
    s.prefix.tool("wineboot", "--end-session", check=False)
    wait_for(lambda: s.app.poll() is not None, "the program to end with the session")
    expect_mode(s, MODE_AT_START, "after the session ended")

    pupil.step("under openbox: the frame in the middle of the screen; its close box gives the mode back")
    need("openbox", "xprop")
    s.start_window_manager("openbox", ["openbox", "--replace"])
    s.start_app()
    s.find_window(centred=False)
    expect_mode(s, RUN_MODE, "while the program runs")
    wait_for(lambda: frame_about_centred(s), "the frame to be centred")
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
    extents = s.run("xprop", "-id", s.window, "_NET_FRAME_EXTENTS")
    _, right, top, _ = (int(v) for v in extents.split("=")[1].split(","))
    x, y, width, _ = s.client_geometry()
    # Openbox's title bar holds its buttons square, as high as the bar less
    # its padding; the close button is the last one.
    s.run("xdotool", "mousemove", str(x + width + right - top // 2 - 1), str(y - top // 2))
    s.run("xdotool", "click", "1")


def scenario_scaling(s, _calculator):
    pupil = Pupil(s)
    s.start_xorg()
    s.make_prefix(dpi=120)
    pupil.step("the display scale of Windows at 125 % (120 dpi): the client area is still 992 x 669")
    s.start_app()
    frame_centred_by_windows(s)  # 992 x 669, in the middle of the 1024 x 768 screen
    expect_mode(s, RUN_MODE, "while the program runs")
    the_bench_works(pupil)
    s.click(BUTTON5)
    s.ends_with_status_0("closed by «Закрыть» at 120 dpi")
    expect_mode(s, MODE_AT_START, "after the end")


def bench_after_key_4_and_the_switch(s):
    """The bench drawing after "Эксперимент", key 4 and the switch, once the
    needle rests; the program is closed afterwards."""
    pupil = Pupil(s)
    s.find_window(centred=False)
    the_bench_works(pupil)
    pixels = s.shot().crop(*BENCH_DRAWING)
    s.click(BUTTON5)
    s.ends_with_status_0("closed by «Закрыть»")
    return pixels, s.last_shot


def scenario_pixels(s, _calculator, linux_program):
    if not os.path.exists(linux_program):
        skip(f"no Linux build of the program at {linux_program} to compare with (sh tools/test.sh builds it)")
    s.start_xorg()
    s.make_prefix()
    Pupil(s).step("the bench under Wine")
    s.start_app()
    windows, windows_shot = bench_after_key_4_and_the_switch(s)
    Pupil(s).step("the bench of the Linux build, on the same screen")
    s.start_linux_app(linux_program)
    linux, linux_shot = bench_after_key_4_and_the_switch(s)

    left, top, width, _ = BENCH_DRAWING
    fx, fy, fw, fh = RESISTANCE_FIGURE
    differing = [(left + i % width, top + i // width) for i, (a, b) in enumerate(zip(windows, linux))
                 if a != b]
    outside_text = [(x, y) for x, y in differing if not (fx <= x < fx + fw and fy <= y < fy + fh)]
    print(f"   {len(differing)} of {len(windows)} pixels differ, {len(outside_text)} outside the resistance figure",
          flush=True)
    for name, shot in (("windows", windows_shot), ("linux", linux_shot)):
        s.last_shot = shot
        s.keep_last_shot(f"bench-{name}")  # to look at; kept with the folder (AMMETER_E2E_KEEP)
    if outside_text:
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
    skip_without_wine()
    need("xdotool", "import", "xrandr", "xwininfo")
    extra = (linux_program,) if scenario == "pixels" else ()
    return run_session(lambda workdir: WineDesktop(bundle, workdir),
                       lambda session: SCENARIOS[scenario](session, calculator, *extra),
                       report_failure_tail, f"{scenario} under Wine", f"ammeter-wine-{scenario}-",
                       keep=os.environ.get("AMMETER_E2E_KEEP"))


if __name__ == "__main__":
    sys.exit(main())
