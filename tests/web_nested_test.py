#!/usr/bin/env python3
"""Actions in the middle of the needle's swing, on the page as on Linux.

    python3 tests/web_nested_test.py SITE LINUX_PROGRAM CASE [ENGINE]

The needle's swing lets the pupil's other actions run between its steps, so
an action can start inside another one (an earlier web build froze the
browser's tab for good when the switch was clicked again during a swing).
Each CASE makes the same actions on the page (SITE, served as in
tests/web_test.py, in ENGINE: chromium, the default, or firefox) and on the
Linux build LINUX_PROGRAM under Xvfb, with the resistance box at 1 Ω (keys 2,
3 and 4 plugged), whose swing of 200 px is the longest. The action of the
case comes when a glance at the screen shows the needle on its way, and the
glances after it must show what only an action inside the swing brings (the
interrupted swing going on, or the needle standing under the message box).
Where they do not, that is the program's fault if the action was surely
taken in inside the swing (sooner after the glance than the rest of the swing
could last); otherwise the case is made again on the program started afresh.
Then both programs still answer (a further click shows its effect), and both
screens show the same bench at rest, the one the program's rules give:

  switch-up    the switch clicked again during the swing up: the needle swings
               back, the interrupted swing up goes on and swings back in turn;
               off, needle at zero
  switch-back  the switch clicked again during the swing back: the needle
               swings up, the interrupted swing back goes on to zero; on,
               needle at zero
  switch-after-box  the same, in the swing back that follows the message box
               (key 1 plugged with the power on, refused, the box closed)
  key-box      key 3 unplugged during the swing up (3 Ω): off, needle at zero
  task         "задание 2" during the swing up: the needle goes on in task 2's
               ammeter and swings back; task 2, off, needle at zero
  fourth-key   key 1 plugged during the swing up: the message box opens inside
               the swing, which waits, and is closed with Enter; key 1 open,
               off, needle at zero
  fourth-key-ok  the same, the box closed with a click on its «OK»
  fourth-key-back  key 1 plugged during the swing back: the box opens inside
               it, and once the box is closed the swing goes on to zero
  close        "Закрыть" during the swing up: the program ends (Linux: with
               status 0; the page says so), and the page starts it again

One CASE a run, so that a case that hangs the page fails alone and by name.
Exits 0 when every check passed, 1 on the first failure (screenshots kept as
tests/web_test.py keeps them), 77 (skipped) where the browser or the Linux
build is missing.
"""

import collections
import os
import sys
import time

from harness.bench_view import (FULL_SCALE, STEP, bench_seen, box_button, rest, resting, standing, still_to_go,
                                taken_in, watch)
from harness.browser import WebPupil, page_and_linux_arguments, page_state, session_class
from harness.core import Failure, report_failure_tail, run_session, skip, step, wait_for
from harness.pixels import plugged, screen_shown
from harness.pupil import Pupil
from harness.window import BUTTON1, BUTTON2, BUTTON5, SWITCH, TASK_BUTTONS
from harness.xsession import Session

ONE_OHM_KEYS = (2, 3, 4)
# Another point of the switch's click area, far enough from SWITCH that a
# second click there is a click of its own: a second press near the first
# within the double-click interval is a double click, whose second half the
# switch ignores.
SWITCH_AGAIN = (SWITCH[0] - 20, SWITCH[1] - 14)
# A swing that went by before a glance caught it on its way is made again,
# up to this many times.
ATTEMPTS = 8
# Glances further apart than this may miss what the interrupted swing shows
# (the shortest, a rise of 55 px, lasts over a second).
GLANCES_APART = 0.5
# A case whose action may have come after the swing (the machine being slow
# to take it in) is made again on a program started afresh, up to this many
# times.
TRIES = 3
# The bench at rest after each case, as bench_seen reads it, where the case
# does not say otherwise.
AT_REST = {"screen": "experiment", "task": 1, "switch": "off", "marks": ONE_OHM_KEYS, "needle": 0,
           "plugs": ONE_OHM_KEYS}


def valley_while_off(readings):
    """With the switch off, the needle falls and then rises again in the
    same ammeter by more than a step (a swing back ends one step below zero
    and settles on it): a swing up went on after a swing back inside it."""
    off = [(task, d) for _, task, d, switch in readings if switch == "off" and d is not None]
    for j in range(1, len(off) - 1):
        task, low = off[j]
        if any(t == task and d > low for t, d in off[:j]) and \
                any(t == task and d > low + STEP for t, d in off[j + 1:]):
            return True
    return False


def at_zero_switched_on(readings):
    """The needle rests at zero with the switch on: the swing back went on
    after the swing up inside it."""
    return readings[-1][1:] == (1, 0, "on")


def on_in_task_2(readings):
    """The needle stands off zero in task 2's ammeter with the switch off:
    the swing up went on at the new task's place."""
    return any(task == 2 and switch == "off" and d is not None and d > 0 for _, task, d, switch in readings)


class NotSeen(Failure):
    """What only an action inside the swing brings did not show: a fault of
    the program if the action surely came inside it, else a sign that it came
    too late."""


class TooLate(Exception):
    """The action may have come after the swing: the case is made again on
    a program started afresh."""


# What each proof looks for, in words.
SHOWS = {valley_while_off: "the interrupted swing up going on after the swing back inside it",
         on_in_task_2: "the interrupted swing up going on in task 2's ammeter",
         at_zero_switched_on: "the needle at rest at zero with the switch on, the interrupted swing back having "
                              "gone on"}


def click(target):
    return lambda pupil: pupil.s.click(target)


def plug(key):
    return lambda pupil: pupil.plug(key)


def box_waits(close):
    """After key 1 plugged with the other three: the message box opens inside
    the swing, and the swing waits while it is open; then close(pupil, box)
    closes it."""
    def then(pupil):
        box = pupil.modal_box()
        task, deflection, _ = rest(pupil.s, "the needle to stand while the message box is open", standing)
        print(f"   with the message box open the needle stands at {deflection} px", flush=True)
        if task != 1 or not 0 < deflection < FULL_SCALE:
            raise NotSeen(f"with the message box open the needle stands at {deflection} px of task {task}, "
                          "not on its way")
        close(pupil, box)
    return then


def with_enter(pupil, box):
    pupil.close_box(box)


def with_ok(pupil, _box):
    pupil.s.click(box_button(pupil.s))
    wait_for(lambda: len(windows(pupil.s)) == 1, "«OK» to close the message box")


def switch_on(pupil):
    """The swing up: the switch turned on."""
    pupil.s.click(SWITCH)


def switch_off(pupil):
    """The swing back: the switch turned on, and off once the needle rests
    at the full scale."""
    pupil.s.click(SWITCH)
    settle(pupil.s, (1, FULL_SCALE, "on"))
    pupil.s.click(SWITCH)


def fourth_key_refused(pupil):
    """The swing back after the message box: with the power on, key 1
    plugged, refused, and the box closed with Enter."""
    pupil.s.click(SWITCH)
    settle(pupil.s, (1, FULL_SCALE, "on"))
    pupil.plug(1)
    pupil.close_box(pupil.modal_box())


# start: how the swing the action comes in begins, from the needle at rest
# at zero; swing: which way it goes, "up" or "back"; within: the needle's
# deflections, in px, between which a glance must see it before the action;
# act: the action's click; then: what follows it, if anything; seen: the
# bench at rest afterwards, as far as it differs from AT_REST (None: the
# program ends); shows: what the glances from the action to the rest must
# show of the interrupted swing, if anything.
Case = collections.namedtuple("Case", "start swing within act then seen shows")
UP, BACK = (0, 80), (120, FULL_SCALE)
CASES = {
    "switch-up": Case(switch_on, "up", UP, click(SWITCH_AGAIN), None, {}, valley_while_off),
    "switch-back": Case(switch_off, "back", BACK, click(SWITCH_AGAIN), None, {"switch": "on"}, at_zero_switched_on),
    "switch-after-box": Case(fourth_key_refused, "back", BACK, click(SWITCH_AGAIN), None, {"switch": "on"},
                             at_zero_switched_on),
    "key-box": Case(switch_on, "up", UP, plug(3), None, {"marks": (2, 4), "plugs": (2, 4)}, valley_while_off),
    "task": Case(switch_on, "up", UP, click(TASK_BUTTONS[2]), None, {"task": 2}, on_in_task_2),
    "fourth-key": Case(switch_on, "up", UP, plug(1), box_waits(with_enter), {}, None),
    "fourth-key-ok": Case(switch_on, "up", UP, plug(1), box_waits(with_ok), {}, None),
    "fourth-key-back": Case(switch_off, "back", BACK, plug(1), box_waits(with_enter), {}, None),
    "close": Case(switch_on, "up", UP, click(BUTTON5), None, None, None),
}


def one_ohm(pupil):
    """The experiment screen with keys 2, 3 and 4 plugged: 1 Ω."""
    pupil.show(BUTTON2, "experiment")
    for key in ONE_OHM_KEYS:
        pupil.plug(key)
        pupil.expect(lambda shot, key=key: plugged(shot, 1, key), f"the plug of key {key}")
    settle(pupil.s, (1, 0, "off"))


def settle(s, expected):
    """Waits for the needle's rest and checks where: (task, deflection, switch)."""
    seen = rest(s)
    if seen != expected:
        raise Failure(f"the bench came to rest as {seen} (task, needle, switch), not {expected}")


def on_its_way(case, readings):
    """The last glance shows the needle inside the case's span on the case's
    swing (not at rest: at rest it stands at zero or at the full scale)."""
    _, task, deflection, switch = readings[-1]
    low, high = case.within
    if task != 1 or deflection is None:
        return False
    if case.swing == "up":
        return switch == "on" and low < deflection <= high
    return switch == "off" and low <= deflection < high


def gone_by(case, readings):
    _, task, deflection, switch = readings[-1]
    low, high = case.within
    if task != 1 or deflection is None:
        return False
    return deflection > high if case.swing == "up" else switch == "off" and deflection < low


def act_during_swing(pupil, case):
    """Starts the case's swing and makes the case's action once a glance sees
    the needle on its way; a swing that went by is made again. Returns
    whether the action came inside the swing for certain: on the page, it
    has been taken in once a script run after it has run, and that came
    sooner after the glance than the swing could have ended."""
    s = pupil.s
    for attempt in range(1, ATTEMPTS + 1):
        case.start(pupil)
        readings = watch(s, lambda r: on_its_way(case, r) or gone_by(case, r), "the needle to swing")
        if on_its_way(case, readings):
            glanced, _, deflection, _ = readings[-1]
            case.act(pupil)
            taken_in(s)
            took, to_go = time.monotonic() - glanced, still_to_go(case.swing, deflection)
            print(f"   the action at {deflection} px of the swing {case.swing} (attempt {attempt}; glances so far: "
                  f"{trail(readings)}), taken in {took:.2f} s after the glance; the swing had at least "
                  f"{to_go:.2f} s to go", flush=True)
            inside = took < to_go
            if case.then is not None:
                try:
                    case.then(pupil)
                except NotSeen as failure:
                    if not inside or isinstance(s, Session):
                        raise TooLate(str(failure)) from None
                    raise
            return inside
        print(f"   the swing went by between two glances ({[r[2] for r in readings]}); again", flush=True)
        if case.swing == "up":
            settle(s, (1, FULL_SCALE, "on"))
            s.click(SWITCH)
        settle(s, (1, 0, "off"))
    raise Failure(f"no glance caught the needle on its way in {ATTEMPTS} swings")


def trail(readings):
    """The glances, short: the needle's deflections, the switch where it changes."""
    out, switch = [], None
    for _, task, deflection, now in readings:
        if now != switch:
            out.append(f"[{now}]")
            switch = now
        out.append(f"{deflection}" + ("" if task in (1, None) else f"@{task}"))
    return " ".join(out)


def run_case(pupil, case, side):
    """The case on one side; returns what the screen shows afterwards, or
    None where the program has ended."""
    s = pupil.s
    pupil.step(f"{side}: keys 2, 3 and 4 plugged, 1 Ω")
    one_ohm(pupil)
    pupil.step(f"{side}: the action during the swing {case.swing}")
    inside = act_during_swing(pupil, case)
    if case.seen is None:
        if not inside and not isinstance(s, Session):
            raise TooLate("the program may have ended after the swing")
        return None
    after = watch(s, resting, "the bench to come to rest")
    print(f"   after the action: {trail(after)}", flush=True)
    if case.shows is not None and not case.shows(after):
        gap = max(later[0] - earlier[0] for earlier, later in zip(after, after[1:]))
        if gap > GLANCES_APART:
            # A machine too loaded to glance often enough may have missed it.
            raise TooLate(f"the glances after it do not show {SHOWS[case.shows]}, but came up to {gap:.2f} s apart")
        if not inside or isinstance(s, Session):
            # On X the program takes the click in its own time, and the
            # glances are slower: not seeing it there is taken for lateness.
            raise TooLate(f"the glances after it do not show {SHOWS[case.shows]}")
        raise NotSeen(f"{side}: the glances after the action do not show {SHOWS[case.shows]}: {trail(after)}")
    pupil.step(f"{side}: the bench at rest")
    seen = read_bench(s)
    pupil.step(f"{side}: the program answers: «Ход работы» and «Эксперимент» show their screens")
    pupil.show(BUTTON1, "procedure")
    pupil.show(BUTTON2, "experiment")
    again = read_bench(s)
    if again != seen:
        raise Failure(f"{side}: back on the experiment screen the bench shows {again}, before {seen}")
    return seen


def read_bench(s):
    """The bench from a screenshot, with the number of the program's windows."""
    seen = bench_seen(s.shot())
    seen["windows"] = len(windows(s))
    return seen


def windows(s):
    """The program's windows on the screen or the page."""
    return s.visible_windows() if isinstance(s, Session) else s.windows()


def made_afresh(side, run):
    """run(attempt) for the case on one side, made again (on a program
    started afresh) while the action may have come after the swing."""
    for attempt in range(1, TRIES + 1):
        try:
            return run(attempt)
        except TooLate as late:
            last = late
            print(f"   {side}: the action may have been taken in after the swing ({late}); "
                  "the case again, on the program started afresh", flush=True)
    raise Failure(f"{side}: in {TRIES} tries the action was never surely taken in inside the swing, the last time "
                  f"{last}: the machine is too loaded for this test")


def linux_side(case, linux_program, workdir):
    def run(attempt):
        session = Session(linux_program, os.path.join(workdir, str(attempt)))
        os.makedirs(session.workdir)
        try:
            session.start_xvfb()
            session.start_app()
            session.find_window()
            seen = run_case(Pupil(session), case, "Linux")
            if seen is None:
                session.ends_with_status_0("«Закрыть» during the swing")
                print("   the Linux build ended with status 0", flush=True)
            return seen
        finally:
            session.cleanup()
    return made_afresh("Linux", run)


def web_side(s, case):
    def run(attempt):
        if attempt > 1:
            s.open_page()
        return run_case(WebPupil(s), case, "the page")
    seen = made_afresh("the page", run)
    if seen is not None:
        if s.js("return 6 * 7") != 42:
            raise Failure("the page's script does not answer")
        return seen
    s.step = "the page says the program has ended"
    wait_for(lambda: s.state() == "ended", "the page to say that the program has ended")
    if "Программа закрыта" not in s.notice_text():
        raise Failure(f"the page says {s.notice_text()!r} after «Закрыть»")
    print("   the page says: " + " ".join(s.notice_text().split()), flush=True)
    s.step = "«Запустить снова» starts the program again, at the title screen"
    s.js("document.getElementById('restart').click();")
    wait_for(lambda: page_state(s) == "running", "the program to start again")
    pupil = WebPupil(s)
    pupil.expect_equal(screen_shown, "title", "the title screen")
    return None


def main():
    arguments = page_and_linux_arguments(__doc__, CASES)
    if arguments is None:
        return 2
    site, linux_program, name, engine = arguments
    case = CASES[name]
    if not os.path.exists(linux_program):
        skip(f"no Linux build of the program at {linux_program} to compare with (sh tools/test.sh builds it)")
    session_type = session_class(engine)

    def run(session):
        linux_dir = os.path.join(session.workdir, "linux")
        os.makedirs(linux_dir, exist_ok=True)
        linux = linux_side(case, linux_program, linux_dir)
        session.start()
        session.open_page()
        web = web_side(session, case)
        expected = None if case.seen is None else dict(AT_REST, **case.seen, windows=1)
        step(f"Linux: {linux}")
        step(f"the page: {web}")
        if linux != expected:
            raise Failure(f"the Linux build shows {linux}, the program's rules give {expected}")
        if web != linux:
            raise Failure(f"the page shows {web}, the Linux build {linux}")
        session.check_console()

    def report(failure, session, workdir):
        session.save_console()
        report_failure_tail(failure, session, workdir)

    return run_session(lambda workdir: session_type(site, workdir), run, report,
                       f"{name} during the swing, in {engine} as on Linux", f"ammeter-web-nested-{name}-",
                       keep=os.environ.get("AMMETER_E2E_KEEP"))


if __name__ == "__main__":
    sys.exit(main())
