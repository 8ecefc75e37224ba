"""Wine 10 of a Debian 13 root, and the screen-reader tests' UI Automation
client run under it.

Debian 12's Wine 8 has no UI Automation client (CLSID_CUIAutomation is not
registered); Debian 13's Wine 10 has one. It runs inside the Debian 13 root
that tools/web/root.sh makes (the web build's, which holds Wine 10 and
MinGW-w64 12 too), through that script's --run. The root sees this checkout
at its own path, so a work folder and a Wine prefix made in the build folder
are the same files inside the root and out; the X server's socket is reached
by its abstract name, which the root's own mount namespace does not hide.

`wine10_path(root, workdir)` makes small stand-ins for wine, wineboot and
wineserver that run Wine 10 inside the root, and returns the PATH to put
them first on: harness.wine's prefixes and programs then run under Wine 10
unchanged. `UiaClient` runs the client (tests/windows_screen_reader/
uia_client.cpp) beside the program and speaks its line protocol.

Only the Python standard library is used.
"""

import json
import os
import select
import subprocess
import time

from .core import WAIT_S, Failure, die_with_parent, skip, wait_for

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ROOT_SCRIPT = os.path.join(SOURCE_DIR, "tools", "web", "root.sh")
WINE_TOOLS = ("wine", "wineboot", "wineserver")
# What Wine's tools need from the environment; the root's --run starts with an
# empty one.
PASSED_VARIABLES = ("DISPLAY", "WINEPREFIX", "WINEARCH", "WINEDEBUG", "WINEDLLOVERRIDES")
# The guard of one answer of the client: a walk of the tree asks the program
# once an element, and on a loaded machine each answer may come late.
ANSWER_S = 5 * WAIT_S


def skip_without_root(root):
    """Skips, saying why, where no Debian 13 root with Wine 10 was given."""
    if not root:
        skip("no Debian 13 root with Wine 10 was given: set AMMETER_WINE10_ROOT to the root "
             "tools/web/root.sh makes (.ci/checks/65-windows-screen-reader.sh does)")
    if not os.path.exists(os.path.join(root, "usr", "bin", "wine")):
        skip(f"the root {root} has no Wine (sh tools/web/root.sh installs it)")


def in_root(root, *args):
    """The command line that runs args inside the root, in the current folder."""
    return ["env", f"AMMETER_WEB_ROOT={root}", "sh", ROOT_SCRIPT, "--run", *args]


def wine10_path(root, workdir):
    """Writes the stand-ins for Wine's tools into workdir and returns a PATH
    with them first."""
    folder = os.path.join(workdir, "wine10-bin")
    os.makedirs(folder, exist_ok=True)
    passed = " ".join(f'${{{name}:+{name}="${name}"}}' for name in PASSED_VARIABLES)
    for tool in WINE_TOOLS:
        path = os.path.join(folder, tool)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n# Wine 10 of the Debian 13 root, in place of this machine's Wine.\n"
                    f"AMMETER_WEB_ROOT='{root}' exec sh '{ROOT_SCRIPT}' --run env {passed} {tool} \"$@\"\n")
        os.chmod(path, 0o755)
    return folder + os.pathsep + os.environ.get("PATH", "")


class UiaClient:
    """The UI Automation client, running under Wine 10 in the program's
    prefix, reading the window titled title: started before the program, it
    follows the focus from the program's start, as a screen reader does;
    start_program() starts the program once the client listens."""

    def __init__(self, client, title, env, workdir, start_program):
        self.proc = subprocess.Popen(["wine", client, title], env=env, cwd=workdir, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=open(os.path.join(workdir, "client.log"), "a"),
                                     preexec_fn=die_with_parent)
        self.buffer = b""
        listening = self.read("the UI Automation client to listen for the focus")
        start_program()
        ready = self.read("the UI Automation client to find the window")
        if not listening.get("listening") or not ready.get("ready"):
            raise Failure(f"the UI Automation client: {listening} {ready}")
        # The events Wine's UiaAddEvent refused to listen for.
        self.not_heard = {refused["event"]: refused["error"]
                          for refused in listening["not_heard"] + ready["not_heard"]}
        self.heard = []  # every event heard so far, in order

    def read(self, what, timeout=ANSWER_S):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            if self.proc.poll() is not None:
                raise Failure(f"the UI Automation client ended with status {self.proc.returncode} "
                              f"while waiting for {what}")
            if time.monotonic() > deadline:
                raise Failure(f"timed out waiting for {what}")
            ready, _, _ = select.select([self.proc.stdout], [], [], 0.2)
            if ready:
                self.buffer += os.read(self.proc.stdout.fileno(), 65536)
        line, self.buffer = self.buffer.split(b"\n", 1)
        try:
            return json.loads(line.decode("utf-8"))
        except ValueError:
            raise Failure(f"the UI Automation client said {line[:200]!r} while waiting for {what}") from None

    def ask(self, command):
        self.proc.stdin.write(command.encode("utf-8") + b"\n")
        self.proc.stdin.flush()
        answer = self.read(f"the answer to {command!r}")
        if "error" in answer:
            raise Failure(f"the UI Automation client, asked {command!r}: {answer['error']}")
        return answer

    def tree(self):
        return self.ask("tree")["tree"]

    def focus(self):
        return self.ask("focus")["focus"]

    def keys(self, *names):
        self.ask("keys " + " ".join(names))

    def events(self):
        """The events heard since the last call; all of them are kept in heard."""
        new = self.ask("events")["events"]
        self.heard += new
        return new

    def find(self, name):
        """The element whose automation id ends with the object name, or None."""
        return self.ask(f"get {name}")["element"]

    def element(self, name):
        """The element whose automation id ends with the object name, waited
        for: on a loaded machine Wine's walk now and then misses an element
        whose answer comes late."""
        return wait_for(lambda: self.find(name), f"{name} in the tree")

    def others(self):
        """The program's other top-level windows (a message box), each as the
        list of its elements."""
        return self.ask("others")["others"]

    def focused(self):
        """The object name of the element of the window with the keyboard
        focus, as the element itself says, or None."""
        focused = self.ask("focused")["focused"]
        return focused.split(".")[-1] if focused else None

    def wait_for_element(self, automation_id, holds, what):
        """Polls until the element is there and holds(element)."""
        def probe():
            element = self.find(automation_id)
            return element if element is not None and holds(element) else None
        return wait_for(probe, what)

    def end(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write(b"quit\n")
                self.proc.stdin.close()
                self.proc.wait(30)
            except (OSError, subprocess.TimeoutExpired):
                self.proc.kill()
                self.proc.wait()
