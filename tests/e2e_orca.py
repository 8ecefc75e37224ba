#!/usr/bin/env python3
"""What the screen reader Orca says while a pupil works on the experiment screen.

Starts, on the desktop of harness/accessibility.py (its own Xvfb, session
bus, accessibility bus and registry), speech-dispatcher with its dummy output
module, configured in the test's own home folder, and Orca with its debug
file; then, once Orca has said that it is on, the real ammeter-lab program.
Before the first action the test waits until Orca has told the window's
title: Orca then handles the events of the bus. The pupil's road goes by
mouse clicks, Tab and typing; the test waits for each step's effect in the
accessibility tree. Orca is then stopped with SIGTERM and waited for, so that
its debug file is complete, and the SPEECH OUTPUT lines of the file are read
by their time stamps: each thing the pupil must hear has to be spoken after
the action that caused it and before the next one (the test takes the next
action only once speech-dispatcher has received what it waits for, however
late Orca is on a loaded machine). The whole transcript is printed, action by
action, also when a wait for Orca trips its guard.

    python3 tests/e2e_orca.py build/ammeter-lab

Exits 0 when everything was heard, 1 when something was not, and 77
(skipped) when Orca or speech-dispatcher cannot start here.
"""

import datetime
import fcntl
import html
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from harness import accessibility as a11y
from harness.accessibility import STATE_FOCUSED, STATE_SHOWING, wait_for
from harness.core import WAIT_S, Failure, program_argument, run_session, skip, stop
from harness.pupil import Pupil
from harness.window import BUTTON2, BUTTON6, ED_CEN, SWITCH, key_box, window_title

SPEECHD_CONFIG = """# The test's own speech: every text goes to the dummy module, which plays a
# fixed sound through libao's null driver (see the .libao file beside).
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "libao"
"""

# Orca's own words for roles and states are English in this locale.
LOCALE = "C.UTF-8"
# What Orca says once it has loaded its settings and scripts and reached the
# speech, just before it starts to handle the events of the bus. Until then
# every key event the program hands it over the bus waits for an answer in
# vain (Qt gives up after a tenth of a second and logs a keyEventError).
ORCA_IS_ON = "Screen reader on."
# The guard of each wait for Orca: only against a hang. On a loaded machine
# Orca may be seconds behind the program; the test waits for what it must
# hear, however late it comes.
ORCA_GUARD_S = 4 * WAIT_S


class OrcaSession(a11y.AccessibleSession):
    def check_orca(self):
        for tool, package in (("orca", "orca"), ("speech-dispatcher", "speech-dispatcher")):
            if shutil.which(tool) is None:
                skip(f"{tool} is not installed (package {package})")

    def start_speech(self):
        config_dir = os.path.join(self.home, ".config", "speech-dispatcher")
        os.makedirs(config_dir, exist_ok=True)
        with open(os.path.join(config_dir, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONFIG)
        with open(os.path.join(self.home, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speechd.sock")
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        # At its most detailed level speech-dispatcher logs every text it is
        # given, at once: the test reads that log to know that what an action
        # made Orca say has reached the speech before it takes the next one.
        log_dir = os.path.join(self.workdir, "speechd")
        os.makedirs(log_dir)
        self.speech_log_file = os.path.join(log_dir, "speech-dispatcher.log")
        speechd = self.start_server("speech-dispatcher", [
            "speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config_dir,
            "--communication-method", "unix_socket", "--socket-path", socket,
            "--pid-file", os.path.join(self.workdir, "speechd.pid"), "--log-dir", log_dir, "--log-level", "5"])
        def ready():
            if speechd.poll() is not None:
                log = open(os.path.join(self.workdir, "speech-dispatcher.log"), errors="replace").read()
                skip(f"speech-dispatcher could not start here (status {speechd.returncode}):\n{log[-2000:]}")
            return os.path.exists(socket)
        wait_for(ready, "speech-dispatcher to open its socket")

    def start_orca(self):
        self.debug_file = os.path.join(self.workdir, "orca-debug.out")
        for variable in ("LANGUAGE", "LC_MESSAGES"):
            self.env.pop(variable, None)
        env = dict(self.env, LANG=LOCALE, LC_ALL=LOCALE)
        # Not --replace: that would end every other Orca of this user on the
        # machine, whoever started it. Orca refuses to start beside another,
        # so a run of this test in another checkout (a second CI on the same
        # machine) is waited for; only a desktop's own Orca makes it skip.
        self.wait_for_other_runs()
        self.orca = self.start_server("orca", ["orca", "--disable", "braille", "--debug-file", self.debug_file],
                                      env=env)
        registry = self.atspi.bus.get_object(a11y.REGISTRY, "/org/a11y/atspi/registry", introspect=False)
        def listening():
            if self.orca.poll() is not None:
                log = open(os.path.join(self.workdir, "orca.log"), errors="replace").read()
                skip(f"Orca could not start here (status {self.orca.returncode}): {log.strip()[-2000:]}")
            events = registry.GetRegisteredEvents(dbus_interface=a11y.REGISTRY)
            return any("focus" in str(event).lower() for _, event in events)
        wait_for(listening, "Orca to listen to the accessibility bus", timeout=ORCA_GUARD_S)
        self.hear(ORCA_IS_ON, since=0, after="Orca's start")
        print(f"Orca {self.orca.pid} is on; its debug file is {self.debug_file}", flush=True)

    def wait_for_other_runs(self):
        """Takes this user's lock of the test's Orca, waiting while another
        run of the test holds it. The lock is the open file's and ends with
        this process, whichever way it ends."""
        path = os.path.join(tempfile.gettempdir(), f"ammeter-lab-orca-{os.getuid()}.lock")
        self.orca_lock = open(path, "a")
        try:
            fcntl.flock(self.orca_lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            print(f"another run of this test has its Orca on; waiting for it to end ({path})", flush=True)
            fcntl.flock(self.orca_lock, fcntl.LOCK_EX)

    def speech_log(self):
        """speech-dispatcher's log as written so far; it only grows, so its
        length marks a moment of the run."""
        try:
            return open(self.speech_log_file, errors="replace").read()
        except FileNotFoundError:
            return ""

    def hear(self, phrase, since, after):
        """Waits until speech-dispatcher has been given the phrase, at the
        mark since of its log or later. On a hang, fails showing what it was
        given meanwhile."""
        def heard():
            if self.orca.poll() is not None:
                raise Failure(f"Orca ended with status {self.orca.returncode} before saying {phrase!r}")
            return phrase in speech_texts(self.speech_log()[since:])
        try:
            wait_for(heard, f"{phrase!r} to be spoken", timeout=ORCA_GUARD_S)
        except Failure as failure:
            given = "".join(f"\n    {text!r}" for text in texts_given(self.speech_log()[since:]))
            raise Failure(f"{failure} after {after}; speech-dispatcher was given meanwhile:{given or ' nothing'}") \
                from None

    def stop_orca(self):
        """SIGTERM, then the wait for Orca's own end, after which its debug
        file is complete."""
        self.orca.send_signal(signal.SIGTERM)
        try:
            status = self.orca.wait(ORCA_GUARD_S)
        except subprocess.TimeoutExpired:
            raise Failure("Orca did not end on SIGTERM") from None
        if status != 0:
            raise Failure(f"Orca ended with status {status}: its debug file may have lost its last lines")


def speech_texts(log):
    """The texts of a part of speech-dispatcher's log, without the markup
    that Orca wraps them in."""
    return html.unescape(re.sub(r"<[^>]*>", "", log))


def texts_given(log):
    """Each text that a part of speech-dispatcher's log says it was given
    to speak, without its markup."""
    return [speech_texts(text) for text in re.findall(r"DATA:\|(<speak>.*?</speak>)", log, re.DOTALL)]


# ---------------------------------------------------------------- the debug file

SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)$")
END_OF_TEXT = re.compile(r"^(.*)' ?(\{.*\})?$")


def seconds_of_day(moment):
    return moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6


def spoken(debug_file, started):
    """(seconds since the test's start, text) of every SPEECH OUTPUT line;
    a text that runs over several lines is joined."""
    result = []
    lines = open(debug_file, errors="replace").read().split("\n")
    base = seconds_of_day(started)
    i = 0
    while i < len(lines):
        match = SPEECH.match(lines[i])
        i += 1
        if not match:
            continue
        hours, minutes, seconds, rest = match.groups()
        text = rest
        while not END_OF_TEXT.match(text) and i < len(lines):
            text += "\n" + lines[i]
            i += 1
        end = END_OF_TEXT.match(text)
        at = int(hours) * 3600 + int(minutes) * 60 + float(seconds) - base
        if at < -3600:
            at += 86400  # past midnight
        result.append((at, end.group(1) if end else text))
    return result


# ---------------------------------------------------------------- the road

class Road:
    """The pupil's actions, each with what must be heard after it."""

    def __init__(self, session):
        self.s = session
        self.started = datetime.datetime.now()
        self.actions = []  # (seconds since the start, what, [phrases to hear])

    def act(self, what, hear, do):
        """Takes an action, then waits until the speech has received each
        phrase expected of it (the check itself reads Orca's debug file)."""
        at = (datetime.datetime.now() - self.started).total_seconds()
        print(f"-- [{at:5.1f} s] {what}", flush=True)
        self.actions.append((at, what, hear))
        already = len(self.s.speech_log())
        do()
        self.hear(hear, since=already, after=what)

    def hear(self, phrases, since, after):
        for phrase in phrases:
            self.s.hear(phrase, since, after)

    def click(self, point):
        return lambda: self.s.click(point)

    def walk(self):
        s = self.s
        atspi = s.atspi
        app = wait_for(lambda: atspi.application("ammeter-lab"), "the program on the accessibility bus")
        window = app.find("frame")
        experiment = window.find("panel", "Эксперимент")
        resistance = window.find("label", description="Сопротивление магазина, Ом")
        switch = window.find("push button", "Выключатель")
        needle = window.find("image", "Стрелка амперметра")
        verdict = window.find("label", description="Результат проверки")
        fields = {name: window.find("text", name) for name in
                  ("Цена деления амперметра", "Текущее показание амперметра", "Предел измерения амперметра")}

        # The desktop gives the program's window the focus, and Orca says its
        # title (the test waits for its words, with or without the blanks
        # before them, and only for that: the window may have had the focus
        # already). Once Orca has told it, Orca handles the program's events:
        # only then does the pupil act.
        s.run("xdotool", "windowfocus", "--sync", s.window)
        self.hear([window_title().strip()], since=0, after="the window got the focus")
        self.act("a click on Эксперимент", [], self.click(BUTTON2))
        wait_for(lambda: experiment.has_state(STATE_SHOWING), "the experiment screen")

        self.act("a click on key 4", ["checked", "ключ 4 замкнут", "Сопротивление магазина 5 Ом"],
                 self.click(key_box(4)))
        wait_for(lambda: resistance.name == "5", "5 Ω")

        self.act("a click on the switch", ["Выключатель включен", "Показание 0,40 А"], self.click(SWITCH))
        wait_for(lambda: switch.description == "включен" and needle.description == "Показание 0,40 А",
                 "the needle at 0.40 A")

        self.act("a click in the first answer field, then typing", [], self.click(ED_CEN))
        wait_for(lambda: fields["Цена деления амперметра"].has_state(STATE_FOCUSED), "the first field's focus")
        s.run("xdotool", "type", "--delay", "60", "0.05")
        wait_for(lambda: fields["Цена деления амперметра"].text == "0,05", "the division value typed")

        # Orca tells a focused field by its name and role. Its name alone is
        # not enough to wait for: Orca reads the answer frame's labels, names
        # of all three fields among them, when the first field takes the
        # focus, and on a loaded machine that reading may reach the speech
        # only after the Tab.
        for name, typed in (("Текущее показание амперметра", "0,4"), ("Предел измерения амперметра", "2")):
            self.act(f"Tab to {name!r}, then typing", [f"{name} text"], lambda: s.key("Tab"))
            wait_for(lambda: fields[name].has_state(STATE_FOCUSED), f"the focus in {name!r}")
            s.run("xdotool", "type", "--delay", "60", typed)
            wait_for(lambda: fields[name].text == typed, f"{typed!r} typed")

        self.act("a click on Проверить", ["Правильно"], self.click(BUTTON6))
        wait_for(lambda: verdict.name == "Правильно", "the verdict")

        self.act("a click on key 2 with the power on",
                 ["checked", "Выключатель выключен", "Показание 0,00 А", "ключ 2 замкнут", "Сопротивление магазина 3 Ом"],
                 self.click(key_box(2)))
        wait_for(lambda: resistance.name == "3" and needle.description == "Показание 0,00 А", "3 Ω, power off")

        self.act("a click on key 3", ["checked", "ключ 3 замкнут", "Сопротивление магазина 1 Ом"],
                 self.click(key_box(3)))
        wait_for(lambda: resistance.name == "1", "1 Ω")

        pupil = Pupil(s)
        self.act("a click on key 1, the fourth", ["Один из ключей должен быть разомкнут!"],
                 self.click(key_box(1)))
        box = pupil.modal_box()
        closing = len(s.speech_log())
        self.act("Return closes the message box", ["ключ 1 разомкнут"], lambda: pupil.close_box(box))
        # As a window manager would, the desktop gives the focus back to the
        # program's window: Orca needs an active window to shut down cleanly.
        s.run("xdotool", "windowfocus", "--sync", s.window)
        self.hear([window_title().strip()], since=closing, after="the window got the focus back")

    def print_transcript(self, speech):
        """What Orca said, by the action it followed."""
        bounds = [at for at, _, _ in self.actions] + [float("inf")]
        print("Orca's start, the program's start and its window's focus:", flush=True)
        for text in (text for t, text in speech if t < bounds[0]):
            print(f"    {text!r}", flush=True)
        for n, (at, what, _) in enumerate(self.actions):
            heard = [text for t, text in speech if bounds[n] <= t < bounds[n + 1]]
            print(f"{what}:", flush=True)
            for text in heard:
                print(f"    {text!r}", flush=True)

    def print_transcript_so_far(self):
        """After a failure on the road: ends Orca, so that its debug file is
        complete, and prints what it said up to then. Orca handles its
        SIGTERM at the next event of the bus: the program's end gives it one."""
        orca = self.s.orca
        if orca.poll() is None:
            orca.send_signal(signal.SIGTERM)
            stop(self.s.app)
            try:
                orca.wait(ORCA_GUARD_S)
            except subprocess.TimeoutExpired:
                print("Orca did not end on SIGTERM: its debug file may lack its last lines", flush=True)
        if os.path.exists(self.s.debug_file):
            self.print_transcript(spoken(self.s.debug_file, self.started))

    def check(self, speech):
        """Prints the transcript by action; fails on what was not heard."""
        self.print_transcript(speech)
        bounds = [at for at, _, _ in self.actions] + [float("inf")]
        missing = []
        for n, (at, what, phrases) in enumerate(self.actions):
            heard = [text for t, text in speech if bounds[n] <= t < bounds[n + 1]]
            for phrase in phrases:
                if not any(phrase in text for text in heard):
                    missing.append(f"{phrase!r} after {what}")
        readings = sorted({m for _, text in speech for m in re.findall(r"Показание -?\d+,\d\d А", text)})
        if readings != ["Показание 0,00 А", "Показание 0,40 А"]:
            missing.append(f"only the readings at rest, not {readings}")
        if missing:
            raise Failure("not heard: " + "; ".join(missing))


def main():
    binary = program_argument(__doc__)

    def run(session):
        session.check_orca()
        session.start_accessible_xvfb()
        session.start_speech()
        session.start_orca()
        session.start_app()
        session.find_window()
        road = Road(session)
        try:
            road.walk()
        except Failure:
            road.print_transcript_so_far()
            raise
        session.stop_orca()
        road.check(spoken(session.debug_file, road.started))

    return run_session(lambda workdir: OrcaSession(binary, workdir), run,
                       lambda failure, _, workdir: a11y.report_failure(failure, workdir),
                       "Orca told the experiment screen", "ammeter-orca-")


if __name__ == "__main__":
    sys.exit(main())
