#!/usr/bin/env python3
"""A random pupil on the page: a few hundred clicks and keys, many of them
in the middle of the needle's swing, checked against the test's own model of
the bench.

    python3 tests/web_random_test.py SITE [ENGINE]

SITE is served as in tests/web_test.py and loaded in ENGINE (chromium, the
default, or firefox). The pupil clicks the strip's screen buttons, the key
boxes (now and then with the right button), the switch, the task buttons and
the answer fields, types into the fields, and closes the message box with
Enter; now and then it clicks beside the box first, which must change
nothing, and then closes the box with a click on its «OK» (after a click on a
window the box blocks, the web platform leaves the keyboard with the page).
After an action that swings the needle, it often makes its next actions as
soon as a glance shows the needle on its way. The model follows the program's rules for what
each action does to the keys, the power and the task, and so knows where the
needle must come to rest; whenever the needle rests on the experiment screen
the glance must agree with it, and now and then, and at the end, a
screenshot must show the model's plugs, key marks, switch and needle. At the
end the page still answers and its console has no error.

The model can tell where the needle comes to rest whatever the moment of an
action inside a swing, but for one action: the switch turned on during a
swing back (the swing back goes on to zero, the switch stays on). That one is
made only early in a long swing back, where the moment cannot be missed.

The walk is drawn from a seed, printed at the start; AMMETER_WALK_SEED sets
it, to replay a failed walk (the same actions; their moments within the
swings follow the glances), and AMMETER_WALK_STEPS the number of actions
(default 250). Exits 0 when every check passed, 1 on the first failure, 77
(skipped) where the browser is missing.
"""

import os
import random
import sys
import time

from harness.bench_view import (FULL_SCALE, at_a_glance, bench_seen, box_button, glance, standing, still_to_go, taken_in,
                                watch)
from harness.browser import ENGINES, session_class
from harness.core import STARTED, Failure, report_failure_tail, run_session, step, wait_for
from harness.pixels import screen_shown
from harness.window import (BUTTON1, BUTTON2, BUTTON4, ED_CEN, ED_POK, ED_PRED, KEY_BOX_TOPS, SWITCH, TASK_BUTTONS,
                            key_box)

COILS = {1: 1, 2: 2, 3: 2, 4: 5}  # the box's coil of each key, in ohms; a plugged key shorts it out
SCREENS = {"title": BUTTON4, "procedure": BUTTON1, "experiment": BUTTON2}
FIELDS = (ED_CEN, ED_POK, ED_PRED)
TYPED = "0123456789,."
# Each action's share of the walk, where no message box is open.
WEIGHTS = {"screen": 10, "switch": 24, "key": 24, "right-key": 4, "task": 10, "type": 12}
# How often an action that swings the needle is followed by one during the
# swing, and how often a message box gets a click beside it before it is
# closed.
NESTED = 0.8
BESIDE_THE_BOX = 0.25
# How often, after that, one more action that changes nothing of the bench
# follows inside the swing.
ASIDE = 0.7
# How often a key action goes to an open key, and how often the pupil, away
# from the bench, goes back to it.
PLUGGING = 0.7
BACK_TO_THE_BENCH = 0.5
# A full screenshot check every so many actions, where the bench is at rest.
CHECK_EVERY = 40
REST_SPAN = 0.3  # seconds the needle must stand for a glance to call it at rest


def points(centre, step=14):
    """Two points of a control, far enough apart that a click at one of them
    after a click at the other is never a double click."""
    return (centre, (centre[0] + step, centre[1]))


TARGETS = {
    "switch": (SWITCH, (SWITCH[0] - 20, SWITCH[1] - 14)),
    **{f"key {k}": points(key_box(k)) for k in KEY_BOX_TOPS},
    **{f"task {t}": points(TASK_BUTTONS[t], 20) for t in TASK_BUTTONS},
    **{name: points(button, 20) for name, button in SCREENS.items()},
    **{f"field {i}": points(field) for i, field in enumerate(FIELDS)},
}


class Model:
    """The bench as the program's rules make it, action by action."""

    def __init__(self):
        self.screen = "title"
        self.task = 1
        self.keys = {k: False for k in COILS}
        self.power = False
        self.box = None           # the key whose plug the open message box refuses
        # The switch turned on during a swing back: the needle rests at zero
        # (None: perhaps, the switch having come near the swing's end).
        self.at_zero_on = False
        self.moving = False       # a swing may still be going on

    def ohms(self):
        return 10 - sum(COILS[k] for k, plugged in self.keys.items() if plugged)

    def deflection(self):
        return round(FULL_SCALE / self.ohms())  # halves to even, as the program rounds

    def needle(self):
        return self.deflection() if self.power and not self.at_zero_on else 0

    def needles(self):
        """Where the needle may come to rest."""
        return {0, self.deflection()} if self.power and self.at_zero_on is None else {self.needle()}

    def switch(self):
        return "on" if self.power else "off"

    def on_bench(self):
        return self.screen == "experiment" and self.box is None

    def power_off(self):
        """The switch turned off where it was on: a swing back."""
        if self.power:
            self.power = False
            return "back"
        return None

    # Each action returns the swing it starts, "box" when it opens the
    # message box, or None.

    def click_switch(self):
        if not self.on_bench():
            return None
        self.at_zero_on = False
        self.power = not self.power
        return "up" if self.power else "back"

    def release_key(self, key, left):
        if not self.on_bench():
            return None
        self.at_zero_on = False
        if left:
            if not self.keys[key] and all(self.keys[k] for k in self.keys if k != key):
                self.box = key
                return "box"
            self.keys[key] = not self.keys[key]
        return self.power_off()

    def close_box(self):
        self.box = None
        return self.power_off()

    def choose_task(self, task):
        if self.on_bench() and task != self.task:
            self.at_zero_on = False
            self.task = task
            self.power = False
        return None

    def show(self, screen):
        if self.box is None:
            self.screen = screen
        return None

    def seen_at_rest(self):
        """What bench_seen must read."""
        plugged = tuple(k for k in self.keys if self.keys[k])
        return {"screen": "experiment", "task": self.task, "switch": self.switch(), "marks": plugged,
                "needle": self.needle(), "plugs": plugged}


class Walk:
    def __init__(self, session, seed, steps):
        self.s = session
        self.rng = random.Random(seed)
        self.steps = steps
        self.model = Model()
        self.last_point = None
        self.done = 0
        self.during = 0
        self.box_lost_the_keys = False

    # -- the pupil's hands

    def click(self, target, button=1):
        first, second = TARGETS[target]
        point = second if self.last_point == first else first
        self.last_point = point
        self.s.click(point, button)

    def draw(self):
        """The next action, as a name and its argument, for the model as it
        stands."""
        m = self.model
        if m.box is not None:
            if self.rng.random() < BESIDE_THE_BOX:
                return "beside", self.rng.choice(sorted(TARGETS))
            return "enter", None
        names = sorted(WEIGHTS)
        kind = self.rng.choices(names, [WEIGHTS[n] for n in names])[0]
        if kind == "screen" or m.screen != "experiment" and self.rng.random() < BACK_TO_THE_BENCH:
            return "screen", "experiment" if kind != "screen" else self.rng.choice(sorted(SCREENS))
        if kind in ("key", "right-key"):
            # Mostly plugging: a low resistance gives the long swings, and
            # the fourth plug the message box.
            open_keys = [k for k in sorted(KEY_BOX_TOPS) if not m.keys[k]]
            if open_keys and self.rng.random() < PLUGGING:
                return kind, self.rng.choice(open_keys)
            return kind, self.rng.choice(sorted(KEY_BOX_TOPS))
        if kind == "task":
            return kind, self.rng.choice(sorted(TASK_BUTTONS))
        if kind == "type":
            return kind, self.typing()
        return kind, None

    def typing(self):
        """A field, how many characters to erase there, and a text to type."""
        text = "".join(self.rng.choice(TYPED) for _ in range(self.rng.randint(0, 4)))
        return self.rng.randrange(len(FIELDS)), self.rng.randint(0, 3), text

    def make(self, action, during=False):
        """Makes the action and tells the model; returns what the model says
        it starts."""
        kind, arg = action
        m = self.model
        self.done += 1
        self.during += during
        print(f"   [{time.monotonic() - STARTED:5.1f} s] {self.done:3} {kind} {'' if arg is None else arg}"
              f"{' (during a swing)' if during else ''}", flush=True)
        self.s.step = f"action {self.done}: {kind} {'' if arg is None else arg}"
        if kind == "screen":
            self.click(arg)
            return m.show(arg)
        if kind == "switch":
            self.click("switch")
            return m.click_switch()
        if kind in ("key", "right-key"):
            self.click(f"key {arg}", 1 if kind == "key" else 3)
            started = m.release_key(arg, kind == "key")
            if started == "box":
                wait_for(lambda: len(self.s.windows()) == 2, "the message box to open")
            return started
        if kind == "task":
            self.click(f"task {arg}")
            return m.choose_task(arg)
        if kind == "type":
            field, erase, text = arg
            self.click(f"field {field}")
            if m.on_bench():
                if erase:
                    self.s.key(*["BackSpace"] * erase)
                if text:
                    self.s.type_text(text)
            return None
        if kind == "beside":
            self.click(arg)  # the box is modal: nothing may change
            self.box_lost_the_keys = True
            if len(self.s.windows()) != 2:
                raise Failure(f"a click on the window beside the message box ({arg}) closed the box")
            return None
        if kind == "enter":
            if self.box_lost_the_keys:
                # The web platform gives the keyboard to the page once the
                # pointer has gone down on a window the box blocks, and not
                # back to the box: the pupil clicks «OK».
                self.last_point = None
                self.s.click(box_button(self.s))
            else:
                self.s.key("Return")
            self.box_lost_the_keys = False
            wait_for(lambda: len(self.s.windows()) == 1, "the message box to close")
            return m.close_box()
        raise AssertionError(kind)

    # -- the needle

    def at_rest(self, readings):
        """The last glances show the needle standing where the model says
        the swing ends."""
        m = self.model
        _, task, deflection, switch = readings[-1]
        return (task, switch) == (m.task, m.switch()) and deflection in m.needles() and standing(readings, REST_SPAN)

    def on_its_way(self, swing, span, nested):
        """Glances until the needle is seen on its way in the swing (returns
        the glance that saw it) or at the swing's end (None). A switch turned
        on during a swing back is made only while the swing has at least a
        hundred pixels to go."""
        lowest = 100 if nested == ("switch", None) and swing == "back" else 1
        switch = "on" if swing == "up" else "off"

        def on_its_way(readings):
            _, task, deflection, shown = readings[-1]
            return task == self.model.task and shown == switch and deflection is not None and \
                lowest <= deflection < span
        readings = watch(self.s, lambda r: on_its_way(r) or self.at_rest(r), "the needle to swing")
        return on_its_way(readings) and readings[-1]

    def comes_to_rest(self):
        """Waits until the needle rests where the model says."""
        m = self.model
        try:
            readings = watch(self.s, self.at_rest, "the needle to rest")
        except Failure as failure:
            raise Failure(f"after action {self.done}, the model says the bench rests as task {m.task}, needle "
                          f"{' or '.join(map(str, sorted(m.needles())))} px, switch {m.switch()} "
                          f"(task, deflection, switch): {failure}") from None
        if m.at_zero_on is None:
            m.at_zero_on = readings[-1][2] == 0
            print(f"   (the switch came {'inside' if m.at_zero_on else 'after'} the swing back)", flush=True)
        m.moving = False

    def check_screen(self):
        seen = bench_seen(self.s.shot())
        expected = self.model.seen_at_rest()
        if seen != expected:
            path = self.s.keep_last_shot("walk")
            raise Failure(f"after action {self.done} the screen shows {seen}, the model says {expected} "
                          f"(screenshot {path})")

    # -- the walk

    def inside_the_swing(self, swing, span):
        """Actions inside a swing that began at rest: one that may change
        the bench, so that the model knows where the swing ends, then a few
        that change nothing of it, while the needle still moves."""
        m = self.model
        nested = self.draw()
        if swing == "up":
            span = m.deflection()
        seen = self.on_its_way(swing, span, nested)
        m.moving = bool(seen)
        if self.make(nested, bool(seen)) in ("up", "back"):
            m.moving = True
        if seen and nested == ("switch", None) and swing == "back":
            # Where the needle comes to rest tells whether the switch came
            # inside the swing; the model knows it if the page took it in
            # sooner after the glance than the swing could have ended.
            glanced, _, deflection, _ = seen
            taken_in(self.s)
            m.at_zero_on = True if time.monotonic() - glanced < still_to_go("back", deflection, span) else None
        while m.on_bench() and self.rng.random() < ASIDE:
            if self.rng.random() < 0.75:
                action = ("type", self.typing())
            else:
                action = ("screen", self.rng.choice(sorted(SCREENS)))
            self.make(action, m.moving and self.still_moving())

    def still_moving(self):
        """A glance shows the needle, or the switch, not yet where the model
        says they come to rest."""
        m = self.model
        return at_a_glance(glance(self.s)) != (m.task, m.needle(), m.switch())

    def run(self):
        m = self.model
        check = CHECK_EVERY
        while self.done < self.steps:
            span, from_rest = m.deflection(), not m.moving
            started = self.make(self.draw())
            if started in ("up", "back"):
                m.moving = True
                if from_rest and m.on_bench() and self.rng.random() < NESTED:
                    self.inside_the_swing(started, span)
            if m.moving and m.on_bench():
                self.comes_to_rest()
            if self.done >= check and m.on_bench() and not m.moving:
                self.check_screen()
                check = self.done + CHECK_EVERY
        step("the end of the walk: the message box closed, the experiment screen, the bench at rest")
        if m.box is not None:
            self.make(("enter", None))
        if m.screen != "experiment":
            self.make(("screen", "experiment"))
        wait_for(lambda: screen_shown(self.s.shot()) == "experiment", "the experiment screen")
        self.comes_to_rest()
        self.check_screen()
        print(f"   {self.done} actions, {self.during} of them during a swing", flush=True)
        if self.during * 8 < self.done:
            raise Failure(f"only {self.during} of {self.done} actions came during a swing")


def main():
    if len(sys.argv) not in (2, 3) or sys.argv[2:] and sys.argv[2] not in ENGINES:
        print(__doc__)
        return 2
    site = os.path.abspath(sys.argv[1])
    engine = sys.argv[2] if len(sys.argv) == 3 else ENGINES[0]
    seed = int(os.environ.get("AMMETER_WALK_SEED") or random.SystemRandom().randrange(10 ** 9))
    steps = int(os.environ.get("AMMETER_WALK_STEPS") or 250)
    print(f"the walk's seed: {seed} (AMMETER_WALK_SEED={seed} replays it), {steps} actions", flush=True)
    session_type = session_class(engine)

    def run(session):
        session.start()
        session.open_page()
        Walk(session, seed, steps).run()
        session.step = "the page still answers"
        if session.js("return 6 * 7") != 42:
            raise Failure("the page's script does not answer")
        session.assert_running()
        session.check_console()

    def report(failure, session, workdir):
        print(f"the walk's seed: {seed}", flush=True)
        session.save_console()
        report_failure_tail(failure, session, workdir)

    return run_session(lambda workdir: session_type(site, workdir), run, report,
                       f"{steps} random actions in {engine} (seed {seed})", "ammeter-web-walk-",
                       keep=os.environ.get("AMMETER_E2E_KEEP"))


if __name__ == "__main__":
    sys.exit(main())
