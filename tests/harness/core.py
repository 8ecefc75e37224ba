"""What every whole-program test shares: how it fails and skips, how it waits,
how it starts and ends processes, and how a run is reported.

A test waits for what it needs: it polls for a condition, and the limit of
each wait only guards against a hang (the machine may be loaded, and the
program may run under a sanitizer). When a limit trips, the run ends as a
failure and the logs of the run are shown.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SKIP = 77  # the exit status CTest counts as skipped (SKIP_RETURN_CODE)
WAIT_S = 60  # the guard of one wait
STARTED = time.monotonic()


class Failure(Exception):
    """A check that did not hold, or a wait whose guard tripped."""


def skip(why):
    print(f"SKIP: {why}", flush=True)
    sys.exit(SKIP)


def need(*tools, packages="tools/packages-test.txt"):
    """Skips, naming the tool and the package list that installs it, when
    one is not installed here."""
    for tool in tools:
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed (see {packages})")


def step(text):
    """Prints the step the test takes now, with the seconds since its start."""
    print(f"-- [{time.monotonic() - STARTED:5.1f} s] {text}", flush=True)


def wait_for(probe, what, timeout=WAIT_S):
    """Polls until probe() returns something true and returns it; the
    timeout only guards against a hang."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.15)


def run_tool(args, env, timeout=WAIT_S):
    """Runs a command-line tool to its end and returns its result; a tool
    that hangs is a Failure, named."""
    try:
        return subprocess.run(args, env=env, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure(f"{' '.join(args)} did not end within {timeout} s") from None


# ---------------------------------------------------------------- processes

def die_with_parent():
    """Children get SIGTERM when this script dies, even by SIGKILL."""
    try:
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def stop(proc):
    """Ends a process this script started, if it still runs."""
    if proc is not None and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def read_line(fd, what, server=None, timeout=WAIT_S):
    """One line that a server writes on a pipe (closed here afterwards), or
    None when the server ends or closes the pipe before; the timeout only
    guards against a server that hangs."""
    data = b""
    deadline = time.monotonic() + timeout
    os.set_blocking(fd, False)
    try:
        while not data.endswith(b"\n"):
            if server is not None and server.poll() is not None:
                return None
            if time.monotonic() > deadline:
                raise Failure(f"timed out waiting for {what}")
            try:
                chunk = os.read(fd, 256)
            except BlockingIOError:
                time.sleep(0.05)
                continue
            if not chunk:
                return None
            data += chunk
    finally:
        os.close(fd)
    return data.decode().strip()


def tail(path, lines=20):
    try:
        return "".join(open(path, errors="replace").readlines()[-lines:])
    except OSError:
        return "(no log)"


# ---------------------------------------------------------------- a run

def program_argument(usage):
    """The program named as the only argument, as an absolute path; without
    it the usage is printed and the test ends with status 2."""
    if len(sys.argv) != 2:
        print(usage)
        sys.exit(2)
    return os.path.abspath(sys.argv[1])


def run_checks(checks, errors=(Failure,)):
    """Runs a test that reads files and starts no session: checks() returns
    the line it prints when every check held, and the test then ends with 0;
    one of errors is printed after FAIL: and ends it with 1."""
    try:
        passed = checks()
    except errors as error:
        print(f"FAIL: {error}", flush=True)
        return 1
    print(passed, flush=True)
    return 0


def run_session(make_session, run, report, passed, prefix, keep=None):
    """Runs one whole-program test: makes its work folder (the kept one if
    given) and its session, runs it, and always cleans the session up. On a
    Failure, or any other error, report(failure, session, workdir) tells what
    went wrong and where the files are kept. Returns the exit status: 0 after
    printing PASS, 1 on a failure; a folder made here is removed after a
    pass."""
    workdir = keep or tempfile.mkdtemp(prefix=prefix)
    os.makedirs(workdir, exist_ok=True)
    session = make_session(workdir)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        run(session)
    except Failure as failure:
        report(failure, session, workdir)
        return 1
    except Exception as error:  # noqa: BLE001  (a tool that broke: its traceback, then the logs)
        traceback.print_exc()
        report(error, session, workdir)
        return 1
    finally:
        session.cleanup()
    print(f"PASS: {passed}", flush=True)
    if not keep:
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


def report_failure(failure, session, workdir, lines=None):
    """The failed step, the program's output (its last lines, if given) and
    where the files are kept."""
    print(f"FAIL while {session.step}: {failure}", flush=True)
    log = os.path.join(workdir, "app.log")
    if lines is not None:
        print("program output:\n" + tail(log, lines), flush=True)
    elif os.path.exists(log):
        print("program output:\n" + open(log, errors="replace").read(), flush=True)
    print(f"files kept in {workdir}", flush=True)


def report_failure_tail(failure, session, workdir):
    """report_failure with the last 40 lines of the program's output."""
    report_failure(failure, session, workdir, lines=40)
