"""The web build in Debian's Chromium, headless, driven through Selenium and
chromium-driver as a pupil uses it: real pointer clicks and key strokes on
the page, judged by screenshots of the page read in the window's client frame
(the canvas that holds the program), as harness.xsession does on X.

The page serves from tools/web/serve.py, which sends the .wasm compressed as
a school's server would.
"""

import io
import os
import shutil
import subprocess
import sys
import tempfile

from .core import WAIT_S, Failure, die_with_parent, read_line, skip, stop, wait_for
from .pixels import Shot
from .pupil import Pupil

# Flags that keep a headless Chromium to itself: no GPU (WebGL is drawn in
# software), no network of its own, a new empty profile.
CHROMIUM_FLAGS = ("--headless", "--disable-gpu", "--enable-unsafe-swiftshader", "--disable-quic",
                  "--no-first-run", "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", "--window-size=1200,900")
# The Qt windows shown on the page, as harness users see them: their titles.
WINDOWS_SCRIPT = """
const root = document.getElementById('screen').querySelector('#qt-shadow-container');
if (!root || !root.shadowRoot) return [];
return [...root.shadowRoot.querySelectorAll('.qt-window')]
  .filter(w => w.style.display !== 'none' && w.getBoundingClientRect().width > 0)
  .map(w => { const n = w.querySelector('.window-name'); return n ? n.textContent : ''; });
"""
SERVER = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "web", "serve.py")
# The browser engines a page test runs on; the first is the default.
ENGINES = ("chromium", "firefox")


def skip_without_browser():
    """Chromium, its driver and Selenium, or the test is skipped."""
    for tool in ("chromium", "chromedriver"):
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed (tools/packages-web-test.txt)")
    try:
        import selenium  # noqa: F401
    except ImportError:
        skip("Selenium is not installed for this Python (python3-selenium, tools/packages-web-test.txt)")


def session_class(engine):
    """The session class of a browser engine (one of ENGINES). Chromium's
    tools are checked here, Firefox's by its session when it starts: a test
    without them is skipped."""
    if engine == "firefox":
        from .firefox import FirefoxSession
        return FirefoxSession
    skip_without_browser()
    return BrowserSession


def page_and_linux_arguments(usage, names):
    """The command line SITE LINUX_PROGRAM NAME [ENGINE] of a test that puts
    the page beside the Linux build: (site, linux_program, name, engine),
    the paths absolute, NAME one of names, ENGINE one of ENGINES (the first
    where none is given). None, with the usage printed, where it is off."""
    arguments = sys.argv[1:]
    if len(arguments) not in (3, 4) or arguments[2] not in names or arguments[3:] and arguments[3] not in ENGINES:
        print(usage)
        return None
    site, linux_program = (os.path.abspath(arg) for arg in arguments[:2])
    return site, linux_program, arguments[2], arguments[3] if len(arguments) == 4 else ENGINES[0]


def page_state(session):
    """The page's state, or None while the page is being loaded anew (its
    document being replaced)."""
    try:
        return session.state()
    except Exception:  # noqa: BLE001  (each driver says it in its own way)
        return None


class WebPupil(Pupil):
    """A pupil on the page: a message box is a window of its own on the
    page, framed by the web platform, closed with Enter."""

    def modal_box(self):
        wait_for(lambda: len(self.s.windows()) >= 2, "a message box to appear")

    def close_box(self, _box=None):
        self.s.key("Return")
        wait_for(lambda: len(self.s.windows()) == 1, "the message box to close")


class PageSession:
    """What a session of the page does alike in every browser, on the
    engine's own js() and last_shot."""

    def __init__(self, site, workdir, flags=()):
        """flags: further arguments of the browser's command line."""
        self.site = site
        self.flags = tuple(flags)
        self.workdir = workdir
        self.server = None
        self.address = None
        self.origin = None
        self.last_shot = None
        self.step = "starting"
        self.console = []   # the page's console entries so far, as the engine gives them
        self.saved = 0      # how many of them app.log has
        self.touch = False  # the page sees a touch screen (set before start)

    def check_console(self):
        """Fails where the page's console has had an error so far."""
        self.step = "the console at the end"
        errors = self.console_errors()
        if errors:
            raise Failure(f"the page's console has {len(errors)} error(s): " + "; ".join(errors))

    def open_page(self, expected="running"):
        """Loads the page and waits until the program runs in it (or the page
        has come to the expected state)."""
        self.navigate()
        wait_for(lambda: self.state() != "loading", "the page to load and start the program")
        if self.state() != expected:
            raise Failure(f"the page says {self.state()}: {self.notice_text()}")
        if expected != "running":
            return
        rect = self.js(
            "const r = document.getElementById('screen').getBoundingClientRect(); return [r.left, r.top];")
        self.origin = (round(rect[0]), round(rect[1]))
        self.page_opened()

    def page_opened(self):
        """What the engine checks once the program runs in the page."""

    def start_server(self, port=None):
        """Starts the web server on the site, on port (a free one where
        None); its address is self.address, which a server started again
        must keep."""
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen([sys.executable, SERVER, self.site] + ([port] if port else []),
                                       stdout=write_fd, stderr=open(os.path.join(self.workdir, "server.log"), "a"),
                                       preexec_fn=die_with_parent)
        os.close(write_fd)
        address = read_line(read_fd, "the web server's address", self.server)
        if address is None:
            raise Failure(f"the web server ended at once (see {self.workdir}/server.log)")
        if self.address is not None and address != self.address:
            raise Failure(f"the web server did not start again at {self.address} (see {self.workdir}/server.log)")
        self.address = address

    def state(self):
        return self.js("return document.body.dataset.state")

    def notice_text(self):
        return self.js(
            "const n = [...document.querySelectorAll('.notice')].find(e => !e.hidden); return n ? n.innerText : '';")

    def windows(self):
        """The titles of the program's windows on the page, the main window
        first: the web platform makes each top-level window an element of its
        own (.qt-window) in the open shadow root of the screen's element."""
        return self.js(WINDOWS_SCRIPT)

    def assert_running(self):
        state = self.state()
        if state != "running":
            raise Failure(f"the page says {state}, not running: {self.notice_text()}")

    def shot_from_png(self, raw):
        """A screenshot of the page, a PNG, as the harness reads it."""
        from PIL import Image
        image = Image.open(io.BytesIO(raw)).convert("RGB")
        return Shot(image.tobytes(), image.width, image.height, self.origin or (0, 0), raw)

    def keep_last_shot(self, name):
        if self.last_shot is not None:
            path = os.path.join(self.workdir, name + ".png")
            with open(path, "wb") as f:
                f.write(self.last_shot.raw)
            return path
        return None


class BrowserSession(PageSession):
    """One page of the program in one browser, with the server it loads from."""

    def __init__(self, site, workdir, flags=()):
        super().__init__(site, workdir, flags)
        self.driver = None

    def start(self):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        self.start_server()
        options = webdriver.ChromeOptions()
        for flag in CHROMIUM_FLAGS + self.flags:
            options.add_argument(flag)
        options.add_argument("--user-data-dir=" + tempfile.mkdtemp(prefix="profile-", dir=self.workdir))
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
        options.binary_location = shutil.which("chromium")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
        self.driver.set_script_timeout(WAIT_S)
        if self.touch:
            # A tablet's screen: the page finds touch points
            # (navigator.maxTouchPoints) and gets touch events.
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def navigate(self):
        self.driver.get(self.address)

    def js(self, script, *args):
        """Runs script (a function body: it returns its value with return) in
        the page and gives its value."""
        return self.driver.execute_script(script, *args)

    def read_console(self):
        """Takes in the console entries that came since the last reading (the
        driver hands each entry out once)."""
        if self.driver is None:
            return
        try:
            self.console += self.driver.get_log("browser")
        except Exception:  # noqa: BLE001  (the browser may be gone already)
            pass

    def save_console(self):
        """The page's console so far, appended to app.log, the program's
        output as the harness reports it."""
        self.read_console()
        with open(os.path.join(self.workdir, "app.log"), "a") as log:
            for entry in self.console[self.saved:]:
                log.write(f"{entry['level']} {entry['message']}\n")
        self.saved = len(self.console)

    def console_errors(self):
        """The texts of the page's console entries of level error (SEVERE)
        so far."""
        self.read_console()
        return [entry["message"] for entry in self.console if entry["level"] == "SEVERE"]

    def cleanup(self):
        if self.driver is not None:
            self.save_console()
            self.driver.quit()
        stop(self.server)

    # -- what harness.pupil asks of a session

    def shot(self):
        self.last_shot = self.shot_from_png(self.driver.get_screenshot_as_png())
        return self.last_shot

    def click(self, point, button=1):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        self.assert_running()
        # The pointer goes to the point at once (Selenium's default takes a
        # quarter of a second), as the X tests' clicks do.
        actions = ActionBuilder(self.driver, duration=0)
        actions.pointer_action.move_to_location(self.origin[0] + point[0], self.origin[1] + point[1])
        if button == 1:
            actions.pointer_action.click()
        else:
            actions.pointer_action.context_click()
        actions.perform()

    def tap(self, point):
        """A finger's tap at the point of the main window's client area: a
        touch that starts and ends there at once, as the DevTools protocol
        hands a touch screen's input to the page."""
        self.assert_running()
        x, y = self.origin[0] + point[0], self.origin[1] + point[1]
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def insert_text(self, text):
        """Text as an on-screen keyboard or an input method hands it to the
        focused element: input events, no keys."""
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    KEYS = {"End": "END", "BackSpace": "BACKSPACE", "Return": "ENTER", "Home": "HOME",
            "Tab": "TAB", "Escape": "ESCAPE", "space": "SPACE"}

    def key(self, *keys):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        chain = ActionChains(self.driver)
        for key in keys:
            chain.send_keys(getattr(Keys, self.KEYS[key]))
        chain.perform()

    def type_text(self, text):
        from selenium.webdriver.common.action_chains import ActionChains
        chain = ActionChains(self.driver)
        for character in text:
            chain.send_keys(character)
        chain.perform()

