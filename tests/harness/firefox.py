"""The web build in Debian's Firefox ESR, as a second engine beside Chromium,
driven through WebDriver BiDi, the protocol Firefox's own remote agent
speaks: no driver program in between, a websocket client (websocket-client)
sends the commands.

Without a display Firefox has no WebGL, which the program draws with, so
Firefox runs in an Xvfb of its own (harness.xsession starts it) and draws
WebGL with Mesa's software renderer. It runs on a new profile whose prefs
keep it to itself: no updates, telemetry, captive-portal checks, safe-browsing
lists or any other traffic of its own.

FirefoxSession has BrowserSession's interface (harness.browser), so the
scenarios of tests/web_test.py run unchanged on either engine.
"""

import base64
import itertools
import json
import os
import re
import signal
import subprocess
import time

from .browser import PageSession
from .core import WAIT_S, Failure, die_with_parent, need, skip, stop, tail, wait_for
from .xsession import Session

PACKAGES = "tools/packages-web-test.txt"
# The X screen, and Firefox's window on it: room for the program's window in
# the middle of the page, as in Chromium's 1200 x 900.
SCREEN = "1280x1024x24"
WINDOW_SIZE = (1200, 900)
LISTENING = re.compile(r"WebDriver BiDi listening on (ws://\S+)")

# The profile's prefs: nothing of Firefox's own goes to the network, no first
# run pages or dialogs, one device pixel per CSS pixel.
PREFS = {
    # updates of Firefox, its add-ons, system add-ons, plugins and lists
    "app.update.auto": False,
    "app.update.disabledForTesting": True,
    "app.update.checkInstallTime": False,
    "extensions.update.enabled": False,
    "extensions.update.autoUpdateDefault": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.blocklist.enabled": False,
    "extensions.systemAddon.update.enabled": False,
    "extensions.systemAddon.update.url": "",
    "media.gmp-manager.updateEnabled": False,
    "media.gmp-manager.url": "",
    "media.gmp-gmpopenh264.enabled": False,
    "media.gmp-widevinecdm.enabled": False,
    # no server for remote settings (taken where nonlocal connections are off)
    "services.settings.server": "data:,#remote-settings-dummy/v1",
    "messaging-system.rsexperimentloader.enabled": False,
    "browser.region.network.url": "",
    "browser.region.update.enabled": False,
    "browser.search.update": False,
    "browser.search.geoip.url": "",
    # telemetry, studies and reports
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "toolkit.telemetry.archive.enabled": False,
    "toolkit.telemetry.server": "",
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.normandy.enabled": False,
    "app.normandy.api_url": "",
    "app.shield.optoutstudies.enabled": False,
    "browser.discovery.enabled": False,
    "browser.ping-centre.telemetry": False,
    "browser.crashReports.unsubmittedCheck.enabled": False,
    "breakpad.reportURL": "",
    # checks of the connection, push, geolocation, DNS over HTTPS
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "captivedetect.canonicalURL": "",
    "dom.push.connection.enabled": False,
    "dom.push.serverURL": "",
    "geo.provider.network.url": "",
    "network.trr.mode": 5,
    "network.proxy.type": 0,
    # safe browsing and tracking protection lists
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.downloads.remote.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "browser.safebrowsing.provider.google.updateURL": "",
    "browser.safebrowsing.provider.google4.updateURL": "",
    "browser.safebrowsing.provider.mozilla.updateURL": "",
    "privacy.trackingprotection.enabled": False,
    "privacy.trackingprotection.pbmode.enabled": False,
    # speculative connections
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "network.http.speculative-parallel-limit": 0,
    "browser.urlbar.speculativeConnect.enabled": False,
    "browser.places.speculativeConnect.enabled": False,
    # first run, start page, new tab page, dialogs
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "browser.startup.homepage": "about:blank",
    "browser.newtabpage.enabled": False,
    "browser.newtabpage.activity-stream.feeds.telemetry": False,
    "browser.newtabpage.activity-stream.telemetry": False,
    "browser.newtabpage.activity-stream.feeds.snippets": False,
    "browser.newtabpage.activity-stream.feeds.topsites": False,
    "browser.newtabpage.activity-stream.feeds.section.topstories": False,
    "browser.aboutwelcome.enabled": False,
    "startup.homepage_welcome_url": "",
    "startup.homepage_welcome_url.additional": "",
    "browser.tabs.warnOnClose": False,
    "browser.warnOnQuit": False,
    "browser.sessionstore.resume_from_crash": False,
    "browser.backup.enabled": False,
    "toolkit.startup.max_resumed_crashes": -1,
    "datareporting.policy.firstRunURL": "",
    # the page at 100 %, one device pixel per CSS pixel, whatever the screen
    "layout.css.devPixelsPerPx": "1.0",
}

# The harness's key names, as WebDriver's key values.
KEYS = {"End": "\ue010", "BackSpace": "\ue003", "Return": "\ue007", "Home": "\ue011",
        "Tab": "\ue004", "Escape": "\ue00c", "space": " "}
# X's button numbers, as WebDriver's.
BUTTONS = {1: 0, 2: 1, 3: 2}
# A mark laid over the program's window at a known place once the page runs,
# to check that screenshots map client coordinates exactly.
MARK = (10, 10, 4, 4)
MARK_SCRIPT = """
const [left, top, width, height, show] = arguments;
let mark = document.getElementById('harness-mark');
if (!show) { if (mark) mark.remove(); return true; }
const r = document.getElementById('screen').getBoundingClientRect();
mark = document.createElement('div');
mark.id = 'harness-mark';
mark.style.cssText = `position: fixed; z-index: 2147483647; pointer-events: none; background: rgb(255, 0, 255);
  left: ${r.left + left}px; top: ${r.top + top}px; width: ${width}px; height: ${height}px`;
document.body.append(mark);
return [devicePixelRatio, innerWidth, innerHeight, document.documentElement.clientWidth,
        document.documentElement.clientHeight];
"""


def skip_without_firefox():
    """Firefox, Xvfb and the websocket client, or the test is skipped."""
    need("firefox-esr", "Xvfb", packages=PACKAGES)
    try:
        import websocket  # noqa: F401
    except ImportError:
        skip(f"the websocket client is not installed for this Python (python3-websocket, {PACKAGES})")


# The prefs of a touch screen: the page gets touch events and finds touch
# points (navigator.maxTouchPoints), as on a tablet.
TOUCH_PREFS = {"dom.w3c_touch_events.enabled": 1, "dom.maxtouchpoints.testing.value": 5}


def write_prefs(profile, more=None):
    with open(os.path.join(profile, "user.js"), "w") as f:
        for name, value in {**PREFS, **(more or {})}.items():
            f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")


def to_local(value):
    """A Python value as a BiDi argument."""
    if value is None:
        return {"type": "null"}
    if isinstance(value, bool):
        return {"type": "boolean", "value": value}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    if isinstance(value, str):
        return {"type": "string", "value": value}
    if isinstance(value, (list, tuple)):
        return {"type": "array", "value": [to_local(v) for v in value]}
    if isinstance(value, dict):
        return {"type": "object", "value": [[str(k), to_local(v)] for k, v in value.items()]}
    raise TypeError(f"cannot hand {value!r} to the page")


def from_remote(remote):
    """A value the page returned, as Selenium gives it: numbers, strings,
    booleans, lists and dicts; undefined and null as None."""
    kind = remote["type"]
    if kind in ("undefined", "null"):
        return None
    if kind == "number":
        value = remote["value"]
        return {"NaN": float("nan"), "-0": -0.0, "Infinity": float("inf"),
                "-Infinity": float("-inf")}.get(value, value) if isinstance(value, str) else value
    if kind in ("string", "boolean", "bigint"):
        return remote["value"]
    if kind in ("array", "set", "nodelist", "htmlcollection"):
        return [from_remote(v) for v in remote.get("value", [])]
    if kind in ("object", "map"):
        return {(k if isinstance(k, str) else from_remote(k)): from_remote(v) for k, v in remote.get("value", [])}
    return remote  # nodes, functions and the like: their description


class Bidi:
    """A WebDriver BiDi connection: commands wait for their own answer;
    events that arrive meanwhile are kept in order."""

    def __init__(self, url, firefox, log):
        import websocket
        self.firefox, self.log = firefox, log
        # No Origin header: the remote agent refuses connections that carry one.
        self.socket = websocket.create_connection(url, timeout=WAIT_S, suppress_origin=True)
        self.ids = itertools.count(1)
        self.events = []

    def command(self, method, params=None, timeout=WAIT_S):
        import websocket
        number = next(self.ids)
        try:
            self.socket.send(json.dumps({"id": number, "method": method, "params": params or {}}))
        except (websocket.WebSocketException, OSError) as error:
            self.lost(method, error)
        deadline = time.monotonic() + timeout
        while True:
            self.socket.settimeout(max(0.1, deadline - time.monotonic()))
            try:
                message = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException:
                raise Failure(f"Firefox did not answer {method} within {timeout} s") from None
            except (websocket.WebSocketException, OSError) as error:
                self.lost(method, error)
            if message.get("type") == "event":
                self.events.append(message)
            elif message.get("id") == number:
                if message.get("type") == "error":
                    raise Failure(f"Firefox refused {method}: {message.get('error')}: {message.get('message')}")
                return message["result"]

    def lost(self, method, error):
        try:
            status = self.firefox.wait(5)
        except subprocess.TimeoutExpired:
            status = None
        ended = "it still runs" if status is None else f"Firefox ended with status {status}"
        raise Failure(f"the connection to Firefox broke during {method} ({error}); {ended}; its log:\n"
                      f"{tail(self.log)}") from None

    def close(self):
        try:
            self.socket.close()
        except Exception:  # noqa: BLE001  (Firefox may be gone already)
            pass


class FirefoxSession(PageSession):
    """One page of the program in Firefox on an X server of its own, with the
    server it loads from."""

    KEYS = KEYS

    def __init__(self, site, workdir, flags=(), accessible=False):
        """accessible: Firefox runs with a desktop's session bus and
        accessibility bus beside it (harness.accessibility), accessibility
        on, and presents its tree there to an assistive tool (self.atspi)."""
        super().__init__(site, workdir, flags)
        self.accessible = accessible
        self.display = None
        self.atspi = None
        self.firefox = None
        self.bidi = None
        self.context = None

    def start(self):
        skip_without_firefox()
        self.start_server()

        if self.accessible:
            from .accessibility import AccessibleSession
            self.display = AccessibleSession(None, self.workdir)
            self.display.check_tools()
            self.display.start_xvfb(SCREEN)
            self.display.start_buses()
            self.display.enable_accessibility()
            self.atspi = self.display.atspi
        else:
            self.display = Session(None, self.workdir)
            self.display.start_xvfb(SCREEN)
        self.start_firefox()
        url = wait_for(self.listening, "Firefox's remote agent to listen")
        self.bidi = Bidi(url + "/session", self.firefox, self.firefox_log)
        self.bidi.command("session.new", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": False}}})
        self.bidi.command("session.subscribe", {"events": ["log.entryAdded"]})
        contexts = self.bidi.command("browsingContext.getTree", {"maxDepth": 0})["contexts"]
        if not contexts:
            raise Failure("Firefox has no tab open")
        self.context = contexts[0]["context"]

    def start_firefox(self):
        # Absolute paths: with a relative HOME, Firefox never comes up.
        workdir = os.path.abspath(self.workdir)
        profile = os.path.join(workdir, "profile")
        os.makedirs(profile)
        more = dict(TOUCH_PREFS) if self.touch else {}
        # Accessibility left on where the session asks for it (the profile never turns it off).
        if self.accessible:
            more["accessibility.force_disabled"] = 0
        write_prefs(profile, more)
        home = os.path.join(workdir, "home")
        os.makedirs(home, exist_ok=True)  # the accessible session's home, made with its buses
        # MOZ_DISABLE_NONLOCAL_CONNECTIONS: Firefox refuses every connection
        # beyond this machine's loopback, and takes the profile's server for
        # its remote settings.
        env = dict(self.display.env, HOME=home, MOZ_CRASHREPORTER_DISABLE="1", MOZ_CRASHREPORTER_SHUTDOWN="1",
                   MOZ_DISABLE_NONLOCAL_CONNECTIONS="1")
        if self.accessible:
            # The session's own buses; GNOME_ACCESSIBILITY turns Firefox's
            # accessibility on at its start, as a screen reader running does.
            env["GNOME_ACCESSIBILITY"] = "1"
            env.pop("NO_AT_BRIDGE", None)
        else:
            # No session bus: not the desktop's this runs from, nor one that
            # GLib would start for it (and leave behind), nor the
            # accessibility bus.
            env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(workdir, "no-session-bus")
            env["NO_AT_BRIDGE"] = "1"
        for name in ("WAYLAND_DISPLAY", "MOZ_HEADLESS", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        self.firefox_log = os.path.join(self.workdir, "firefox.log")
        # A session of its own, so that the processes Firefox starts (tabs,
        # sockets, media) end with it whatever happens.
        self.firefox = subprocess.Popen(
            ["firefox-esr", "--remote-debugging-port=0", "-profile", profile, "-no-remote", "-new-instance",
             "-width", str(WINDOW_SIZE[0]), "-height", str(WINDOW_SIZE[1]), *self.flags, "about:blank"],
            env=env, stdin=subprocess.DEVNULL, stdout=open(self.firefox_log, "w"), stderr=subprocess.STDOUT,
            start_new_session=True, preexec_fn=die_with_parent)

    def listening(self):
        if self.firefox.poll() is not None:
            raise Failure(f"Firefox ended with status {self.firefox.returncode}:\n{tail(self.firefox_log)}")
        found = LISTENING.search(open(self.firefox_log, errors="replace").read())
        return found and found.group(1)

    def navigate(self):
        self.bidi.command("browsingContext.navigate", {"context": self.context, "url": self.address,
                                                       "wait": "complete"})

    def page_opened(self):
        self.check_screenshot_frame()

    def check_screenshot_frame(self):
        """A screenshot is the viewport at one device pixel per CSS pixel,
        and a mark laid at a known place of the program's window reads at
        that place of the client area, exactly."""
        left, top, width, height = MARK
        ratio, *view = self.js(MARK_SCRIPT, left, top, width, height, True)
        try:
            shot = self.shot()
        finally:
            self.js(MARK_SCRIPT, 0, 0, 0, 0, False)
        if ratio != 1:
            raise Failure(f"the page has {ratio} device pixels per CSS pixel, not 1")
        if (shot.width, shot.height) not in (tuple(view[:2]), tuple(view[2:])):
            raise Failure(f"the screenshot is {shot.width} x {shot.height}, the viewport {view[0]} x {view[1]}")
        magenta = lambda p: p == (255, 0, 255)  # noqa: E731
        inside = [(x, y) for x in range(left, left + width) for y in range(top, top + height)]
        around = [(left - 1, top), (left, top - 1), (left + width, top), (left, top + height)]
        if not all(magenta(shot.pixel(x, y)) for x, y in inside) or any(magenta(shot.pixel(x, y))
                                                                        for x, y in around):
            self.keep_last_shot("mark")
            raise Failure(f"the mark laid at {left},{top} of the window does not read there in the screenshot "
                          f"(kept in {self.workdir}/mark.png)")

    def js(self, script, *args):
        """Runs script (a function body: it returns its value with return) in
        the page and gives its value."""
        result = self.bidi.command("script.callFunction", {
            "functionDeclaration": "function () {\n" + script + "\n}",
            "arguments": [to_local(a) for a in args],
            "target": {"context": self.context},
            "awaitPromise": True,
            "resultOwnership": "none",
            "serializationOptions": {"maxObjectDepth": 16, "maxDomDepth": 0}})
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise Failure(f"the page's script failed: {details.get('text')}")
        return from_remote(result["result"])

    # -- the console

    def read_console(self):
        """The console entries that came in so far (a command's answer comes
        after every event sent before it)."""
        if self.bidi is None:
            return
        try:
            self.bidi.command("session.status", timeout=10)
        except Exception:  # noqa: BLE001  (Firefox may be gone already)
            pass
        for event in self.bidi.events:
            if event.get("method") == "log.entryAdded":
                self.console.append(event["params"])
        self.bidi.events.clear()

    def save_console(self):
        """The page's console so far, appended to app.log, the program's
        output as the harness reports it."""
        self.read_console()
        with open(os.path.join(self.workdir, "app.log"), "a") as log:
            for entry in self.console[self.saved:]:
                # Where an exception came from; the program's own output all
                # comes from the same line of its .js.
                frames = (entry.get("stackTrace") or {}).get("callFrames") or [{}]
                where = entry.get("type") == "javascript" and frames[0].get("url")
                at = " (at {url}:{lineNumber}:{columnNumber})".format(**frames[0]) if where else ""
                log.write(f"{entry.get('level')} {(entry.get('text') or '').rstrip()}{at}\n")
        self.saved = len(self.console)

    def console_errors(self):
        """The texts of the page's console entries of level error so far."""
        self.read_console()
        return [entry.get("text") or "" for entry in self.console if entry.get("level") == "error"]

    def cleanup(self):
        closing = False
        if self.bidi is not None:
            self.save_console()
            try:
                self.bidi.command("browser.close", timeout=10)
                closing = True
            except Exception:  # noqa: BLE001  (it is ended below all the same)
                pass
            self.bidi.close()
        if self.firefox is not None:
            if closing:
                try:
                    self.firefox.wait(10)
                except subprocess.TimeoutExpired:
                    pass
            stop(self.firefox)
            try:
                os.killpg(self.firefox.pid, signal.SIGKILL)  # what it started, in its session
            except (ProcessLookupError, PermissionError):
                pass
        if self.display is not None:
            self.display.cleanup()
        stop(self.server)

    # -- what harness.pupil asks of a session

    def shot(self):
        data = self.bidi.command("browsingContext.captureScreenshot", {"context": self.context, "origin": "viewport"})
        self.last_shot = self.shot_from_png(base64.b64decode(data["data"]))
        return self.last_shot

    def perform(self, *sources):
        self.bidi.command("input.performActions", {"context": self.context, "actions": list(sources)})

    def click(self, point, button=1):
        self.assert_running()
        x, y = self.origin[0] + point[0], self.origin[1] + point[1]
        self.perform({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
            {"type": "pointerMove", "x": x, "y": y, "origin": "viewport"},
            {"type": "pointerDown", "button": BUTTONS[button]},
            {"type": "pointerUp", "button": BUTTONS[button]}]})

    def tap(self, point):
        """A finger's tap at the point of the main window's client area:
        WebDriver's touch pointer, down and up at once."""
        self.assert_running()
        x, y = self.origin[0] + point[0], self.origin[1] + point[1]
        self.perform({"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}, "actions": [
            {"type": "pointerMove", "x": x, "y": y, "origin": "viewport"},
            {"type": "pointerDown", "button": 0},
            {"type": "pointerUp", "button": 0}]})

    def real_click(self, point):
        """A click of the X server's pointer at a point of the program's
        window: it moves Firefox's own focus into the page too, as a
        pupil's click does (WebDriver's clicks reach the page alone, and
        the focus stays where it was, at first in the address bar)."""
        self.assert_running()
        screen = self.js("return [mozInnerScreenX, mozInnerScreenY];")
        x, y = (round(screen[axis] + self.origin[axis] + point[axis]) for axis in (0, 1))
        window = self.display.run("xdotool", "search", "--onlyvisible", "--pid", str(self.firefox.pid)).split()[0]
        self.display.run("xdotool", "windowfocus", "--sync", window)
        self.display.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def press(self, values):
        actions = []
        for value in values:
            actions += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        self.perform({"type": "key", "id": "keyboard", "actions": actions})

    def key(self, *keys):
        self.press([KEYS[key] for key in keys])

    def type_text(self, text):
        self.press(list(text))
