#!/usr/bin/env python3
"""What a screen reader finds of the web build in Firefox.

    python3 tests/web_firefox_accessibility_test.py SITE

SITE is the web build's published folder, served as tools/web/serve.py
serves it, in Debian's Firefox ESR on an X server of its own
(harness.firefox), with a desktop's session bus and accessibility bus beside
it and accessibility on. Firefox presents the page's accessibility tree on
the accessibility bus, where a screen reader (Orca) reads it: it is read
there over AT-SPI (harness.accessibility), as Orca reads it.

On each of the three screens the page's document holds the screen's
controls by their Russian names and roles, and none of the other screens';
its labels are plain text (paragraphs of their text), no field but the three
answer fields; and the focused node is the control that has the program's
focus, named, with its role, never an unnamed field. On the bench the key
boxes are check boxes whose state follows a pupil's click and the screen
reader's press, the switch is a button described by its state, and the
needle an image described by its reading. The screen reader's press of a
control is its AT-SPI action, its focus the AT-SPI focus it gives.

Exits 0 when every check passed, 1 on the first failure (with the document's
controls as last read, and the files in $AMMETER_E2E_KEEP or a temporary
folder), 77 (skipped) where Firefox, Xvfb, the websocket client, the
accessibility servers or python3-dbus are missing.
"""

import os
import sys

from harness import accessibility as a11y
from harness.accessibility import ATSPI_ACCESSIBLE, ATSPI_ACTION, STATE_CHECKED, STATE_FOCUSED
from harness.core import Failure, report_failure_tail, run_session
from harness.firefox import FirefoxSession
from harness.page_screens import FIELDS, PageScreens, control, shows
from harness.pixels import plugged, screen_shown, switch_colour
from harness.pupil import Pupil
from harness.window import BUTTON2, ED_POK

# AT-SPI states a control is shown unavailable without (libatspi's numbers).
STATE_ENABLED = 8
STATE_SENSITIVE = 24

IN_FIREFOX = PageScreens(button="push button", check_box="check box", field="entry", field_text="text",
                         more_bench_labels=[
                             control("text", "10", description="Сопротивление магазина, Ом"),
                             control("text", "Цена деления амперметра:"),
                         ])
# Text roles: a label's text is read out of them.
TEXT_ROLES = ("paragraph", "section", "entry", "status bar")


class Node:
    """One object of the document as a screen reader reads it, read once."""

    def __init__(self, node):
        self.node = node
        proxy = node.proxy
        self.role = node.role
        self.name = node.name
        self.description = node.description
        words = proxy.GetState(dbus_interface=ATSPI_ACCESSIBLE)
        self.states = {bit for bit in range(64) if int(words[bit // 32]) & (1 << (bit % 32))}
        self.attributes = {str(k): str(v) for k, v in proxy.GetAttributes(dbus_interface=ATSPI_ACCESSIBLE).items()}
        self.text = node.text if self.role in TEXT_ROLES else ""
        self.children = [Node(child) for child in node.children]

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def facts(self):
        return {"description": self.description, "text": self.text, "checked": STATE_CHECKED in self.states,
                "disabled": not {STATE_ENABLED, STATE_SENSITIVE} <= self.states}

    def matches(self, role, name):
        if role == "text":
            return self.role == "paragraph" and self.text == name
        return self.role == role and self.name == name

    def __repr__(self):
        shown = " ".join(f"{k}={v!r}" for k, v in self.facts().items() if v not in ("", False))
        return f"{self.role} {self.name!r} {shown}".rstrip()


class ScreenReader:
    """Reads the page's document on the accessibility bus and works the
    page the way a screen reader does."""

    def __init__(self, session):
        self.s = session
        atspi = session.atspi
        firefox = a11y.wait_for(lambda: atspi.application("Firefox"), "Firefox on the accessibility bus")
        # The page's document: the one with the program's window in it.
        self.document = a11y.wait_for(lambda: next(
            (n for n in firefox.walk() if n.role == "document web" and self.holds_program(n)), None),
            "the page's document on the accessibility bus")
        self.last = []

    @staticmethod
    def holds_program(document):
        """Whether the document holds the page's element of the program's
        windows (id "screen"), near its top."""
        level = [document]
        for _ in range(3):
            level = [child for node in level for child in node.children]
            if any(str(n.proxy.GetAttributes(dbus_interface=ATSPI_ACCESSIBLE).get("id", "")) == "screen"
                   for n in level):
                return True
        return False

    def nodes(self):
        """Every object of the document, read now."""
        self.last = list(Node(self.document).walk())
        return self.last

    def mirror(self):
        """The objects of the mirror: those in the program's place of the
        page, without the live region and what it says."""
        screen = next((n for n in self.nodes() if n.attributes.get("id") == "screen"), None)
        if screen is None:
            raise Failure("the page's document holds no program")
        self.last = list(screen.walk())
        said = {id(m) for n in self.last if n.role == "status bar" for m in n.walk()}
        return [n for n in self.last if id(n) not in said]

    def announced(self):
        region = next((n for n in self.nodes() if n.role == "status bar"), None)
        return region.text.replace("\u00a0", "") if region else None

    def find(self, role, name):
        return next((n for n in self.mirror() if n.matches(role, name)), None)

    def focused(self):
        """The object that has the page's focus, as a screen reader finds
        it (None where the page does not have it)."""
        return next((n for n in self.nodes() if STATE_FOCUSED in n.states and n.role != "document web"), None)

    def waiting(self, probe, what):
        try:
            return a11y.wait_for(probe, what)
        except Failure as failure:
            raise Failure(f"{failure}; the document showed:\n    " + "\n    ".join(map(repr, self.controls()))) \
                from None

    def wait_for(self, role, name, what, **states):
        def found():
            node = self.find(role, name)
            return node if node and shows(node, states) else None
        return self.waiting(found, what)

    def controls(self):
        return [n for n in self.last if n.role != "section" or n.text or n.description]

    def press(self, role, name):
        """The screen reader's press of a control: its AT-SPI action."""
        node = self.wait_for(role, name, f"the {role} «{name}»").node
        proxy = node.proxy
        count = int(node.prop(ATSPI_ACTION, "NActions"))
        names = [str(proxy.GetName(i, dbus_interface=ATSPI_ACTION)) for i in range(count)]
        if not names:  # Firefox's first action is the press: "press", "check" or "uncheck"
            raise Failure(f"the {role} «{name}» offers no action")
        if not proxy.DoAction(0, dbus_interface=ATSPI_ACTION):
            raise Failure(f"the {role} «{name}» refused the action {names[0]!r}")

    def focus(self, role, name):
        self.wait_for(role, name, f"the {role} «{name}»").node.grab_focus()






# A place of the title screen that no control covers.
TITLE_BACKGROUND = (600, 580)


def scenario(s):
    pupil = Pupil(s)
    reader = ScreenReader(s)

    pupil.step("the title screen: the strip, the work's name and the ammeter's photograph")
    IN_FIREFOX.check_screen(reader, "title")
    pupil.step("the pupil's click into the page: the focused object is «Ход работы», which has the focus")
    s.real_click(TITLE_BACKGROUND)
    IN_FIREFOX.check_focused(reader, "push button", "Ход работы", "at the start", description="Показать ход работы")

    pupil.step("«Ход работы» pressed by the screen reader: the procedure and the three schematics")
    reader.press("push button", "Ход работы")
    pupil.expect_equal(screen_shown, "procedure", "the procedure screen")
    IN_FIREFOX.check_screen(reader, "procedure")
    IN_FIREFOX.check_focused(reader, "push button", "Ход работы", "on the procedure screen")

    pupil.step("«Эксперимент» clicked by the pupil: the bench's controls, task 1 unavailable")
    pupil.show(BUTTON2, "experiment")
    IN_FIREFOX.check_screen(reader, "experiment")
    IN_FIREFOX.check_focused(reader, "push button", "Эксперимент", "after the pupil's click",
                  description="Перейти к эксперименту")

    pupil.step("a field clicked and typed into by the pupil: the focused object is that field, named, with its text")
    s.click(ED_POK)
    IN_FIREFOX.check_focused(reader, "entry", FIELDS["Ed_pok"][0], "after the pupil's click", description=FIELDS["Ed_pok"][1],
                  text="0")
    s.key("End", "BackSpace")
    s.type_text("0,4")
    IN_FIREFOX.check_focused(reader, "entry", FIELDS["Ed_pok"][0], "with the pupil's text", text="0,4")
    reader.wait_for("entry", FIELDS["Ed_pok"][0], "the pupil's text in the field", text="0,4")

    pupil.step("key 4 plugged by the pupil's click: its box is checked, and it is announced")
    pupil.plug(4)
    pupil.expect(lambda shot: plugged(shot, 1, 4), "the plug of key 4")
    reader.wait_for("check box", "ключ 4", "key box 4 checked", checked=True)
    reader.waiting(lambda: "ключ 4 замкнут" in (reader.announced() or ""), "the announcement «ключ 4 замкнут»")

    pupil.step("the switch pressed by the screen reader: on, and the needle's reading at rest")
    reader.press("push button", "Выключатель")
    pupil.expect_equal(switch_colour, "on", "the switch to show on")
    reader.wait_for("push button", "Выключатель", "the switch described as on", description="включен")
    reader.wait_for("image", "Стрелка амперметра", "the needle's reading", description="Показание 0,40 А")

    pupil.step("key 3 focused and pressed by the screen reader: the focused check box, checked, the power off")
    reader.focus("check box", "ключ 3")
    IN_FIREFOX.check_focused(reader, "check box", "ключ 3", "focused by the screen reader", checked=False)
    reader.press("check box", "ключ 3")
    pupil.expect(lambda shot: plugged(shot, 1, 3), "the plug of key 3")
    IN_FIREFOX.check_focused(reader, "check box", "ключ 3", "once pressed", checked=True)
    reader.wait_for("push button", "Выключатель", "the switch described as off", description="выключен")
    reader.wait_for("image", "Стрелка амперметра", "the needle back at zero", description="Показание 0,00 А")

    pupil.step("«Заставка» pressed by the screen reader: the title screen's controls alone again")
    reader.press("push button", "Заставка")
    pupil.expect_equal(screen_shown, "title", "the title screen")
    IN_FIREFOX.check_screen(reader, "title")
    # Firefox's press focuses the control first, and the program's focus follows.
    IN_FIREFOX.check_focused(reader, "push button", "Заставка", "once the screen reader has pressed it",
                  description="Показать заставку")
    s.assert_running()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    site = os.path.abspath(sys.argv[1])

    def run(session):
        session.start()
        session.open_page()
        scenario(session)

    def report(failure, session, workdir):
        session.save_console()
        report_failure_tail(failure, session, workdir)

    return run_session(lambda workdir: FirefoxSession(site, workdir, accessible=True), run, report,
                       "what a screen reader finds in Firefox", "ammeter-web-firefox-accessibility-",
                       keep=os.environ.get("AMMETER_E2E_KEEP"))


if __name__ == "__main__":
    sys.exit(main())
