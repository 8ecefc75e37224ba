"""Screenshots, and what the pupil sees in them.

Every reading here looks at the pixels of a screenshot at places of the
window's client area (harness.window), so it tells what the pupil sees, not
the program's internal state.
"""

from .core import Failure
from .window import SWITCH_BUTTON, TASKS, VERDICT_BOX, bench, field_box, needle_column, plug_head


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


def is_focus_frame(p):
    """The highlight colour (38, 112, 158) of a focused field's frame, with
    its anti-aliased edge; the grey of an unfocused frame is not."""
    return p[2] >= 140 and p[2] - p[0] >= 90 and p[1] < p[2]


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
        if pos >= len(raw):  # no header: the screenshot tool wrote nothing, or was cut short
            raise Failure(f"the screenshot holds no PPM header ({len(raw)} bytes)")
        while raw[pos:pos + 1].isspace():
            pos += 1
        if raw[pos:pos + 1] == b"#":
            pos = raw.index(b"\n", pos) + 1
            continue
        end = pos
        while end < len(raw) and not raw[end:end + 1].isspace():
            end += 1
        fields.append(raw[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise AssertionError(f"unexpected screenshot format {fields[0]!r} {fields[3]!r}")
    width, height = int(fields[1]), int(fields[2])
    pos += 1  # the single blank after maxval
    return width, height, raw[pos:pos + width * height * 3]


# ---------------------------------------------------------------- what the pupil sees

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


def plugged(shot, task, key):
    """The plug's head shows over the white bench."""
    return shot.count(*plug_head(task, key), lambda p: min(p) < 250) >= 60


def field_focused(shot, field):
    """The answer field shows the frame of the focus all round (some 200
    pixels of the highlight colour; none without the focus)."""
    return shot.count(*field_box(field), is_focus_frame) >= 100


def screen_shown(shot):
    """Which screen shows, judged by a text of each: the title's dark
    "Лабораторная работа", the procedure's blue "Ход работы:", the bench's red
    resistance figure."""
    title = shot.count(24, 16, 166, 27, is_dark) >= 100
    procedure = shot.count(24, 24, 147, 28, is_blue) >= 100
    experiment = any(shot.count(*bench(*TASKS[t]["rm_label"]), 60, 30, is_red) >= 20 for t in TASKS)
    shown = [name for name, on in (("title", title), ("procedure", procedure), ("experiment", experiment)) if on]
    return shown[0] if len(shown) == 1 else f"unclear {shown}"

