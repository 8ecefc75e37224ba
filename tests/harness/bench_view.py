"""The bench as the pupil sees it, read whole or at a glance, and the
message box's button.

A reading (bench_seen) tells from a screenshot everything of the bench a
pupil can see at rest: the screen, the task whose ammeter is drawn, where its
needle stands, the switch, the plugs and the key boxes' marks; two builds in
the same state give the same reading. A glance reads only the needle rows,
the switch and the resistance figures' places, quickly enough to follow the
needle on its way (a swing of 200 px takes under a second): on X a
screenshot of just that part of the screen, in a page the pixels of the main
window's canvas, read by the page itself (the web platform draws each window
into a 2D canvas of its own).

The message box's default button is found as a pupil finds it: the button
with the focus frame, inside the box's window.
"""

import base64
import time

from .core import WAIT_S, Failure, run_tool
from .pixels import Shot, is_dark, is_focus_frame, is_red, needle_at, parse_ppm, plugged, screen_shown, switch_colour
from .window import CLIENT_SIZE, KEY_BOX_TOPS, SWITCH_BUTTON, TASKS, bench, key_box_indicator, needle_column
from .xsession import Session

FULL_SCALE = 200  # the needle's greatest deflection, in px (2 A)
STEP = 4  # the needle's step, in px
TICK_S = 0.015  # a needle step's pause, at the least: one tick of 16 ms, less the step's own work
# How far the needle can stand from its zero: the swing up passes the
# greatest reading by one step, the swing back goes one step below zero.
DEFLECTIONS = range(-2 * STEP, FULL_SCALE + 3 * STEP + 1)
# The places a glance reads, in client coordinates: each task's needle row
# (with the columns that needle_at reads beside the pointer), the switch's
# button and each task's resistance figure.
GLANCED = (
    *[(needle_column(t, DEFLECTIONS[0])[0] - 2, needle_column(t, 0)[1], len(DEFLECTIONS) + 6, 41) for t in TASKS],
    (SWITCH_BUTTON[0] - 10, SWITCH_BUTTON[1] - 10, 20, 20),
    *[(*bench(*TASKS[t]["rm_label"]), 60, 30) for t in TASKS],
)
# The pixels of rectangles of the main window's canvas, as base64 RGB.
CANVAS_SCRIPT = """
const root = document.getElementById('screen').querySelector('#qt-shadow-container').shadowRoot;
const canvas = root.querySelector('.qt-window canvas');
if (canvas.width !== arguments[1] || canvas.height !== arguments[2]) {
  return 'the main window canvas is ' + canvas.width + ' x ' + canvas.height;
}
const context = canvas.getContext('2d');
return arguments[0].map(([left, top, width, height]) => {
  const rgba = context.getImageData(left, top, width, height).data;
  const rgb = [];
  for (let i = 0; i < rgba.length; i += 4) {
    rgb.push(String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]));
  }
  return btoa(rgb.join(''));
});
"""
# The rectangle of the topmost window that no modal window blocks, in the
# main window's client coordinates: on the page, the open message box.
BOX_SCRIPT = """
const screen = document.getElementById('screen').getBoundingClientRect();
const root = document.getElementById('screen').querySelector('#qt-shadow-container').shadowRoot;
const boxes = [...root.querySelectorAll('.qt-window')].filter(w => !w.classList.contains('blocked'));
const r = boxes[boxes.length - 1].querySelector('.qt-window-canvas-container').getBoundingClientRect();
return [r.left - screen.left, r.top - screen.top, r.width, r.height];
"""


class Patches(Shot):
    """Rectangles of the window's client area, read as a Shot is read."""

    def __init__(self, pieces):
        self.pieces = pieces  # (left, top, width, height, RGB bytes)
        self.raw = b""

    def pixel(self, x, y):
        for left, top, width, height, data in self.pieces:
            if left <= x < left + width and top <= y < top + height:
                i = ((y - top) * width + x - left) * 3
                return tuple(data[i:i + 3])
        raise AssertionError(f"pixel {x},{y} of the client area lies outside what was read")


def glance(session):
    """The needle rows, the switch and the resistance figures as they show
    now."""
    if isinstance(session, Session):
        left = min(r[0] for r in GLANCED)
        top = min(r[1] for r in GLANCED)
        width = max(r[0] + r[2] for r in GLANCED) - left
        height = max(r[1] + r[3] for r in GLANCED) - top
        raw = run_tool(["import", "-window", "root", "-crop",
                        f"{width}x{height}+{session.origin[0] + left}+{session.origin[1] + top}",
                        "-depth", "8", "ppm:-"], session.env).stdout
        shot_width, shot_height, data = parse_ppm(raw)
        return Shot(data, shot_width, shot_height, (-left, -top), raw)
    pieces = session.js(CANVAS_SCRIPT, [list(r) for r in GLANCED], *CLIENT_SIZE)
    if isinstance(pieces, str):
        raise Failure(pieces)
    return Patches([(*r, base64.b64decode(p)) for r, p in zip(GLANCED, pieces)])


def task_shown(shot):
    """The task whose bench is drawn, told by where the red resistance figure
    stands, or None while that is unclear."""
    shown = [t for t in TASKS if shot.count(*bench(*TASKS[t]["rm_label"]), 60, 30, is_red) >= 20]
    return shown[0] if len(shown) == 1 else None


def needle_position(shot, task):
    """The deflection at which the task's needle stands, in pixels, or None
    where no needle shows in its row."""
    for deflection in DEFLECTIONS:
        x, top = needle_column(task, deflection)
        if is_dark(shot.pixel(x, top + 20)) and needle_at(shot, task, deflection):
            return deflection
    return None


def at_a_glance(shot):
    """What a glance tells: the task drawn, its needle's deflection and the
    switch."""
    task = task_shown(shot)
    return task, (needle_position(shot, task) if task else None), switch_colour(shot)


def key_marked(shot, key):
    """The key box shows its check mark: some near-black pixels in its
    indicator, which has none unchecked."""
    return shot.count(*key_box_indicator(key), lambda p: max(p) < 100) >= 10


def bench_seen(shot):
    """Everything of the bench the pupil sees, as a dict."""
    task = task_shown(shot)
    seen = {"screen": screen_shown(shot), "task": task, "switch": switch_colour(shot),
            "marks": tuple(k for k in KEY_BOX_TOPS if key_marked(shot, k))}
    if task is not None:
        seen["needle"] = needle_position(shot, task)
        seen["plugs"] = tuple(k for k in KEY_BOX_TOPS if plugged(shot, task, k))
    return seen


def watch(session, until, what, timeout=WAIT_S):
    """Glances, one glance after another, until until(readings) holds,
    readings being every glance so far as (the time.monotonic() at which the
    glance began, task, deflection, switch); returns them. The timeout
    guards only against a hang."""
    readings = []
    begun = time.monotonic()
    while True:
        session.assert_running()
        at = time.monotonic()
        readings.append((at, *at_a_glance(glance(session))))
        if until(readings):
            return readings
        if at - begun > timeout:
            raise Failure(f"timed out waiting for {what}; the last glances: {[r[1:] for r in readings[-5:]]}")


def standing(readings, span=0.4):
    """The last glances show the same task, needle and switch for span
    seconds: nothing moves."""
    last = readings[-1]
    if last[2] is None:
        return False
    for earlier in reversed(readings[:-1]):
        if earlier[1:] != last[1:]:
            return False
        if last[0] - earlier[0] >= span:
            return True
    return False


def resting(readings, span=0.4):
    """Nothing moves, and the bench stands as it can at rest: a needle off
    zero with the switch off is on its way back however long it stands (a
    loaded machine may hold the program up for longer than span)."""
    last = readings[-1]
    return not (last[3] == "off" and last[2] != 0) and standing(readings, span)


def rest(session, what="the needle to come to rest", until=resting):
    """Waits until nothing moves on the bench (until: resting, or standing
    where the needle may stand in mid-swing) and gives the last glance's
    task, deflection and switch."""
    return watch(session, until, what)[-1][1:]


def box_button(session):
    """The middle of the open message box's default button, in the main
    window's client coordinates: where the focus frame's colour shows inside
    the box's window."""
    if isinstance(session, Session):
        box = [w for w in session.visible_windows() if w != session.window][0]
        geometry = session.run("xdotool", "getwindowgeometry", box)
        x, y = (int(v) for v in geometry.split("Position:")[1].split()[0].split(","))
        width, height = (int(v) for v in geometry.split("Geometry:")[1].split()[0].split("x"))
        rect = (x - session.origin[0], y - session.origin[1], width, height)
    else:
        rect = [round(v) for v in session.js(BOX_SCRIPT)]
    shot = session.shot()
    left, top, width, height = rect
    frame = [(x, y) for y in range(top, top + height) for x in range(left, left + width)
             if is_focus_frame(shot.pixel(x, y))]
    if len(frame) < 40:
        raise Failure(f"no button with the focus frame in the message box at {rect}")
    xs, ys = [x for x, _ in frame], [y for _, y in frame]
    return ((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)


def still_to_go(swing, deflection, reading=FULL_SCALE):
    """The least time, in seconds, that a swing ("up" to the reading or
    "back" from it) still takes after a glance that saw the needle at this
    deflection: each of its remaining steps but the first pauses for a whole
    tick."""
    steps = (reading + STEP - deflection) // STEP if swing == "up" else (deflection + STEP) // STEP
    return max(0, steps - 1) * TICK_S


def taken_in(session):
    """Returns once the page has taken in the input given so far: a script
    run after it runs after its handlers. (On X the program reads the input
    in its own time.)"""
    if not isinstance(session, Session):
        session.js("return 0;")
