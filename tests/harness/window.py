"""The program's main window as the pupil meets it: its title and the places
of its controls, in client-area coordinates.

P3 and GroupBox4's parent P3 lie at 0, 0; the bench frame GroupBox3 lies at
8, 8 and the answer frame at 8, 502.
"""

from .facts import build_fact

CLIENT_SIZE = (992, 669)


def window_title():
    """The main window's title as its title bar shows it, as the build sets
    it (read when first asked, so that a test that never looks for the
    window needs no build's facts)."""
    return build_fact("AMMETER_WINDOW_TITLE")


BENCH = (8, 8)
ANSWERS = (8, 502)


def bench(x, y):
    return (BENCH[0] + x, BENCH[1] + y)


def answers(x, y):
    return (ANSWERS[0] + x, ANSWERS[1] + y)


def centre(left, top, width, height):
    return (left + width // 2, top + height // 2)


# The ammeter photograph on the title screen (Image2), its top-left corner.
TITLE_PHOTO = (93, 117)

# Strip buttons.
BUTTON4 = centre(5, 630, 120, 28)    # "Заставка"
BUTTON1 = centre(141, 630, 140, 28)  # "Ход работы"
BUTTON2 = centre(293, 630, 180, 28)  # "Эксперимент"
CALCULATOR_BUTTON = centre(493, 630, 156, 28)  # "Калькулятор"
BUTTON5 = centre(856, 630, 120, 28)  # "Закрыть"
# Task buttons and key boxes on the experiment screen.
TASK_BUTTONS = {1: centre(672, 16, 137, 28), 2: centre(672, 48, 137, 28), 3: centre(672, 80, 137, 28)}
KEY_BOX_TOPS = {1: 144, 2: 168, 3: 192, 4: 216}


def key_box(key):
    """Where a click toggles the key box of that key."""
    return (680, KEY_BOX_TOPS[key] + 8)


def key_box_indicator(key):
    return (672, KEY_BOX_TOPS[key], 17, 17)


# The switch area Img_vkl, 65 × 60 at 56, 208 in the bench frame.
SWITCH = bench(56 + 32, 208 + 30)
# The answer frame: three fields of 89 × 35, the buttons and the verdict.
FIELD_SIZE = (89, 35)
ED_CEN = answers(384 + 44, 7 + 17)
ED_POK = answers(384 + 44, 42 + 17)
ED_PRED = answers(384 + 44, 77 + 17)
BUTTON6 = answers(664 + 68, 14 + 14)  # "Проверить"
BUTTON7 = answers(664 + 68, 46 + 14)  # "Сброс"
VERDICT_BOX = (*answers(813, 14), 160, 27)  # Lbl_prav: auto width, 27 high


def field_box(field):
    """The rectangle of the answer field whose centre is given."""
    return (field[0] - 44, field[1] - 17, *FIELD_SIZE)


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


def needle_column(task, deflection):
    """Client x of the needle's pointer column and client y of its top."""
    row = TASKS[task]
    x, y = bench(row["needle_base"] + deflection + 4, row["needle_top"])
    return x, y


def plug_head(task, key):
    """A part of the plug's head that stands above the box's bar, over the
    white bench, in client coordinates."""
    bx, by = TASKS[task]["box"]
    ox, oy = PLUG_OFFSETS[key]
    x, y = bench(8 + bx + ox, 12 + by + oy)
    return (x + 3, y + 1, 11, 10)
