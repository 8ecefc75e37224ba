"""A desktop with an accessibility bus for the whole-program tests.

AccessibleSession is the session of harness.xsession (its own Xvfb, the
program started there) with what an assistive tool needs beside it, all
started and stopped by the test itself: a private D-Bus session bus, the
accessibility bus of at-spi-bus-launcher and its registry at-spi2-registryd.
Every server runs in a process group of its own, and cleanup() ends each group
by its id, so nothing that a server started is left running.

Atspi is a small AT-SPI client over python3-dbus: it finds the program's
controls by role and accessible name, reads their names, descriptions, states
and texts, carries out their actions and gives them the focus, the way a
screen reader does; Announcements records the notifications the program
shows (its announcements) as they reach the bus.

A tool that is missing makes the caller skip (exit code 77) with a message
naming the package that brings it.
"""

import os
import shutil
import signal
import subprocess
import sys

from . import core
from .core import WAIT_S, Failure, die_with_parent, read_line, skip, stop
from .xsession import Session

try:
    import dbus
    import dbus.mainloop.glib
    from gi.repository import GLib
except ImportError as missing:
    dbus = None
    IMPORT_ERROR = f"{missing} (python3-dbus and python3-gi, for {sys.executable})"
else:
    IMPORT_ERROR = None
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)

ATSPI_ACCESSIBLE = "org.a11y.atspi.Accessible"
ATSPI_ACTION = "org.a11y.atspi.Action"
ATSPI_COMPONENT = "org.a11y.atspi.Component"
ATSPI_TEXT = "org.a11y.atspi.Text"
PROPERTIES = "org.freedesktop.DBus.Properties"
REGISTRY = "org.a11y.atspi.Registry"
ROOT_PATH = "/org/a11y/atspi/accessible/root"

# AT-SPI roles by their names (the names that libatspi gives them; a
# toolkit's own GetRoleName may word them otherwise).
ROLES = {2: "alert", 7: "check box", 16: "dialog", 20: "filler", 23: "frame", 27: "image", 29: "label",
         39: "panel", 43: "push button", 54: "status bar", 61: "text", 73: "paragraph", 75: "application",
         79: "entry", 85: "section", 95: "document web", 101: "notification"}

# AT-SPI states, by their bit in the state set.
STATE_ACTIVE = 1
STATE_CHECKED = 4
STATE_FOCUSED = 12
STATE_SHOWING = 25


# The session bus of the test: it starts no service by itself (a desktop's bus
# would start the accessibility servers on demand, out of the test's reach).
SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def service_program(name, kind):
    """The program that D-Bus starts for a service, from its service file:
    at-spi2-core installs its servers where the distribution keeps programs
    that only other programs start."""
    data_dirs = os.environ.get("XDG_DATA_DIRS", "/usr/local/share:/usr/share").split(":")
    for folder in data_dirs:
        path = os.path.join(folder, "dbus-1", kind, name + ".service")
        if os.path.exists(path):
            for line in open(path):
                if line.startswith("Exec="):
                    program = line[len("Exec="):].split()[0]
                    if os.access(program, os.X_OK):
                        return program
    return None


def pump():
    """Lets D-Bus deliver the signals that have arrived."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(probe, what, timeout=WAIT_S):
    """harness.core's wait, delivering D-Bus signals while it polls."""
    def pumped():
        pump()
        return probe()
    return core.wait_for(pumped, what, timeout)


class AccessibleSession(Session):
    def __init__(self, binary, workdir):
        super().__init__(binary, workdir)
        self.servers = []  # (name, process), in the order they were started
        self.home = os.path.join(workdir, "home")
        self.session_bus = None

    @staticmethod
    def check_tools():
        """Skips, naming the package, when a tool is missing here."""
        if IMPORT_ERROR:
            skip(f"cannot import {IMPORT_ERROR}")
        if shutil.which("dbus-daemon") is None:
            skip("dbus-daemon is not installed (package dbus-daemon)")
        for name, kind in (("org.a11y.Bus", "services"), ("org.a11y.atspi.Registry", "accessibility-services")):
            if service_program(name, kind) is None:
                skip(f"no program for the D-Bus service {name} (package at-spi2-core)")

    def start_server(self, name, args, **popen):
        """Starts a server in a process group of its own; its output goes to
        a log file of the same name."""
        log = open(os.path.join(self.workdir, name + ".log"), "w")
        process = subprocess.Popen(args, env=popen.pop("env", self.env), stdout=popen.pop("stdout", log), stderr=log,
                                   start_new_session=True, preexec_fn=die_with_parent, **popen)
        self.servers.append((name, process))
        return process

    def start_buses(self):
        """The session bus, the accessibility bus and its registry, for
        everything started after them; the home folder is the test's own."""
        os.makedirs(self.home, exist_ok=True)
        self.env["HOME"] = self.home
        for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                         "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER", "NO_AT_BRIDGE"):
            self.env.pop(variable, None)
        self.env["GSETTINGS_BACKEND"] = "memory"  # no dconf: nothing is kept between runs

        config = os.path.join(self.workdir, "session-bus.conf")
        with open(config, "w") as f:
            f.write(SESSION_BUS_CONFIG.format(folder=self.workdir))
        read_fd, write_fd = os.pipe()
        self.start_server("session-bus", ["dbus-daemon", "--config-file=" + config, "--nofork", "--nosyslog",
                                          f"--print-address={write_fd}"], pass_fds=(write_fd,))
        os.close(write_fd)
        address = read_line(read_fd, "the session bus to print its address")
        if address is None:
            raise Failure("the session bus ended before it printed its address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.session_bus = dbus.bus.BusConnection(address)

        self.start_server("at-spi-bus-launcher", [service_program("org.a11y.Bus", "services"),
                                                  "--launch-immediately"])
        wait_for(lambda: self.session_bus.name_has_owner("org.a11y.Bus"), "the accessibility bus launcher")
        bus = self.session_bus.get_object("org.a11y.Bus", "/org/a11y/bus", introspect=False)
        a11y_address = str(wait_for(lambda: call_quietly(bus.GetAddress, dbus_interface="org.a11y.Bus"),
                                    "the accessibility bus to start"))
        # Programs find the accessibility bus through the session bus, as on a
        # desktop; AT_SPI_BUS_ADDRESS stays unset (Qt 6.4 given that variable
        # connects to the bus but never turns its accessibility on).
        # Started here before anything asks for it, so that the accessibility
        # bus never starts one of its own.
        self.start_server("at-spi2-registryd",
                          [service_program("org.a11y.atspi.Registry", "accessibility-services")])
        a11y_bus = dbus.bus.BusConnection(a11y_address)
        wait_for(lambda: a11y_bus.name_has_owner(REGISTRY), "the accessibility registry to start")
        self.atspi = Atspi(a11y_bus)
        print(f"accessibility bus at {a11y_address}", flush=True)

    def enable_accessibility(self):
        """Asks the programs started from now on to expose themselves on the
        accessibility bus, as the desktop does when a screen reader is on."""
        bus = self.session_bus.get_object("org.a11y.Bus", "/org/a11y/bus")
        bus.Set("org.a11y.Status", "IsEnabled", dbus.Boolean(True), dbus_interface=PROPERTIES)

    def start_accessible_xvfb(self):
        """A virtual X server with a desktop's buses, accessibility switched on;
        skips the test when the tools for it are missing."""
        self.check_tools()
        self.start_xvfb()
        self.start_buses()
        self.enable_accessibility()

    def stop_server(self, name, process, sig=signal.SIGTERM):
        if process.poll() is None:
            try:
                os.killpg(process.pid, sig)
            except ProcessLookupError:
                pass
        try:
            process.wait(20)
        except subprocess.TimeoutExpired:
            print(f"{name} did not stop on {sig!r}; killed", flush=True)
        # Whatever it started in its group goes with it.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        process.wait()

    def cleanup(self):
        """The program first, then the servers in the reverse order of their
        start, the X server last."""
        stop(self.app)
        for name, process in reversed(self.servers):
            self.stop_server(name, process)
        self.servers = []
        stop(self.xvfb)


def report_failure(failure, workdir, leave_out=()):
    """Prints the failure and the tail of every server's log, and says where
    the files are kept."""
    print(f"FAIL: {failure}", flush=True)
    for log in sorted(os.listdir(workdir)):
        if log.endswith(".log") and log not in leave_out:
            text = open(os.path.join(workdir, log), errors="replace").read().strip()
            if text:
                print(f"--- {log}:\n{text[-3000:]}", flush=True)
    print(f"files kept in {workdir}", flush=True)


def call_quietly(method, *args, **kwargs):
    """A D-Bus call's result, or None while the service is not there yet."""
    try:
        return method(*args, **kwargs)
    except dbus.exceptions.DBusException:
        return None


class Node:
    """One object of the accessibility tree."""

    def __init__(self, atspi, bus_name, path):
        self.atspi, self.bus_name, self.path = atspi, str(bus_name), str(path)
        self.proxy = atspi.bus.get_object(self.bus_name, self.path, introspect=False)

    def __eq__(self, other):
        return isinstance(other, Node) and (self.bus_name, self.path) == (other.bus_name, other.path)

    def __repr__(self):
        return f"[{self.role} | {self.name}]"

    def prop(self, interface, name):
        return self.proxy.Get(interface, name, dbus_interface=PROPERTIES)

    @property
    def name(self):
        return str(self.prop(ATSPI_ACCESSIBLE, "Name"))

    @property
    def description(self):
        return str(self.prop(ATSPI_ACCESSIBLE, "Description"))

    @property
    def role(self):
        number = int(self.proxy.GetRole(dbus_interface=ATSPI_ACCESSIBLE))
        return ROLES.get(number, f"role {number}")

    @property
    def children(self):
        return [Node(self.atspi, bus, path) for bus, path in self.proxy.GetChildren(dbus_interface=ATSPI_ACCESSIBLE)]

    def has_state(self, state):
        words = self.proxy.GetState(dbus_interface=ATSPI_ACCESSIBLE)
        return bool(int(words[state // 32]) & (1 << (state % 32)))

    @property
    def actions(self):
        return [str(name) for name, _, _ in self.proxy.GetActions(dbus_interface=ATSPI_ACTION)]

    def do(self, action):
        """Carries out an action by its name; the program must answer at once
        (a call that waits for a message box to be closed would time out)."""
        actions = self.actions
        if action not in actions:
            raise Failure(f"{self} offers no action {action!r}, only {actions}")
        if not self.proxy.DoAction(actions.index(action), dbus_interface=ATSPI_ACTION, timeout=WAIT_S):
            raise Failure(f"{self} refused the action {action!r}")

    def grab_focus(self):
        if not self.proxy.GrabFocus(dbus_interface=ATSPI_COMPONENT):
            raise Failure(f"{self} did not take the focus")

    @property
    def text(self):
        return str(self.proxy.GetText(0, -1, dbus_interface=ATSPI_TEXT))

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def find(self, role, name=None, description=None):
        """The one descendant with this role and name (or description)."""
        found = [n for n in self.walk() if n.role == role and (name is None or n.name == name)
                 and (description is None or n.description == description)]
        if len(found) != 1:
            raise Failure(f"{len(found)} objects [{role} | {name or description}] in {self}, not one; "
                          f"it holds {[(n.role, n.name, n.description) for n in self.walk()]}")
        return found[0]


class Atspi:
    def __init__(self, bus):
        self.bus = bus
        self.root = Node(self, REGISTRY, ROOT_PATH)

    def application(self, name):
        """The running application of that name, or None."""
        for app in self.root.children:
            try:
                if app.name == name:
                    return app
            except dbus.exceptions.DBusException:
                continue  # an application that has just gone
        return None


def program_window(atspi):
    """The program's main window, once the program is on the bus."""
    app = wait_for(lambda: atspi.application("ammeter-lab"), "the program on the accessibility bus")
    return app.find("frame")


def show_experiment(window):
    """Presses «Эксперимент» by its action and waits for the bench's screen to
    show; returns the screen."""
    window.find("push button", "Эксперимент").do("Press")
    experiment = window.find("panel", "Эксперимент")
    wait_for(lambda: experiment.has_state(STATE_SHOWING), "the experiment screen to show")
    return experiment


class Announcements:
    """The notifications the program shows on the bus: its announcements."""

    def __init__(self, atspi):
        self.atspi = atspi
        self.texts = []
        # The program sends only the events that some tool listens to.
        registry = atspi.bus.get_object(REGISTRY, "/org/a11y/atspi/registry")
        registry.RegisterEvent("Object:StateChanged:Showing", dbus.Array([], signature="s"), "",
                               dbus_interface=REGISTRY)
        atspi.bus.add_signal_receiver(self.state_changed, signal_name="StateChanged",
                                      dbus_interface="org.a11y.atspi.Event.Object",
                                      sender_keyword="sender", path_keyword="path")

    def state_changed(self, kind, detail1, detail2, any_data, *rest, sender=None, path=None):
        if kind != "showing" or detail1 != 1:
            return
        try:
            node = Node(self.atspi, sender, path)
            if node.role == "notification":
                self.texts.append(node.name)
        except dbus.exceptions.DBusException:
            pass  # gone already

    def said(self):
        """Each text said, however the program gathered them."""
        pump()
        return [part for text in self.texts for part in text.split(". ")]
