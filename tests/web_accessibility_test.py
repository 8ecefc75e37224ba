#!/usr/bin/env python3
"""What a screen reader finds of the web build in the browser.

    python3 tests/web_accessibility_test.py SITE

SITE is the web build's published folder, served as tools/web/serve.py
serves it, in Debian's Chromium, headless, through Selenium. The page's
accessibility tree is read over the DevTools protocol (Accessibility.
getFullAXTree), the tree a screen reader reads: every control with its role,
its name, its description and its states, and the live region where the
program's announcements are said.

On each of the three screens the tree holds the screen's controls by their
Russian names and roles, and none of the other screens'; its labels are plain
text, not text fields; and the focused node is the control that has the
program's focus, named, with its role (the web platform's own text field,
which holds the page's focus while the program has it, stands for that
control), never an unnamed field. On the bench, the
states follow what the pupil and the screen reader do: a key plugged by a
click on the canvas or by the screen reader's press of its check box, the
switch pressed, the answers typed into the fields the screen reader has
focused, «Проверить» and «Сброс»; the needle's reading, the verdict and the
message box's text are announced, and the screen reader's focus follows the
program's into the message box. The screen reader's press of a control is
what it asks of the browser, a click on the control's element; its focus is
the browser's focus on that element.

Exits 0 when every check passed, 1 on the first failure (with the tree's
controls as last read, and the screenshots in $AMMETER_E2E_KEEP or a
temporary folder), 77 (skipped) where the browser, its driver or Selenium are
missing.
"""

import os
import sys

from harness.browser import BrowserSession, skip_without_browser
from harness.core import Failure, report_failure_tail, run_session, wait_for
from harness.page_screens import FIELDS, PageScreens, shows
from harness.pixels import plugged, screen_shown, switch_colour, verdict
from harness.pupil import Pupil
from harness.window import BUTTON2, ED_POK

ONE_KEY_OPEN = "Один из ключей должен быть разомкнут!"

IN_CHROMIUM = PageScreens(button="button", check_box="checkbox", field="textbox", field_text="value")


class Node:
    """A node of the accessibility tree that a screen reader presents (not
    one the browser leaves out, as it does those hidden by aria-hidden)."""

    def __init__(self, raw):
        def value_of(key):
            return (raw.get(key) or {}).get("value")
        self.id = raw["nodeId"]
        self.children = raw.get("childIds", [])
        self.dom = raw.get("backendDOMNodeId")
        self.role = value_of("role")
        self.name = value_of("name") or ""
        self.description = value_of("description") or ""
        self.value = value_of("value") or ""
        properties = {p["name"]: p["value"].get("value") for p in raw.get("properties", [])}
        self.checked = {"true": True, "false": False}.get(properties.get("checked"))
        self.disabled = bool(properties.get("disabled"))
        self.focused = bool(properties.get("focused"))

    def facts(self):
        return {"description": self.description, "value": self.value, "checked": self.checked,
                "disabled": self.disabled}

    def matches(self, role, name):
        if role == "text":
            return self.role == "StaticText" and self.name == name
        return self.role == role and self.name == name

    def __repr__(self):
        shown = " ".join(f"{k}={v!r}" for k, v in self.facts().items() if v not in ("", None, False))
        return f"{self.role} {self.name!r} {shown}".rstrip()


class ScreenReader:
    """Reads the page's accessibility tree and works the page the way a
    screen reader does."""

    def __init__(self, session):
        self.s = session
        self.cdp = session.driver.execute_cdp_cmd
        self.cdp("Accessibility.enable", {})
        self.cdp("DOM.enable", {})
        self.last = []
        self.key_input = self._dom_node(KEY_INPUT)

    def _dom_node(self, expression):
        """The DOM node (its backend id) that a script's expression gives."""
        found = self.cdp("Runtime.evaluate", {"expression": expression})["result"]
        if "objectId" not in found:
            raise Failure(f"the page holds no element for {expression}")
        return self.cdp("DOM.describeNode", {"objectId": found["objectId"]})["node"]["backendNodeId"]

    def nodes(self):
        raw = self.cdp("Accessibility.getFullAXTree", {})["nodes"]
        shown = [Node(n) for n in raw if not n.get("ignored")]
        self.by_id = {n.id: n for n in shown}
        self.last = shown
        return shown

    def mirror(self):
        """The nodes of the mirror: all but the platform's text field that
        keys reach the program through, which stands for the focused
        control, and the live region's announcements."""
        nodes = self.nodes()
        left_out = {n.id for n in nodes if n.dom == self.key_input}
        said = [n for n in nodes if n.role == "status"]
        while said:
            node = said.pop()
            left_out.add(node.id)
            said += [self.by_id[c] for c in node.children if c in self.by_id]
        return [n for n in nodes if n.id not in left_out]

    def find(self, role, name):
        return next((n for n in self.mirror() if n.matches(role, name)), None)

    def focused(self):
        """The node that has the page's focus, as a screen reader finds it
        (the page itself where nothing in it has the focus)."""
        return next((n for n in self.nodes() if n.focused and n.role != "RootWebArea"), None)

    def wait_for(self, role, name, what, **states):
        """Waits until the tree shows the control with those states."""
        def found():
            node = self.find(role, name)
            return node if node and shows(node, states) else None
        return self.waiting(found, what)

    def waiting(self, probe, what):
        try:
            return wait_for(probe, what)
        except Failure as failure:
            raise Failure(f"{failure}; the tree showed:\n    " + "\n    ".join(map(repr, self.controls()))) from None

    def controls(self):
        """The nodes of the last reading that a screen reader stops at."""
        return [n for n in self.last if n.role not in ("generic", "StaticText", "InlineTextBox", "none")]

    def text_of(self, node):
        """The text inside a node, as a screen reader reads it out."""
        if node.role == "StaticText":
            return node.name
        return "".join(self.text_of(self.by_id[c]) for c in node.children if c in self.by_id)

    def announced(self):
        """What the page's live region says now (without the no-break space
        that lets the same text be said again)."""
        region = next((n for n in self.nodes() if n.role == "status"), None)
        return self.text_of(region).replace("\u00a0", "") if region else None

    def wait_announced(self, text):
        self.waiting(lambda: text in (self.announced() or ""), f"the announcement «{text}»")

    def _call(self, node, function):
        target = self.cdp("DOM.resolveNode", {"backendNodeId": node.dom})["object"]
        self.cdp("Runtime.callFunctionOn", {"objectId": target["objectId"], "functionDeclaration": function})

    def press(self, role, name):
        """The screen reader's press of a control: the click that it asks the
        browser for on the control's element."""
        node = self.wait_for(role, name, f"the {role} «{name}»")
        self._call(node, "function() { this.click(); }")

    def focus(self, role, name):
        node = self.wait_for(role, name, f"the {role} «{name}»")
        self.cdp("DOM.focus", {"backendNodeId": node.dom})








# The web platform's own text field, the page's focus while the program has
# it: a child of the page's body that the platform marks by a property.
KEY_INPUT = "[...document.body.children].find(e => e.tagName === 'INPUT' && e['data-qinputcontext'] !== undefined)"

MIRROR_FOCUSED = """
const active = document.getElementById('qt-shadow-container').shadowRoot.activeElement;
return !!(active && active.closest('.qt-window-a11y-container'));
"""


def pupil_focus_stays(s, what):
    """The mirror takes no focus of a sighted pupil's."""
    if s.js(MIRROR_FOCUSED):
        raise Failure(f"the page's focus is on the screen reader's mirror {what}")


def scenario(s):
    pupil = Pupil(s)
    reader = ScreenReader(s)

    pupil.step("the title screen: the strip, the work's name and the ammeter's photograph")
    IN_CHROMIUM.check_screen(reader, "title")
    pupil_focus_stays(s, "after the start")
    IN_CHROMIUM.check_focused(reader, "button", "Ход работы", "at the start", description="Показать ход работы")

    pupil.step("«Ход работы» pressed by the screen reader: the procedure and the three schematics")
    reader.press("button", "Ход работы")
    pupil.expect_equal(screen_shown, "procedure", "the procedure screen")
    IN_CHROMIUM.check_screen(reader, "procedure")
    IN_CHROMIUM.check_focused(reader, "button", "Ход работы", "on the procedure screen")

    pupil.step("«Эксперимент» clicked by the pupil: the bench's controls, task 1 unavailable")
    pupil.show(BUTTON2, "experiment")
    IN_CHROMIUM.check_screen(reader, "experiment")
    IN_CHROMIUM.check_focused(reader, "button", "Эксперимент", "after the pupil's click", description="Перейти к эксперименту")

    pupil.step("a field clicked and typed into by the pupil: the focused node is that field, named, with its text")
    s.click(ED_POK)
    IN_CHROMIUM.check_focused(reader, "textbox", FIELDS["Ed_pok"][0], "after the pupil's click", description=FIELDS["Ed_pok"][1],
                  value="0")
    s.key("End", "BackSpace")
    s.type_text("0,4")
    IN_CHROMIUM.check_focused(reader, "textbox", FIELDS["Ed_pok"][0], "with the pupil's text", value="0,4")

    pupil.step("key 4 plugged by the pupil's click: its box is checked, and it is announced")
    pupil.plug(4)
    pupil.expect(lambda shot: plugged(shot, 1, 4), "the plug of key 4")
    reader.wait_for("checkbox", "ключ 4", "key box 4 checked", checked=True)
    reader.wait_announced("ключ 4 замкнут")
    pupil_focus_stays(s, "after the pupil's clicks")

    pupil.step("the switch pressed by the screen reader: on, and the needle's reading at rest")
    reader.press("button", "Выключатель")
    pupil.expect_equal(switch_colour, "on", "the switch to show on")
    reader.wait_for("button", "Выключатель", "the switch described as on", description="включен")
    reader.wait_for("image", "Стрелка амперметра", "the needle's reading", description="Показание 0,40 А")
    reader.wait_announced("Показание 0,40 А")

    pupil.step("the answers typed into the fields the screen reader focuses, then «Проверить»")
    for key, text in (("Ed_cen", "0,05"), ("Ed_pok", "0,4"), ("Ed_pred", "2")):
        name = FIELDS[key][0]
        reader.focus("textbox", name)
        reader.waiting(lambda: getattr(reader.find("textbox", name), "focused", False),
                       f"the field «{name}» to keep the focus")
        s.key("End", *["BackSpace"] * 4)
        s.type_text(text)
        reader.wait_for("textbox", name, f"«{text}» in the field «{name}»", value=text)
    reader.press("button", "Проверить")
    pupil.expect_equal(verdict, "right", "the green verdict")
    reader.wait_for("text", "Правильно", "the verdict in the tree")
    reader.wait_announced("Правильно")

    pupil.step("«Сброс» pressed by the screen reader: the fields and the verdict empty")
    reader.press("button", "Сброс")
    for key in FIELDS:
        reader.wait_for(*IN_CHROMIUM.field(key, "")[:2], f"the field {key} emptied", value="")
    reader.waiting(lambda: reader.find("text", "Правильно") is None, "the verdict to leave the tree")

    pupil.step("key 3 pressed by the screen reader: plugged on the bench, the power off")
    reader.press("checkbox", "ключ 3")
    pupil.expect(lambda shot: plugged(shot, 1, 3), "the plug of key 3")
    reader.wait_for("checkbox", "ключ 3", "key box 3 checked", checked=True)
    reader.wait_for("button", "Выключатель", "the switch described as off", description="выключен")

    pupil.step("keys 2 and 1 by the screen reader: the message box is announced and takes its focus")
    reader.press("checkbox", "ключ 2")
    reader.wait_for("checkbox", "ключ 2", "key box 2 checked", checked=True)
    reader.focus("checkbox", "ключ 1")
    reader.press("checkbox", "ключ 1")
    wait_for(lambda: len(s.windows()) == 2, "the message box to open")
    reader.wait_announced(ONE_KEY_OPEN)
    reader.wait_for("text", ONE_KEY_OPEN, "the message box's text in the tree")
    IN_CHROMIUM.labels_are_text(reader, "with the message box open")
    button = reader.waiting(lambda: next((n for n in reader.nodes() if n.focused and n.role == "button"), None),
                            "the focus on the message box's button")
    pupil.step(f"Enter on the box's button «{button.name}» closes it; key 1 stays open")
    s.key("Return")
    wait_for(lambda: len(s.windows()) == 1, "the message box to close")
    reader.wait_for("checkbox", "ключ 1", "key box 1 unchecked", checked=False)
    pupil.expect(lambda shot: not plugged(shot, 1, 1), "no plug over the first gap")

    pupil.step("key 3 pulled by the pupil's click: its box is unchecked")
    pupil.plug(3)
    pupil.expect(lambda shot: not plugged(shot, 1, 3), "no plug over the third gap")
    reader.wait_for("checkbox", "ключ 3", "key box 3 unchecked", checked=False)

    pupil.step("«Заставка» pressed by the screen reader: the title screen's controls alone again")
    reader.press("button", "Заставка")
    pupil.expect_equal(screen_shown, "title", "the title screen")
    IN_CHROMIUM.check_screen(reader, "title")
    IN_CHROMIUM.check_focused(reader, "button", "Ход работы", "where the program's focus went when the bench was hidden")
    s.assert_running()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    site = os.path.abspath(sys.argv[1])
    skip_without_browser()

    def run(session):
        session.start()
        session.open_page()
        scenario(session)

    def report(failure, session, workdir):
        session.save_console()
        report_failure_tail(failure, session, workdir)

    return run_session(lambda workdir: BrowserSession(site, workdir), run, report,
                       "what a screen reader finds in the browser", "ammeter-web-accessibility-",
                       keep=os.environ.get("AMMETER_E2E_KEEP"))


if __name__ == "__main__":
    sys.exit(main())
