#!/usr/bin/env python3
"""Runs one Qt Test program of the Windows build under Wine.

    python3 tests/wine_run_test.py [--library-dir DIR]... [--plugin-dir DIR] TEST.exe [ARGS...]

Starts an Xvfb of its own (Wine needs an X display even for a program on
Qt's offscreen platform), makes a Wine prefix of its own in a temporary
folder, runs the program there with the given libraries' folders on Wine's
search path, prints what Qt Test wrote, and ends every process it started.
The program's log goes to a file of Qt Test's own (`-o FILE,txt`): the
standard output of a Windows program under Wine does not always reach a
pipe. Exits with the test's status, or 77 (skipped) where Wine or Xvfb is
missing.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from harness.core import tail
from harness.wine import FONT_FOLDER, WinePrefix, skip_without_wine, windows_path
from harness.xsession import Session

# A test under Wine takes some ten times as long as on Linux, and far longer
# on a loaded machine, so it is given no limit of its own: it is stopped only
# once its log has not grown for this long, which no step of any test comes
# near (Qt Test writes a line for every test function and data row). Its
# progress, not the clock, tells a slow test from a hung one.
STALL_S = 600


def wait_while_it_progresses(program, log):
    """The program's exit status, or None once its log has stood still for
    STALL_S seconds (the program is then killed)."""
    size, last_growth = -1, time.monotonic()
    while True:
        try:
            return program.wait(timeout=1)
        except subprocess.TimeoutExpired:
            pass
        now_size = os.path.getsize(log) if os.path.exists(log) else 0
        if now_size != size:
            size, last_growth = now_size, time.monotonic()
        elif time.monotonic() - last_growth > STALL_S:
            program.kill()
            program.wait()
            return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--library-dir", action="append", default=[])
    parser.add_argument("--plugin-dir")
    parser.add_argument("program")
    parser.add_argument("args", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    skip_without_wine()

    workdir = tempfile.mkdtemp(prefix="ammeter-wine-test-")
    session = Session(options.program, workdir)
    prefix = None
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        session.start_xvfb()
        env = dict(session.env)
        # The platform CTest asks for (the X server is only there for Wine).
        env["QT_QPA_PLATFORM"] = os.environ.get("QT_QPA_PLATFORM", "offscreen")
        # Qt's offscreen platform on Windows reads its fonts from a folder:
        # Liberation Sans, as in the Linux tests.
        env["QT_QPA_FONTDIR"] = windows_path(FONT_FOLDER)
        env["WINEPATH"] = ";".join(windows_path(d) for d in options.library_dir)
        if options.plugin_dir:
            env["QT_PLUGIN_PATH"] = windows_path(options.plugin_dir)
        prefix = WinePrefix(workdir, env).create()
        log = os.path.join(workdir, "test.log")
        command = ["wine", os.path.abspath(options.program), *options.args, "-o", windows_path(log) + ",txt"]
        program = subprocess.Popen(command, env=prefix.env, stdin=subprocess.DEVNULL,
                                   stdout=prefix.log, stderr=subprocess.STDOUT,
                                   cwd=os.path.dirname(os.path.abspath(options.program)))
        status = wait_while_it_progresses(program, log)
        if os.path.exists(log):
            sys.stdout.write(open(log, encoding="utf-8", errors="replace").read())
        if status is None:
            print(f"FAIL: {os.path.basename(options.program)} wrote nothing for {STALL_S} s: stopped as hung",
                  flush=True)
            prefix.log.flush()
            sys.stdout.write(tail(os.path.join(workdir, "wine.log"), 40))
            return 1
        if status != 0:
            print(f"{os.path.basename(options.program)} ended with status {status}; Wine's output:", flush=True)
            prefix.log.flush()
            sys.stdout.write(tail(os.path.join(workdir, "wine.log"), 40))
        return status
    finally:
        if prefix is not None:
            prefix.end()
        session.cleanup()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
