#!/usr/bin/env python3
"""The whole lab done without the mouse, through the accessibility bus.

Starts the real ammeter-lab program in its own Xvfb with its own session bus,
accessibility bus and registry (harness/accessibility.py), and does the lab
as an assistive tool lets a pupil who cannot see the screen do it: every
control is found by its accessible name and used through its accessible
action, each answer field is given the focus through the accessibility
interface and the answer is typed on the keyboard. What the program shows
and announces is read back from the accessibility tree and the bus.

    python3 tests/e2e_accessibility_bus.py build/ammeter-lab

Exits 0 when every check passed, 1 on the first failed check, and 77
(skipped) when Xvfb, the accessibility servers or python3-dbus are missing.
"""

import sys

from harness import accessibility as a11y
from harness.accessibility import STATE_CHECKED, STATE_FOCUSED, Announcements, wait_for
from harness.core import Failure, program_argument, run_session, step


def expect(probe, what):
    wait_for(probe, what)


def walk(session):
    atspi = session.atspi
    app = wait_for(lambda: atspi.application("ammeter-lab"), "the program on the accessibility bus")
    window = app.find("frame")
    print(f"window {window}", flush=True)
    announcements = Announcements(atspi)

    step("Эксперимент, by its press action")
    a11y.show_experiment(window)

    resistance = window.find("label", description="Сопротивление магазина, Ом")
    switch = window.find("push button", "Выключатель")
    needle = window.find("image", "Стрелка амперметра")
    verdict = window.find("label", description="Результат проверки")

    step("keys 2, 3 and 4 by their actions: 1 Ω")
    for key, action, ohms in (("ключ 2", "Press", "8"), ("ключ 3", "Toggle", "6"), ("ключ 4", "Press", "1")):
        box = window.find("check box", key)
        box.do(action)
        expect(lambda: box.has_state(STATE_CHECKED), f"{key} to be checked")
        expect(lambda: resistance.name == ohms, f"the resistance to read {ohms}")

    step("the switch by its press action: the needle swings to 2 A")
    switch.do("Press")
    expect(lambda: switch.description == "включен", "the switch to be on")
    expect(lambda: "Показание 2,00 А" in announcements.said(), "the reading to be announced once the needle rests")
    if needle.description != "Показание 2,00 А":
        raise Failure(f"the needle tells {needle.description!r} at rest")

    step("the three answers, typed after giving each field the focus")
    session.run("xdotool", "windowfocus", "--sync", session.window)  # the desktop focuses the program's window
    for name, typed, shown in (("Цена деления амперметра", "0.05", "0,05"),
                               ("Текущее показание амперметра", "2", "2"),
                               ("Предел измерения амперметра", "2", "2")):
        field = window.find("text", name)
        field.grab_focus()
        expect(lambda: field.has_state(STATE_FOCUSED), f"the field {name!r} to have the focus")
        session.key("End", *["BackSpace"] * 4)
        session.run("xdotool", "type", "--delay", "40", typed)
        expect(lambda: field.text == shown, f"the field {name!r} to read {shown!r}")

    step("Проверить, by its press action: the verdict is read back")
    window.find("push button", "Проверить").do("Press")
    expect(lambda: verdict.name == "Правильно", "the verdict Правильно")

    step("the fourth key by its action: the message box, whose OK is pressed by its action")
    key1 = window.find("check box", "ключ 1")
    key1.do("Press")  # answered at once, though the box waits for the pupil
    box = wait_for(lambda: next((w for w in app.children if w.role == "alert"), None), "the message box")
    box.find("label", "Один из ключей должен быть разомкнут!")
    box.find("push button", "OK").do("Press")
    expect(lambda: all(w.role != "alert" for w in app.children), "the message box to close")
    expect(lambda: needle.description == "Показание 0,00 А" and switch.description == "выключен",
           "the power off and the needle back at zero")
    if key1.has_state(STATE_CHECKED) or resistance.name != "1" or verdict.name != "":
        raise Failure(f"after the message: key 1 checked {key1.has_state(STATE_CHECKED)}, "
                      f"resistance {resistance.name!r}, verdict {verdict.name!r}")

    step("what was announced")
    expected = ["ключ 2 замкнут", "Сопротивление магазина 8 Ом", "ключ 3 замкнут", "Сопротивление магазина 6 Ом",
                "ключ 4 замкнут", "Сопротивление магазина 1 Ом", "Выключатель включен", "Показание 2,00 А",
                "Правильно", "Один из ключей должен быть разомкнут!", "Выключатель выключен", "Показание 0,00 А",
                "ключ 1 разомкнут"]
    # The last announcement is made once the handler has returned.
    wait_for(lambda: len(announcements.said()) >= len(expected), "the last announcement")
    said = announcements.said()
    print("   " + " | ".join(said), flush=True)
    if said != expected:
        raise Failure(f"announced {said}, expected {expected}")

    step("Закрыть, by its press action, ends the program with status 0")
    window.find("push button", "Закрыть").do("Press")
    session.ends_with_status_0("closed by «Закрыть»")


def main():
    binary = program_argument(__doc__)

    def run(session):
        session.start_accessible_xvfb()
        session.start_app()
        session.find_window()
        walk(session)

    return run_session(lambda workdir: a11y.AccessibleSession(binary, workdir), run,
                       lambda failure, _, workdir: a11y.report_failure(failure, workdir),
                       "the whole lab through the accessibility bus", "ammeter-a11y-")


if __name__ == "__main__":
    sys.exit(main())
