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

import os
import shutil
import subprocess
import sys

from harness.core import SKIP, WAIT_S, Failure, program_argument, report_failure, run_session
from harness.pixels import lbl_rm_extent, needle_gone, plugged, screen_shown, switch_colour, verdict
from harness.pupil import Pupil, the_answers_are_judged
from harness.window import (BUTTON1, BUTTON2, BUTTON4, BUTTON5, KEY_BOX_TOPS, PLUG_OFFSETS, SWITCH, TASK_BUTTONS,
                            key_box_indicator)
from harness.xsession import Session


class Road(Pupil):
    """The pupil's road through the lab, from the title screen to «Закрыть»."""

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

        box = the_answers_are_judged(self, "wrong", "right")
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
        Road(session).walk()

    return run_session(lambda workdir: Session(binary, workdir), run, report_failure,
                       "the pupil's road through the real window", "ammeter-e2e-",
                       keep=os.environ.get("AMMETER_E2E_KEEP"))


if __name__ == "__main__":
    sys.exit(main())
