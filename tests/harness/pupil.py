"""The pupil's actions on the real window, and what must follow each.

A Pupil works on a session of harness.xsession: it clicks the window's
controls (harness.window), types, closes message boxes, and after each action
waits until a fresh screenshot shows what the action must show
(harness.pixels). A wait that trips its guard keeps the last screenshot.
"""

import os
import time

from .core import Failure, step, wait_for
from .pixels import field_focused, needle_at, plugged, screen_shown, switch_colour
from .window import BUTTON2, SWITCH, key_box


class Pupil:
    def __init__(self, session):
        self.s = session

    def step(self, text):
        self.steps = getattr(self, "steps", 0) + 1
        if os.environ.get("AMMETER_E2E_KEEP"):
            self.s.keep_last_shot(f"step{self.steps:02}")
        self.s.step = text
        step(text)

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
        self.s.click(key_box(key))

    def type_into(self, field, text):
        """Clicks the field, waits until it shows the focus, empties it with
        End and Backspace, types the text."""
        self.s.click(field)
        self.expect(lambda shot: field_focused(shot, field), "the clicked field to take the focus")
        self.s.key("End", *["BackSpace"] * 12)
        if text:
            self.s.type_text(text)

    def modal_box(self):
        """Waits for a new top-level window of the program and returns its id."""
        return wait_for(lambda: [w for w in self.s.visible_windows() if w != self.s.window],
                        "a message box to appear")[0]

    def close_box(self, box):
        self.s.run("xdotool", "windowfocus", "--sync", box, check=False)
        self.s.key("Return")
        wait_for(lambda: box not in self.s.visible_windows(), "the message box to close")


def the_bench_works(pupil, task=1):
    """A screen switch, a key, the switch and a swing, judged by the pixels."""
    s = pupil.s
    pupil.step("a screen switch, a key and a swing")
    pupil.show(BUTTON2, "experiment")
    pupil.expect_equal(switch_colour, "off", "the switch to show off")
    pupil.needle_rests_at(task, 0)
    pupil.plug(4)
    pupil.expect(lambda shot: plugged(shot, task, 4), "the plug of key 4 to be drawn")
    s.click(SWITCH)
    pupil.expect_equal(switch_colour, "on", "the switch to show on")
    pupil.needle_rests_at(task, 40)
