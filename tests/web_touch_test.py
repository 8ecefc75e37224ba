#!/usr/bin/env python3
"""The whole lab by touch, as on a classroom's whiteboard or a pupil's tablet.

    python3 tests/web_touch_test.py SITE LINUX_PROGRAM SCENARIO [ENGINE]

SITE is served as in tests/web_test.py and loaded in ENGINE (chromium, the
default, or firefox) as on a touch screen: the page finds touch points, and
every action is a finger's tap (Chromium: the DevTools protocol's touch
events; Firefox: WebDriver BiDi's touch pointer), never a mouse, a hover, a
right click or a long press. Text comes as a tablet's on-screen keyboard
hands it to the page (Chromium: the protocol's inserted text; Firefox, which
has no such way, its typed keys).

  taps          a table of taps, each with the lab's state it ends in: the
                strip's screen buttons, the key boxes (the fourth key's box
                and the message box's «OK» among them), the switch, the task
                buttons, the answer fields (a tap puts the focus in the field,
                and the page's focus in a text field over it that a tablet's
                keyboard opens for, for numbers with a comma; a button's tap
                leaves no keyboard open), «Проверить», «Сброс», the error box's
                «OK», the calculator's keys, and «Закрыть»
  swing-switch  the switch tapped again during the swing up (once the needle
                is well on its way): the needle swings back and the
                interrupted swing goes on and back in turn, as a click does
                (tests/web_nested_test.py, switch-up)
  swing-box     key 1 tapped during the swing up with the other three keys
                plugged: the message box opens inside the swing, which waits,
                and a tap on its «OK» closes it (fourth-key-ok there)

LINUX_PROGRAM is taken for the command line's likeness with the other page
tests; the end states are the program's rules, written in the table. Exits 0
when every check passed, 1 on the first failure (screenshots kept as
tests/web_test.py keeps them), 77 (skipped) where the browser is missing.
"""

import os
import sys

import web_nested_test
from harness.bench_view import bench_seen, box_button, resting, watch
from harness.browser import WebPupil, page_and_linux_arguments, session_class
from harness.core import Failure, report_failure_tail, run_session, step, wait_for
from harness.pixels import field_focused, verdict
from harness.window import (BUTTON1, BUTTON2, BUTTON4, BUTTON5, BUTTON6, BUTTON7, CALCULATOR_BUTTON, ED_CEN, ED_POK,
                            ED_PRED, SWITCH, TASK_BUTTONS, field_box, key_box)

# The platform's text field that holds the page's focus for the program, and
# what a tablet's keyboard makes of it; the focus events it gets are written
# down with whether the pupil's tap still counted then (the browser opens its
# on-screen keyboard only for a focus that the pupil's own action brought).
KEY_INPUT = "[...document.body.children].find(e => e.tagName === 'INPUT' && e['data-qinputcontext'] !== undefined)"
WATCH_KEY_INPUT_SCRIPT = f"""
const input = {KEY_INPUT};
window.harnessKeyInputFocus = [];
input.addEventListener('focus', () => window.harnessKeyInputFocus.push(navigator.userActivation.isActive));
return true;
"""
KEY_INPUT_SCRIPT = f"""
const input = {KEY_INPUT};
const r = input.getBoundingClientRect();
const focus = window.harnessKeyInputFocus;
return {{tag: input.tagName, type: input.type, inputmode: input.getAttribute('inputmode'),
         editable: !input.readOnly && !input.disabled, focused: document.activeElement === input,
         left: r.left, top: r.top, focus: focus, page_focused: document.hasFocus()}};
"""
FORGET_KEY_INPUT_FOCUS_SCRIPT = "window.harnessKeyInputFocus = []; return true;"
# The texts of the answer fields and of the calculator's display, as the
# page's mirror of the controls holds them, found by their names (null: no
# such control).
TEXTS_SCRIPT = """
const root = document.getElementById('screen').querySelector('#qt-shadow-container').shadowRoot;
const fields = [...root.querySelectorAll('.qt-window-a11y-container input')];
return arguments[0].map(name => { const e = fields.find(f => f.getAttribute('aria-label') === name);
                                  return e ? e.value : null; });
"""
FIELD_NAMES = ["Цена деления амперметра", "Текущее показание амперметра", "Предел измерения амперметра"]
DISPLAY_NAME = "Результат"
# The middle of the calculator's key of that name, in the main window's
# client coordinates, from the key's element in the mirror.
CALCULATOR_KEY_SCRIPT = """
const root = document.getElementById('screen').querySelector('#qt-shadow-container').shadowRoot;
const screen = document.getElementById('screen').getBoundingClientRect();
const key = [...root.querySelectorAll('button')]
  .find(b => b.id.startsWith('QApplication.Calculator.') && b.textContent === arguments[0]);
if (!key) return null;
const r = key.getBoundingClientRect();
return [r.left + r.width / 2 - screen.left, r.top + r.height / 2 - screen.top];
"""


class Finger:
    """A session whose clicks are a finger's taps: the harness's pupil and
    the nested scenarios' steps then work the page by touch alone."""

    def __init__(self, session):
        self.__dict__["session"] = session

    def __getattr__(self, name):
        return getattr(self.session, name)

    def __setattr__(self, name, value):
        setattr(self.session, name, value)

    def click(self, point, button=1):
        if button != 1:
            raise Failure("a finger has no other button than its tap")
        self.session.tap(point)


def lab_state(s):
    """The lab as the pupil sees it: the screen and the program's windows,
    and on the experiment screen the bench, the verdict and the fields'
    texts; the calculator's display while it is open."""
    shot = s.shot()
    seen = bench_seen(shot)
    display = s.js(TEXTS_SCRIPT, [DISPLAY_NAME])[0]
    state = {"screen": seen["screen"], "windows": len(s.windows())}
    if display is not None:
        state["calculator"] = display
    if seen["screen"] == "experiment":
        state.update(seen, verdict=verdict(shot), fields=tuple(s.js(TEXTS_SCRIPT, FIELD_NAMES)))
    return state


def type_on_screen(s, text):
    """Text as a tablet's on-screen keyboard gives it to the page."""
    if hasattr(s, "insert_text"):
        s.insert_text(text)
    else:
        s.type_text(text)


def tap(target):
    return lambda s: s.tap(target)


def tap_field(field, text):
    """A tap on the field, then its text from the on-screen keyboard once the
    field shows the focus."""
    def act(s):
        s.js(FORGET_KEY_INPUT_FOCUS_SCRIPT)
        s.tap(field)
        wait_for(lambda: field_focused(s.shot(), field), "the tapped field to take the focus")
        check_keyboard_field(s, field)
        type_on_screen(s, text)
    return act


def tap_box_ok(s):
    s.tap(box_button(s))


def tap_calculator(keys):
    def act(s):
        for name in keys:
            s.tap(wait_for(lambda name=name: s.js(CALCULATOR_KEY_SCRIPT, name), f"the calculator's key {name}"))
    return act


def check_keyboard_field(s, field):
    """The page's focus is in a text field that a tablet opens its keyboard
    for, with the keyboard of numbers and a decimal separator, lying over
    the tapped field; it was focused while the tap counted as the pupil's
    (where the browser's window has the system's focus: without it, as
    Firefox's on an X server without a window manager, the page gets no
    focus events)."""
    seen = wait_for(lambda: (lambda k: k["inputmode"] == "decimal" and (k["focus"] or not k["page_focused"]) and k)(
        s.js(KEY_INPUT_SCRIPT)), "the page's text field to be focused as an answer field")
    left, top, width, height = field_box(field)
    x, y = seen["left"] - s.origin[0], seen["top"] - s.origin[1]
    if (seen["tag"], seen["type"], seen["editable"], seen["focused"]) != ("INPUT", "text", True, True):
        raise Failure(f"the page's focus for the tapped field is not an editable text field of its own: {seen}")
    # It stands at the caret, whose rectangle reaches a few pixels to the
    # left of an empty field's text.
    if not (left - CARET_REACH <= x < left + width and top <= y < top + height):
        raise Failure(f"the page's text field stands at {x}, {y} of the client area, not over the field at "
                      f"{left}, {top}")
    if not all(seen["focus"]):
        raise Failure(f"the page's text field was focused after the tap had stopped counting: {seen['focus']}")


def no_keyboard(s):
    """A button's or a key box's tap: the page's text field, which holds the
    page's focus for it too, opens no keyboard."""
    modes = []
    try:
        wait_for(lambda: modes.append(s.js(KEY_INPUT_SCRIPT)["inputmode"]) or modes[-1] == "none",
                 "the page's text field to open no keyboard")
    except Failure:
        raise Failure(f"after the tap the page's text field asks for the keyboard {modes[-1]!r}") from None


CARET_REACH = 4
EMPTY = ("", "", "")
OVER = None  # what a window opened over the bench hides, not read
# Each tap (or taps), the lab's state it ends in as far as it changes, and
# what else must hold afterwards; the state starts as "Эксперимент" shows it
# at first.
TAPS = (
    ("«Ход работы»", tap(BUTTON1), {"screen": "procedure"}, None),
    ("«Заставка»", tap(BUTTON4), {"screen": "title"}, None),
    ("«Эксперимент»: the bench as it was", tap(BUTTON2), {"screen": "experiment"}, no_keyboard),
    ("key box 4: plugged, the answers cleared", tap(key_box(4)), {"marks": (4,), "plugs": (4,), "fields": EMPTY},
     no_keyboard),
    ("the switch: on, the needle at the reading", tap(SWITCH), {"switch": "on", "needle": 40}, None),
    ("«задание 2»: off, the needle at zero in task 2's ammeter", tap(TASK_BUTTONS[2]),
     {"task": 2, "switch": "off", "needle": 0}, None),
    ("«задание 3»", tap(TASK_BUTTONS[3]), {"task": 3}, None),
    ("«задание 1»", tap(TASK_BUTTONS[1]), {"task": 1}, None),
    ("the switch again: on", tap(SWITCH), {"switch": "on", "needle": 40}, None),
    ("the division's field, 0.05 from the on-screen keyboard", tap_field(ED_CEN, "0.05"),
     {"fields": ("0,05", "", "")}, None),
    ("the reading's field", tap_field(ED_POK, "0.4"), {"fields": ("0,05", "0,4", "")}, None),
    ("the limit's field", tap_field(ED_PRED, "2"), {"fields": ("0,05", "0,4", "2")}, None),
    ("«Проверить»: the green verdict", tap(BUTTON6), {"verdict": "right"}, no_keyboard),
    ("«Сброс»: the fields and the verdict empty", tap(BUTTON7), {"verdict": "empty", "fields": EMPTY}, None),
    ("«Проверить» with the reading empty: the error box", tap(BUTTON6), {"windows": 2, "plugs": OVER}, None),
    ("the error box's «OK»", tap_box_ok, {"windows": 1, "plugs": (4,)}, None),
    ("key box 1: plugged, the power off", tap(key_box(1)),
     {"marks": (1, 4), "plugs": (1, 4), "switch": "off", "needle": 0}, None),
    ("key box 2", tap(key_box(2)), {"marks": (1, 2, 4), "plugs": (1, 2, 4)}, None),
    ("key box 3, the fourth plug: the message box", tap(key_box(3)),
     {"windows": 2, "marks": (1, 2, 3, 4), "plugs": OVER}, None),
    ("the message box's «OK»: key 3 stays open", tap_box_ok, {"windows": 1, "marks": (1, 2, 4), "plugs": (1, 2, 4)},
     None),
    ("«Калькулятор»: the program's own calculator", tap(CALCULATOR_BUTTON),
     {"windows": 2, "calculator": "0", "marks": OVER}, None),
    ("the calculator's keys 7 × 6 =", tap_calculator(["7", "Умножить", "6", "Равно"]), {"calculator": "42"}, None),
)
AT_FIRST = {"screen": "experiment", "windows": 1, "task": 1, "switch": "off", "marks": (), "needle": 0, "plugs": (),
            "verdict": "empty", "fields": ("0", "0", "0")}


def scenario_taps(s):
    pupil = WebPupil(s)
    expected = dict(AT_FIRST)
    for what, act, changes, then in TAPS:
        pupil.step(what)
        act(s)
        expected.update(changes)
        if expected["screen"] == "experiment":
            watch(s, resting, "the bench to come to rest")
        wanted = {k: v for k, v in expected.items() if v is not OVER and (
            k in ("screen", "windows", "calculator") or expected["screen"] == "experiment")}
        seen = []
        try:
            wait_for(lambda: seen.append(lab_state(s)) or {k: seen[-1].get(k) for k in wanted} == wanted, what)
        except Failure:
            path = s.keep_last_shot("failed")
            raise Failure(f"after the tap on {what} the lab shows {seen[-1]}, not {wanted} "
                          f"(last screenshot: {path})") from None
        if then is not None:
            then(s)
    pupil.step("«Закрыть» with the calculator open: the program ends")
    s.tap(BUTTON5)
    wait_for(lambda: s.state() == "ended", "the page to say that the program has ended")


# The switch tapped again during the swing up, late enough in it to be a
# tap of its own: a second tap on the switch within the double-click
# interval is a double tap, whose second half the switch ignores as it
# ignores a double click's (a finger's taps count as one double tap much
# further apart than a mouse's clicks). At 140 px the needle has made 35
# steps since the first tap, of a tick each at the least: over half a
# second, past the interval of 400 ms.
SWITCH_LATE_IN_THE_SWING_UP = web_nested_test.CASES["switch-up"]._replace(within=(140, 196))


def swing(case):
    """A nested case (tests/web_nested_test.py), by touch, on the page."""
    def scenario(s):
        seen = web_nested_test.web_side(s, case)
        expected = dict(web_nested_test.AT_REST, **case.seen, windows=1)
        step(f"the page: {seen}")
        if seen != expected:
            raise Failure(f"after the tap during the swing the page shows {seen}, the program's rules give {expected}")
    return scenario


SCENARIOS = {"taps": scenario_taps, "swing-switch": swing(SWITCH_LATE_IN_THE_SWING_UP),
             "swing-box": swing(web_nested_test.CASES["fourth-key-ok"])}


def main():
    arguments = page_and_linux_arguments(__doc__, SCENARIOS)
    if arguments is None:
        return 2
    site, _linux_program, scenario, engine = arguments
    session_type = session_class(engine)

    def make(workdir):
        session = session_type(site, workdir)
        session.touch = True
        return session

    def run(session):
        session.start()
        session.open_page()
        if not session.js("return navigator.maxTouchPoints > 0"):
            raise Failure("the page finds no touch points: it is not on a touch screen")
        session.js(WATCH_KEY_INPUT_SCRIPT)
        SCENARIOS[scenario](Finger(session))
        session.check_console()

    def report(failure, session, workdir):
        session.save_console()
        report_failure_tail(failure, session, workdir)

    return run_session(make, run, report, f"{scenario} by touch in {engine}", f"ammeter-web-touch-{scenario}-",
                       keep=os.environ.get("AMMETER_E2E_KEEP"))


if __name__ == "__main__":
    sys.exit(main())
