#!/usr/bin/env python3
"""The Windows program as a Windows screen reader reads it: through UI
Automation, under Wine 10 of the Debian 13 root (harness.wine10).

    python3 tests/windows_screen_reader_test.py client SOURCE BUILD
    python3 tests/windows_screen_reader_test.py SCENARIO BUNDLE CLIENT

client builds the UI Automation client (tests/windows_screen_reader/) inside
the root into BUILD. Each SCENARIO starts Xvfb, a Wine 10 prefix at Windows
7, the client, and the program of BUNDLE once the client listens, and reads
the program through the client:

  controls  on each screen, reached by the keyboard, every control of the
            table below: its name, UI Automation control type and help text
            (the description), the task buttons' enabled state; keys 1 to 3
            plugged by clicks and key 4's box clicked: the message box as a
            window with its text and its button «OK», which has the focus,
            closed by Enter
  keyboard  the lab by the keyboard alone: the focus moves by Tab in the
            window's order on the title and experiment screens; the space
            bar on the strip's «Эксперимент» shows the experiment, on
            «ключ 4» toggles the box's mark alone (the key keeps its recorded
            value, the box its 10 ohms); the answers for 10 ohms typed into
            the three fields and «Проверить» pressed with the space bar: the
            verdict's name is «Правильно»

The root is named by AMMETER_WINE10_ROOT; without it the test says so and
is skipped (exit 77). Exits 0 when every check held, 1 on the first failure.

What Wine 10 leaves out, and what the test reads instead: UiaNodeFromFocus
stops at the desktop and no focus event reaches the client, so the focus is
read from each element's HasKeyboardFocus, which the program's own provider
answers; UiaAddEvent refuses property-changed events, so a changed name is
polled for; UiaGetPropertyValue has no type information for the patterns'
properties (Value.Value, Toggle.ToggleState, Is...PatternAvailable), so the
fields' texts and the key boxes' marks are read through what follows them
(the verdict, the resistance label). The test prints what Wine refused.
"""

import os
import subprocess
import sys

from harness.core import WAIT_S, Failure, die_with_parent, report_failure, run_session, step, wait_for
from harness.facts import build_fact
from harness.wine import PROGRAM, WinePrefix
from harness.wine10 import SOURCE_DIR, UiaClient, in_root, skip_without_root, wine10_path
from harness.xsession import Session

TOOLCHAIN = os.path.join(SOURCE_DIR, "tools", "windows", "mingw-w64.cmake")

# The controls a screen reader reads, screen by screen: the object name, the
# name, the UI Automation control type and the help text. The names and
# descriptions are those the in-process accessibility test checks on every
# platform (tests/test_accessibility.cpp), the help text being the
# description. Where Windows says otherwise than Linux, the last column says
# what and why; None where it says the same.
PLACE = {
    1: "Амперметр между магазином сопротивлений и выключателем",
    2: "Амперметр между источником тока и магазином сопротивлений",
    3: "Амперметр между источником тока и выключателем",
}
STRIP = [
    ("Button4", "Заставка", "Button", "Показать заставку", None),
    ("Button1", "Ход работы", "Button", "Показать ход работы", None),
    ("Button2", "Эксперимент", "Button", "Перейти к эксперименту", None),
    ("Button3", "Калькулятор", "Button", "Открыть калькулятор", None),
    ("Button5", "Закрыть", "Button", "Закрыть программу", None),
]
SCREENS = {
    "title": [
        ("P1", "Заставка", "Group", "", None),
        ("Image1", "Измерение силы тока амперметром", "Image", "Название работы", None),
        ("Image2", "Фотография амперметра", "Image", "", None),
    ],
    "procedure": [
        ("P2", "Ход работы", "Group", "", None),
        ("Image3", "Схема задания 1", "Image", PLACE[1], None),
        ("Image4", "Схема задания 2", "Image", PLACE[2], None),
        ("Image5", "Схема задания 3", "Image", PLACE[3], None),
    ],
    "experiment": [
        ("P3", "Эксперимент", "Group", "", None),
        ("Button8", "задание 1", "Button", PLACE[1], None),
        ("Button9", "задание 2", "Button", PLACE[2], None),
        ("Button10", "задание 3", "Button", PLACE[3], None),
        ("Button6", "Проверить", "Button", "Проверить ответы", None),
        ("Button7", "Сброс", "Button", "Очистить ответы", None),
        ("CheckBox1", "ключ 1", "CheckBox", "Ключ магазина сопротивлений", None),
        ("CheckBox4", "ключ 4", "CheckBox", "Ключ магазина сопротивлений", None),
        ("Ed_cen", "Цена деления амперметра", "Edit", "Ответ в амперах на деление", None),
        ("Ed_pok", "Текущее показание амперметра", "Edit", "Ответ в амперах", None),
        ("Ed_pred", "Предел измерения амперметра", "Edit", "Ответ в амперах", None),
        ("Img_osn", "Лабораторный стенд", "Group", "Задание 1. " + PLACE[1],
         "a drawing surface: Qt gives a plain widget the role client, which UI Automation calls a group"),
        ("Img_shema", "Схема задания 1", "Group", PLACE[1],
         "a drawing surface: Qt gives a plain widget the role client, which UI Automation calls a group"),
        ("Img_vkl", "Выключатель", "Button", "выключен", None),
        ("Img_str", "Стрелка амперметра", "Image", "Показание 0,00 А", None),
        ("Lbl_Rm", "10", "Text", "Сопротивление магазина, Ом", None),
        ("Lbl_prav", "", "Text", "Результат проверки", None),
        ("GroupBox4", "Ответы", "Group", "", None),
    ],
}
ONE_KEY_OPEN = "Один из ключей должен быть разомкнут!"
# The focus order by Tab on each screen, from the first control named.
TAB_ORDER = {
    "title": ["Button1", "Button2", "Button3", "Button4", "Button5", "Button1"],
    # Task 1 is chosen, so its button is unavailable and Tab passes it by.
    "experiment": ["Button2", "Button3", "Button4", "Button5", "Button6", "Button7", "Ed_cen", "Ed_pok",
                   "Ed_pred", "CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "Button9", "Button10",
                   "Button1", "Button2"],
}


def short_id(element):
    return (element.get("id") or "").split(".")[-1]


class ScreenReaderSession(Session):
    """Xvfb, a Wine 10 prefix, the UI Automation client and the program."""

    def __init__(self, workdir, root, bundle, client):
        super().__init__(os.path.join(bundle, PROGRAM), workdir)
        self.root = root
        self.client_program = client
        self.prefix = None
        self.reader = None

    def start(self):
        self.step = "starting Xvfb and Wine 10"
        self.start_xvfb()
        env = dict(self.env, PATH=wine10_path(self.root, self.workdir))
        self.prefix = WinePrefix(self.workdir, env).create()
        self.step = "starting the UI Automation client and the program"
        self.reader = UiaClient(self.client_program, build_fact("AMMETER_WINDOW_TITLE"), self.prefix.env,
                                self.workdir, self.start_program)
        for event, error in sorted(self.reader.not_heard.items()):
            print(f"Wine 10 does not listen for {event} events (UiaAddEvent: {error})", flush=True)
        self.reader.element("Button1")

    def start_program(self):
        self.app = subprocess.Popen(["wine", self.binary], env=self.prefix.env, cwd=self.workdir,
                                    stdin=subprocess.DEVNULL, stdout=open(os.path.join(self.workdir, "app.log"), "a"),
                                    stderr=subprocess.STDOUT, preexec_fn=die_with_parent)

    def cleanup(self):
        if self.reader is not None:
            self.reader.end()
        if self.prefix is not None:
            self.prefix.end()
        super().cleanup()

    # -- the keyboard, and the focus as UI Automation tells it

    def focused(self):
        """The control with the focus: there is one while the window is
        active, so an answer with none is a walk that missed it."""
        return wait_for(self.reader.focused, "a control with the focus")

    def wait_for_focus(self, name):
        try:
            wait_for(lambda: self.focused() == name, f"the focus on {name}")
        except Failure:
            raise Failure(f"the focus is on {self.focused()}, not on {name}") from None

    def tab_to(self, name, limit=20):
        """Presses Tab until name has the focus, as a pupil does who listens."""
        for _ in range(limit):
            if self.focused() == name:
                return
            before = self.focused()
            self.reader.keys("tab")
            wait_for(lambda: self.focused() != before, f"the focus to leave {before}")
        raise Failure(f"{limit} presses of Tab never reached {name}")

    def click_element(self, name):
        """A left click in the middle of the element, where UI Automation
        says it is on the screen. Wine has no Toggle or Invoke pattern for a
        client (UiaGetPatternProvider is not implemented), which a screen
        reader would press a key box with, so the test clicks as the mouse."""
        x, y, width, height = self.reader.element(name)["rect"]
        self.run("xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1")

    def tab_round(self, order, on_the_way=None):
        """From the first control of order, Tab to each next one in turn,
        waiting for its focus, and ask there what on_the_way gives for it."""
        self.wait_for_focus(order[0])
        for name in order[1:]:
            self.reader.keys("tab")
            self.wait_for_focus(name)
            if on_the_way and name in on_the_way:
                self.reader.ask(" ".join(on_the_way[name]))

    def show_screen(self, button, panel):
        self.tab_to(button)
        self.reader.keys("space")
        self.reader.wait_for_element(panel, lambda e: True, f"the screen {panel} in the tree")


def check_rows(s, rows):
    """Reads the tree until it says what the rows say (a screen just shown
    may still be filling in, and a loaded machine answers late); returns it
    by object name."""
    wrong = []

    def as_the_table_says():
        tree = {short_id(e): e for e in s.reader.tree()}
        wrong[:] = []
        for control, name, control_type, help_text, _windows in rows:
            element = tree.get(control)
            if element is None:
                wrong.append(f"{control}: not in the tree")
                continue
            said = (element.get("name"), element.get("type"), element.get("help"))
            if said != (name, control_type, help_text):
                wrong.append(f"{control}: {said}, not {(name, control_type, help_text)}")
        return None if wrong else tree
    try:
        tree = wait_for(as_the_table_says, "the tree to read as the table says")
    except Failure:
        raise Failure("what UI Automation says differs:\n  " + "\n  ".join(wrong)) from None
    print(f"  {len(rows)} controls read as the table says", flush=True)
    return tree


def controls(s):
    window = s.reader.tree()[0]
    if (window.get("type"), window.get("name")) != ("Window", build_fact("AMMETER_WINDOW_TITLE")):
        raise Failure(f"the window reads as {window.get('type')} {window.get('name')!r}")
    s.step = "reading the title screen"
    step(s.step)
    check_rows(s, STRIP + SCREENS["title"])
    s.step = "reading the procedure screen"
    step(s.step)
    s.show_screen("Button1", "P2")
    check_rows(s, STRIP + SCREENS["procedure"])
    s.step = "reading the experiment screen"
    step(s.step)
    s.show_screen("Button2", "P3")
    tree = check_rows(s, STRIP + SCREENS["experiment"])
    enabled = {name: tree[name].get("enabled") for name in ("Button8", "Button9", "Button10")}
    if enabled != {"Button8": False, "Button9": True, "Button10": True}:
        raise Failure(f"the task buttons' enabled states are {enabled}: the chosen task's is not the one off")
    fourth_key(s)


def fourth_key(s):
    """Keys 1, 2 and 3 plugged, a click on key 4's box: the message box, read
    and closed by Enter."""
    s.step = "plugging keys 1, 2 and 3"
    step(s.step)
    for box, after in (("CheckBox1", None), ("CheckBox2", None), ("CheckBox3", "5")):
        before = s.reader.element("Lbl_Rm")["name"]
        s.click_element(box)
        s.reader.wait_for_element("Lbl_Rm", lambda e, b=before, a=after: e["name"] != b and a in (None, e["name"]),
                                  f"the resistance label to follow {box}")
    s.step = "the message box of the fourth key"
    step(s.step)
    s.click_element("CheckBox4")

    def message_box():
        for elements in s.reader.others():
            said = {(e.get("type"), e.get("name")) for e in elements}
            if ("Text", ONE_KEY_OPEN) in said:
                return elements
        return None
    elements = wait_for(message_box, "a message box saying that one key stays open")
    if elements[0].get("type") != "Window":
        raise Failure(f"the message box reads as {elements[0].get('type')}, not a window")
    buttons = [e for e in elements if e.get("type") == "Button"]
    if [(b.get("name"), b.get("focused")) for b in buttons] != [("OK", True)]:
        raise Failure(f"the message box's buttons read {[(b.get('name'), b.get('focused')) for b in buttons]}, "
                      "not OK with the focus")
    s.reader.keys("return")
    wait_for(lambda: message_box() is None, "the message box to close by Enter")
    if s.reader.element("Lbl_Rm")["name"] != "5":
        raise Failure("the refused key changed the resistance label")


def keyboard(s):
    s.step = "moving the focus by Tab on the title screen"
    step(s.step)
    s.tab_round(TAB_ORDER["title"])
    s.step = "showing the experiment by the space bar"
    step(s.step)
    s.show_screen("Button2", "P3")

    # Once round the experiment screen by Tab, doing on the way what a pupil
    # does there: the answers typed (2 V across the box's 10 ohms: 0.2 A),
    # and key 4's box toggled by the space bar, which toggles its mark
    # alone: the key keeps its recorded value, the box its 10 ohms, until the
    # next release of a box.
    on_the_way = {
        "Ed_cen": ("keys", "text:0,05"),
        "Ed_pok": ("keys", "text:0,2"),
        "Ed_pred": ("keys", "text:2"),
        "CheckBox4": ("keys", "space"),
    }
    s.step = "going round the experiment screen by Tab"
    step(s.step)
    s.tab_round(TAB_ORDER["experiment"], on_the_way)
    focus_events = [short_id(e["element"] or {}) for e in s.reader.heard + s.reader.events()
                    if e["event"] == "focus"]
    if focus_events:
        print(f"  focus events heard: {focus_events}", flush=True)
    for field, typed in (("Ed_cen", "0,05"), ("Ed_pok", "0,2"), ("Ed_pred", "2")):
        value = s.reader.element(field).get("value")
        if value is not None and value != typed:
            raise Failure(f"{field} reads {value!r}, not the {typed!r} typed")
    box = s.reader.element("CheckBox4")
    if box.get("toggle") is not None and box["toggle"] != 1:
        raise Failure(f"key 4's box reads toggle state {box['toggle']} after the space bar, not on")
    if s.reader.element("Lbl_Rm").get("name") != "10":
        raise Failure("the space bar on key 4's box changed the resistance label: the key was recorded")

    s.step = "pressing «Проверить» by the space bar"
    step(s.step)
    s.tab_to("Button6")
    s.reader.keys("space")
    s.reader.wait_for_element("Lbl_prav", lambda e: e.get("name") == "Правильно", "the verdict «Правильно»")
    needle = s.reader.element("Img_str")
    if needle.get("help") != "Показание 0,00 А":
        raise Failure(f"with the power off the needle's help text is {needle.get('help')!r}")


def build_client(source, build):
    if not os.path.realpath(build).startswith(SOURCE_DIR + os.sep):
        raise Failure(f"the client's build folder {build} must lie in the checkout, which the root sees")
    command = (f"cmake -S '{source}' -B '{build}' -G Ninja -DCMAKE_TOOLCHAIN_FILE='{TOOLCHAIN}' "
               f"-DCMAKE_BUILD_TYPE=Release >/dev/null && cmake --build '{build}'")
    result = subprocess.run(in_root(os.environ["AMMETER_WINE10_ROOT"], "sh", "-c", command), cwd=SOURCE_DIR,
                            capture_output=True, text=True, timeout=WAIT_S * 5)
    if result.returncode != 0:
        print(result.stdout + result.stderr, flush=True)
        print("FAIL: the UI Automation client did not build", flush=True)
        return 1
    print("PASS: the UI Automation client is built", flush=True)
    return 0


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    scenario = sys.argv[1]
    root = os.environ.get("AMMETER_WINE10_ROOT", "")
    skip_without_root(root)
    if scenario == "client":
        return build_client(os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3]))
    checks = {"controls": controls, "keyboard": keyboard}[scenario]
    bundle, client = (os.path.abspath(a) for a in sys.argv[2:4])

    def run(s):
        s.start()
        checks(s)

    build_dir = os.path.dirname(bundle)
    return run_session(lambda workdir: ScreenReaderSession(workdir, root, bundle, client), run,
                       lambda f, s, w: report_failure(f, s, w),
                       f"the program read through UI Automation under Wine 10 ({scenario})",
                       os.path.join(build_dir, f"screen-reader-{scenario}-"))


if __name__ == "__main__":
    sys.exit(main())
