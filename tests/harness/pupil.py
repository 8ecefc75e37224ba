"""The pupil's actions on the real window, and what must follow each.

A Pupil works on a session of harness.xsession: it clicks the window's
controls (harness.window), types, closes message boxes, and after each action
waits until a fresh screenshot shows what the action must show
(harness.pixels). A wait that trips its guard keeps the last screenshot.
"""

import os
import time

from .core import Failure, step, wait_for
from .pixels import field_focused, needle_at, plugged, screen_shown, switch_colour, verdict
from .window import BUTTON2, BUTTON6, ED_CEN, ED_POK, ED_PRED, SWITCH, key_box

# What each verdict of «Проверить» looks like, as a wait names it.
VERDICT_SEEN = {"right": "the green verdict", "wrong": "the red verdict"}
# The reading of task 1 with key 4 plugged and the power on, as the pupil
# types it, and a wrong one beside it.
READING = {"right": "0,4", "wrong": "0,5"}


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

    def check_answers(self, answers):
        """Types each field's answer (a dict, field to text, in its order)
        and presses «Проверить»."""
        for field, text in answers.items():
            self.type_into(field, text)
        self.s.click(BUTTON6)

    def verdict_for(self, answers, expected):
        """check_answers, then waits until the verdict shows expected
        ("right" or "wrong")."""
        self.check_answers(answers)
        self.expect_equal(verdict, expected, VERDICT_SEEN[expected])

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


def the_answers_are_judged(pupil, first, then):
    """On the bench as the_bench_works leaves it: the answers with the
    reading whose verdict is first ("right" or "wrong"), the value of a
    division typed with a full stop (which turns into a comma), give that
    verdict; the other reading, then, gives its own. Last, an empty reading
    brings the error box: returns what modal_box returns. The verdict must
    still be then's once the box is closed; the caller checks it."""
    pupil.step(f"the answers with a {first} reading, 0.05 typed with a full stop: {VERDICT_SEEN[first]}")
    pupil.verdict_for({ED_CEN: "0.05", ED_POK: READING[first], ED_PRED: "2"}, first)
    pupil.step(f"a {then} reading: {VERDICT_SEEN[then]}")
    pupil.verdict_for({ED_POK: READING[then]}, then)
    pupil.step("an empty reading brings the error box; the verdict stays")
    pupil.check_answers({ED_POK: ""})
    return pupil.modal_box()
