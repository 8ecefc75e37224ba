#!/usr/bin/env python3
"""The web build's published folder as a web app, in a real browser: kept
for visits without the network, brought up to date when a new version is
published, with the program's icon, font and manifest.

    python3 tests/web_offline_test.py SITE CASE

SITE is the web build's published folder (build-web/site); each case serves
a copy of it (tools/web/serve.py: the .wasm compressed, as a school's server
sends it) and loads it in Debian's Chromium, headless, through Selenium.
Chromium allows service workers on 127.0.0.1, the local machine.

  offline      after one visit the server is stopped: the page loads again
               from the service worker's copy, its progress bar at the
               whole, and the lab runs (the title screen, a screen button);
               the copy holds every file of the folder, the .wasm decoded; the
               manifest's largest icon, which the worker keeps only once asked
               for, is kept when fetched through it and loads without the server
  new-version  a new version published (a changed page, its worker's version
               changed): a load with the server up shows it; the new worker
               replaces the old copy with its own, and without the server
               the new version loads
  app          the page's icon and the manifest are fetched without error
               (no request fails, none for /favicon.ico); the manifest as the
               browser reads it: the product's name, Russian, standalone,
               its icons of the sizes they claim, 192 and 512 among them, and
               installable; the title bars of the calculator and of a message
               box show the program's icon, never Qt's logo, and the
               program's font, which the page brings along
  no-worker    where the browser has no service workers, where registering
               is refused and where the worker's file is missing, the page
               still starts the program
  normal-screen  a first visit on a screen of device pixel ratio 1: what is
               fetched (printed, each file with the bytes sent), never the
               pictures at twice the size nor the manifest's largest icon, the
               big files sent whole once;
               the title screen's photograph is its picture pixel for pixel;
               without the server it loads and draws the same
  sharp-screen a first visit on a screen of device pixel ratio 2: the
               pictures at twice the size fetched once, compressed, kept by
               the worker, and the photograph drawn from them, pixel for
               pixel its picture at twice the size; without the server the
               same; a new version published keeps them too, and draws them
               without the server
  no-sharp-pictures  a screen of device pixel ratio 2 where the folder lacks
               the pictures at twice the size: the page says so on its
               console and the program runs, its photograph the normal
               picture enlarged

No case leaves an error on the page's console (but for the browser's own
report of the missing file). Exits 0 when every check passed, 1 on the first
failure (the files are kept in $AMMETER_E2E_KEEP or a temporary folder), 77
(skipped) where the browser, its driver or Selenium are missing.
"""

import io
import json
import os
import re
import shutil
import sys

from harness.browser import BrowserSession, WebPupil, skip_without_browser
from harness.core import Failure, report_failure_tail, run_session, stop, wait_for
from harness.facts import build_fact
from harness.pixels import plugged, screen_shown
from harness.pixels import Shot
from harness.window import BUTTON1, BUTTON2, BUTTON4, CALCULATOR_BUTTON, TITLE_PHOTO

# What the page's service worker keeps: whether one controls the page, and
# its cache names with the files in each.
KEPT_SCRIPT = """
const kept = {};
for (const name of await caches.keys()) {
  const cache = await caches.open(name);
  kept[name] = (await cache.keys()).map(r => new URL(r.url).pathname.slice(1));
}
return [navigator.serviceWorker.controller !== null, kept];
"""
# A file's kept copy: its length and encoding.
COPY_SCRIPT = """
const copy = await caches.match(arguments[0]);
return copy ? [(await copy.arrayBuffer()).byteLength, copy.headers.get('Content-Encoding')] : null;
"""
# The title bars the web platform draws for the program's windows, those
# shown: title, the icon's image, the text's font family.
TITLE_BARS_SCRIPT = """
const root = document.getElementById('screen').querySelector('#qt-shadow-container').shadowRoot;
return [...root.querySelectorAll('.qt-window')]
  .filter(w => w.style.display !== 'none' && w.querySelector('.title-bar').getBoundingClientRect().height > 0)
  .map(w => {
    const name = w.querySelector('.title-bar .window-name');
    const icon = w.querySelector('.title-bar > .image-button:not(.action-button) img');
    return [name.textContent, icon.src, getComputedStyle(name).fontFamily];
  });
"""
# The middle of the close button in the title bar of the window shown last,
# in the screen's coordinates.
CLOSE_BUTTON_SCRIPT = """
const screen = document.getElementById('screen');
const windows = [...screen.querySelector('#qt-shadow-container').shadowRoot.querySelectorAll('.qt-window')]
  .filter(w => w.style.display !== 'none');
const r = windows[windows.length - 1].querySelector('.title-bar .action-button:last-child').getBoundingClientRect();
const s = screen.getBoundingClientRect();
return [Math.round(r.left + r.width / 2 - s.left), Math.round(r.top + r.height / 2 - s.top)];
"""
# The images on the page: in the document, and the window icons of the
# title bars in the screen's shadow root, every window's (also the main
# window's, which shows none).
IMAGES_SCRIPT = """
const root = document.getElementById('screen').querySelector('#qt-shadow-container').shadowRoot;
return [...document.images, ...root.querySelectorAll('.title-bar > .image-button:not(.action-button) img')]
  .map(i => i.src);
"""
# The font the page brings along (its @font-face rule), loaded from the
# folder's file alone: the family, the file, and whether it loaded as a font.
FONT_SCRIPT = """
const rule = [...document.styleSheets].flatMap(s => [...s.cssRules]).find(r => r instanceof CSSFontFaceRule);
if (!rule) return null;
const family = rule.style.getPropertyValue('font-family').replace(/"/g, '');
const file = /url\\("?([^")]+)"?\\)/.exec(rule.style.getPropertyValue('src'))[1];
try {
  await new FontFace('Probe', 'url(' + JSON.stringify(file) + ')').load();
  return [family, file, true];
} catch (error) {
  return [family, file, String(error)];
}
"""
# The size of each image the manifest names, as the browser decodes it.
IMAGE_SIZES_SCRIPT = """
const sizes = [];
for (const url of arguments[0]) {
  const response = await fetch(url);
  const image = await createImageBitmap(await response.blob());
  sizes.push([response.status, response.headers.get('Content-Type'), image.width + 'x' + image.height]);
}
return sizes;
"""
# Before the page's own scripts: no service workers at all, or registering
# one refused (as with site data blocked).
NO_SERVICE_WORKERS = "delete Navigator.prototype.serviceWorker;"
REGISTER_REFUSED = ("ServiceWorkerContainer.prototype.register = function () {"
                    " return Promise.reject(new DOMException('refused by the test', 'SecurityError')); };")
NOT_KEPT_NOTE = "Программа не сохранена для работы без сети"
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
# The page's note where the pictures at twice the size cannot be had.
NO_SHARP_PICTURES_NOTE = "Рисунки для этого экрана не загрузились"


class SiteSession(BrowserSession):
    """A BrowserSession on a copy of the published folder, whose server can
    be stopped and started again on the same address (the service worker's
    origin)."""

    def __init__(self, site, workdir, scale=1):
        """scale: the screen's device pixel ratio, as Chromium emulates it."""
        self.original = site
        super().__init__(os.path.join(workdir, "site"), workdir,
                         flags=(f"--force-device-scale-factor={scale}",) if scale != 1 else ())
        self.scale = scale
        self.port = None
        self.errors_seen = 0

    def start(self):
        shutil.rmtree(self.site, ignore_errors=True)  # a kept folder's copy from an earlier run
        shutil.copytree(self.original, self.site)
        super().start()
        self.port = self.address.rstrip("/").rsplit(":", 1)[1]

    def stop_server(self):
        stop(self.server)
        self.server = None

    def restart_server(self):
        self.start_server(self.port)

    def requests(self):
        """What the server has answered so far: (status, path) for each request."""
        return [(status, path) for status, _, path, _ in self.answers()]

    def answers(self):
        """What the server has answered so far: (status, encoding, path, bytes
        of the body sent) for each request."""
        with open(os.path.join(self.workdir, "server.log")) as log:
            return [(int(status), encoding, path, int(sent))
                    for status, encoding, path, sent in (line.split() for line in log if line[:3].isdigit())]

    def worker(self):
        """The version and the files named in the folder's service worker."""
        text = open(os.path.join(self.site, "service-worker.js")).read()
        return (re.search(r'const VERSION = "([0-9a-f]+)";', text).group(1),
                json.loads(re.search(r"const FILES = (\[.*?\]);", text).group(1)))

    def on_demand(self):
        """The files the folder's worker keeps only once a page has fetched them."""
        text = open(os.path.join(self.site, "service-worker.js")).read()
        return json.loads(re.search(r"const ON_DEMAND = (\[.*?\]);", text).group(1))

    def when_asked(self):
        """The files the folder's worker keeps only once the browser has asked for them through it."""
        text = open(os.path.join(self.site, "service-worker.js")).read()
        return json.loads(re.search(r"const WHEN_ASKED = (\[.*?\]);", text).group(1))

    def shot_from_png(self, raw):
        """On a screen of device pixel ratio 2 the harness reads the page in
        its own pixels, one screen pixel of each two by two; raw keeps them all."""
        if self.scale == 1:
            return super().shot_from_png(raw)
        from PIL import Image
        image = Image.open(io.BytesIO(raw)).convert("RGB")
        small = image.resize((image.width // self.scale, image.height // self.scale), Image.NEAREST)
        return Shot(small.tobytes(), small.width, small.height, self.origin or (0, 0), raw)

    def no_new_console_errors(self, when, allowed=()):
        errors = self.console_errors()
        new = [e for e in errors[self.errors_seen:] if not any(a in e for a in allowed)]
        self.errors_seen = len(errors)
        if new:
            raise Failure(f"the page's console has errors {when}: {new}")

    def run_async(self, script, *args):
        """Runs script (an async function body, which may await) in the page
        and gives its value."""
        return self.js("return (async () => {" + script + "})();", *args)

    def wait_until_kept(self, version, also=()):
        """Waits until the worker of version controls the page and its copy,
        the only one, holds every file of the folder, and also those."""
        _, files = self.worker()
        files = files + list(also)
        state = []

        def only_this_copy():
            state[:] = [self.run_async(KEPT_SCRIPT)]
            controlled, kept = state[0]
            return (controlled and len(kept) == 1 and next(iter(kept)).endswith(" " + version)
                    and sorted(next(iter(kept.values()))) == sorted(files))
        try:
            wait_for(only_this_copy, f"the service worker of version {version} to keep the folder")
        except Failure as failure:
            raise Failure(f"{failure}; it keeps {state[0] if state else None}") from None


def program_runs(s, pupil, what):
    """The page loaded (with the server up or not): the program runs, its
    progress bar went to the whole, the title screen shows, a screen button
    works, and the console stays clean."""
    pupil.step(f"{what}: the program runs, at the title screen, and its buttons work")
    s.open_page()
    share = s.js("return document.getElementById('progress').value")
    if share != 100:
        raise Failure(f"the progress bar stopped at {share} % although the program runs")
    pupil.expect_equal(screen_shown, "title", "the title screen")
    pupil.show(BUTTON1, "procedure")
    s.no_new_console_errors(what)


def case_offline(s, pupil):
    program_runs(s, pupil, "the first visit")
    pupil.step("the service worker keeps every file of the folder, the .wasm decoded")
    version, _ = s.worker()
    s.wait_until_kept(version)
    wasm = s.run_async(COPY_SCRIPT, "ammeter-lab.wasm")
    size = os.path.getsize(os.path.join(s.site, "ammeter-lab.wasm"))
    if wasm != [size, None]:
        raise Failure(f"the kept .wasm is {wasm} (length, encoding), not the {size} bytes of the file, decoded")
    pupil.step("the files kept only once asked for: fetched through the worker, then kept")
    when_asked = s.when_asked()
    fetched = s.run_async(IMAGE_SIZES_SCRIPT, when_asked)
    s.wait_until_kept(version, when_asked)
    s.stop_server()
    program_runs(s, pupil, "a visit without the server")
    offline = s.run_async(IMAGE_SIZES_SCRIPT, when_asked)
    if offline != fetched:
        raise Failure(f"without the server {when_asked} are {offline}, not {fetched} as fetched with it")


def publish_new_version(s, pupil, old_version):
    """A new version published: the page and its worker's version changed.
    Gives the new version."""
    pupil.step("a new version published: the page and its worker's version changed")
    page = os.path.join(s.site, "index.html")
    text = open(page).read()
    open(page, "w").write(text.replace('<body data-state="loading">',
                                       '<body data-state="loading" data-published="again">', 1))
    new_version = "0123456789abcdef" if old_version != "0123456789abcdef" else "fedcba9876543210"
    worker = os.path.join(s.site, "service-worker.js")
    text = open(worker).read()
    open(worker, "w").write(text.replace(old_version, new_version))
    return new_version


def case_new_version(s, pupil):
    program_runs(s, pupil, "the first visit")
    old_version, _ = s.worker()
    s.wait_until_kept(old_version)
    new_version = publish_new_version(s, pupil, old_version)
    program_runs(s, pupil, "a visit with the server up")
    if s.js("return document.body.dataset.published") != "again":
        raise Failure("the page loaded with the server up is the old version")
    pupil.step("the new version's worker keeps its own copy, and only that")
    s.wait_until_kept(new_version)
    s.stop_server()
    program_runs(s, pupil, "a visit without the server")
    if s.js("return document.body.dataset.published") != "again":
        raise Failure("the page without the server is the old version")
    pupil.step("the server up again: the new version still loads")
    s.restart_server()
    program_runs(s, pupil, "a visit with the server up again")
    if s.js("return document.body.dataset.published") != "again":
        raise Failure("the page loaded with the server up again is the old version")


def first_visit(s, pupil, what, also_kept=()):
    """The first visit, until the worker keeps the folder (and also_kept):
    prints what the server sent, and checks that no file was sent whole
    twice (the page by the folder's address, "/", and by its name alike).
    Gives the server's answers."""
    program_runs(s, pupil, what)
    version, _ = s.worker()
    s.wait_until_kept(version, also_kept)
    answers = s.answers()
    print(f"{what}, what the server sent (status, encoding, file, bytes of the body):")
    for status, encoding, path, sent in answers:
        print(f"  {status} {encoding:4} {path:32} {sent:>9}")
    print(f"  in all {sum(sent for _, _, _, sent in answers)} bytes")
    whole = ["/index.html" if path == "/" else path for status, _, path, _ in answers if status == 200]
    twice = sorted({path for path in whole if whole.count(path) > 1})
    if twice:
        raise Failure(f"{what}: the server sent {twice} whole more than once")
    return answers


def title_photo(s):
    """The title screen's photograph as the page shows it, in the screen's
    own pixels (twice as many each way on a screen of device pixel ratio 2)."""
    from PIL import Image
    s.shot()
    shot = Image.open(io.BytesIO(s.last_shot.raw)).convert("RGB")
    width, height = Image.open(os.path.join(ASSETS, "Image2.png")).size
    left, top = (s.scale * (origin + at) for origin, at in zip(s.origin, TITLE_PHOTO))
    return shot.crop((left, top, left + s.scale * width, top + s.scale * height))


def photo_is(s, pupil, file, what):
    """The title screen shows the photograph as file holds it, pixel for pixel."""
    from PIL import Image, ImageChops
    pupil.show(BUTTON4, "title")
    expected = Image.open(os.path.join(ASSETS, file)).convert("RGB")
    differs = ImageChops.difference(title_photo(s), expected).getbbox()
    if differs:
        s.keep_last_shot("photo")
        raise Failure(f"{what}: the title screen's photograph is not {file} pixel for pixel "
                      f"(it differs within {differs})")


def case_normal_screen(s, pupil):
    answers = first_visit(s, pupil, "the first visit on a normal screen")
    asked = sorted({path for _, _, path, _ in answers if path.lstrip("/") in s.on_demand() + s.when_asked()})
    if asked:
        raise Failure(f"a normal screen's visit fetched {asked}, which only a sharper screen draws "
                      "or only installing the app wants")
    photo_is(s, pupil, "Image2.png", "the first visit")
    s.stop_server()
    program_runs(s, pupil, "a visit without the server")
    photo_is(s, pupil, "Image2.png", "a visit without the server")


def case_sharp_screen(s, pupil):
    on_demand = s.on_demand()
    answers = first_visit(s, pupil, "the first visit on a screen of device pixel ratio 2", on_demand)
    for file in on_demand:
        sent = [(status, encoding) for status, encoding, path, _ in answers if path == "/" + file]
        if (200, "br") not in sent:
            raise Failure(f"{file} was not sent compressed with Brotli: {sent}")
    photo_is(s, pupil, "Image2@2x.png", "the first visit")
    s.stop_server()
    program_runs(s, pupil, "a visit without the server")
    photo_is(s, pupil, "Image2@2x.png", "a visit without the server")

    s.restart_server()
    old_version, _ = s.worker()
    new_version = publish_new_version(s, pupil, old_version)
    program_runs(s, pupil, "a visit with the new version published")
    pupil.step("the new version's worker keeps its own copy, the pictures at twice the size in it")
    s.wait_until_kept(new_version, on_demand)
    s.stop_server()
    program_runs(s, pupil, "a visit of the new version without the server")
    if s.js("return document.body.dataset.published") != "again":
        raise Failure("the page without the server is the old version")
    photo_is(s, pupil, "Image2@2x.png", "a visit of the new version without the server")


def case_no_sharp_pictures(s, pupil):
    from PIL import Image, ImageChops, ImageStat
    for file in s.on_demand():
        for copy in (file, file + ".br", file + ".gz"):
            os.remove(os.path.join(s.site, copy))
    pupil.step("a screen of device pixel ratio 2, the folder without the pictures at twice the size")
    s.open_page()
    pupil.expect_equal(screen_shown, "title", "the title screen")

    def noted():
        s.read_console()
        return any(NO_SHARP_PICTURES_NOTE in entry["message"] for entry in s.console)
    wait_for(noted, "the page to note that the pictures at twice the size were not loaded")
    pupil.step("the photograph is the normal picture, enlarged")
    shown = title_photo(s)
    normal = Image.open(os.path.join(ASSETS, "Image2.png")).convert("RGB")
    sharp = Image.open(os.path.join(ASSETS, "Image2@2x.png")).convert("RGB")
    if ImageChops.difference(shown, sharp).getbbox() is None:
        raise Failure("the photograph is the picture at twice the size, which the folder does not have")
    # Each two by two of the screen's pixels, averaged, is the normal picture's pixel, nearly.
    difference = ImageStat.Stat(ImageChops.difference(shown.resize(normal.size, Image.BOX), normal)).mean
    if max(difference) > 8:
        s.keep_last_shot("photo")
        raise Failure(f"the photograph is not the normal picture enlarged (mean difference {difference})")
    pupil.show(BUTTON1, "procedure")
    s.no_new_console_errors("without the pictures at twice the size", ("A bad HTTP response code (404)",
                                                                        "status of 404"))


def title_bars_are_the_programs(s, what):
    bars = s.js(TITLE_BARS_SCRIPT)
    if not bars:
        raise Failure(f"no title bar shows {what}")
    for title, icon, family in bars:
        if not icon.startswith("data:image/png;"):
            raise Failure(f"the title bar of {title!r} shows {icon[:40]}…, not the program's icon")
        if not family.replace('"', "").startswith("Liberation Sans"):
            raise Failure(f"the title bar of {title!r} is in the font {family}")
    return bars


def case_app(s, pupil):
    program_runs(s, pupil, "the first visit")
    pupil.step("the page's icon is fetched, and no request fails")
    icons = s.js("return [...document.querySelectorAll('link[rel~=icon]')].map(l => new URL(l.href).pathname)")
    if not icons:
        raise Failure("the page names no icon")
    wait_for(lambda: any(status in (200, 304) and path in icons for status, path in s.requests()),
             f"the browser to fetch the page's icon, one of {icons}")
    failed = [(status, path) for status, path in s.requests() if status >= 400 or path == "/favicon.ico"]
    if failed:
        raise Failure(f"requests failed or asked for what the folder does not have: {failed}")

    pupil.step("the manifest, as the browser reads it: the product's name, Russian, standalone, its icons")
    manifest = s.driver.execute_cdp_cmd("Page.getAppManifest", {})
    if manifest.get("errors"):
        raise Failure(f"the browser finds errors in the manifest: {manifest['errors']}")
    data = json.loads(manifest.get("data") or "{}")
    name = build_fact("AMMETER_PRODUCT_NAME")
    if data.get("name") != name or data.get("lang") != "ru" or data.get("display") != "standalone":
        raise Failure(f"the manifest names {data.get('name')!r} (expected {name!r}) in {data.get('lang')!r}, "
                      f"display {data.get('display')!r}")
    declared = [(icon["src"], icon["sizes"], icon["type"]) for icon in data.get("icons", [])]
    if not {"192x192", "512x512"} <= {sizes for _, sizes, _ in declared}:
        raise Failure(f"the manifest's icons lack 192 or 512 px: {declared}")
    folder = manifest["url"].rsplit("/", 1)[0]
    found = s.run_async(IMAGE_SIZES_SCRIPT, [f"{folder}/{src}" for src, _, _ in declared])
    if found != [[200, kind, sizes] for _, sizes, kind in declared]:
        raise Failure(f"the manifest's icons {declared} are, fetched: {found}")
    installability = s.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}).get("installabilityErrors")
    if installability:
        raise Failure(f"the browser would not install the page as an app: {installability}")

    pupil.step("the font the page brings along loads from the folder's file")
    font = s.run_async(FONT_SCRIPT)
    if font is None or font[0] != "Liberation Sans" or font[2] is not True:
        raise Failure(f"the page's own font (family, file, loaded) is {font}")

    pupil.step("the calculator's and a message box's title bars: the program's icon and font")
    s.click(CALCULATOR_BUTTON)
    wait_for(lambda: len(s.windows()) == 2, "the calculator to open")
    calculator = title_bars_are_the_programs(s, "with the calculator open")
    s.click(s.js(CLOSE_BUTTON_SCRIPT))
    wait_for(lambda: len(s.windows()) == 1, "the calculator to close")
    pupil.show(BUTTON2, "experiment")
    for key in (1, 2, 3):
        pupil.plug(key)
        pupil.expect(lambda shot, key=key: plugged(shot, 1, key), f"the plug of key {key}")
    pupil.plug(4)  # the last open key: the message box says one must stay open
    pupil.modal_box()
    box = title_bars_are_the_programs(s, "with the message box open")
    if {icon for _, icon, _ in calculator + box} != {calculator[0][1]}:
        raise Failure("the calculator and the message box show different icons in their title bars")
    others = [src for src in s.js(IMAGES_SCRIPT) if src != calculator[0][1]]
    if others:
        raise Failure(f"an image on the page is not the program's icon: {others[0][:60]}…")
    s.shot()
    s.keep_last_shot("title-bars")  # for a look by hand (AMMETER_E2E_KEEP)
    pupil.close_box()
    s.no_new_console_errors("with the windows' title bars")


def case_no_worker(s, pupil):
    worker = os.path.join(s.site, "service-worker.js")
    aside = worker + ".aside"
    # What the browser or the folder lacks, the script run before the page's
    # own, and the console entries the case may leave.
    for what, script, missing_file, allowed in (
            ("a browser without service workers", NO_SERVICE_WORKERS, False, ()),
            ("a browser that refuses to register the worker", REGISTER_REFUSED, False, ()),
            ("a folder without its worker", None, True, ("A bad HTTP response code (404)",))):
        pupil.step(what)
        added = None
        if script:
            added = s.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        if missing_file:
            os.rename(worker, aside)
        s.open_page()
        pupil.expect_equal(screen_shown, "title", "the title screen")
        if script == REGISTER_REFUSED:
            def noted():
                s.read_console()
                return any(NOT_KEPT_NOTE in entry["message"] for entry in s.console)
            wait_for(noted, "the page to note that the worker was not registered")
        if missing_file:
            wait_for(lambda: (404, "/service-worker.js") in s.requests(), "the browser to ask for the worker")
            os.rename(aside, worker)
        pupil.show(BUTTON1, "procedure")
        s.no_new_console_errors(f"in {what}", allowed)
        if added:
            s.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", added)
    if s.js("return navigator.serviceWorker.getRegistrations().then(r => r.length)"):
        raise Failure("a service worker was registered although none could be")


CASES = {"offline": case_offline, "new-version": case_new_version, "app": case_app, "no-worker": case_no_worker,
         "normal-screen": case_normal_screen, "sharp-screen": case_sharp_screen,
         "no-sharp-pictures": case_no_sharp_pictures}
# The screen's device pixel ratio of each case that is not on a normal screen.
SCALES = {"sharp-screen": 2, "no-sharp-pictures": 2}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        print(__doc__)
        return 2
    site, case = os.path.abspath(sys.argv[1]), sys.argv[2]
    skip_without_browser()

    def run(session):
        session.start()
        CASES[case](session, WebPupil(session))

    def report(failure, session, workdir):
        session.save_console()
        report_failure_tail(failure, session, workdir)

    return run_session(lambda workdir: SiteSession(site, workdir, SCALES.get(case, 1)), run, report, f"{case} of the web app",
                       f"ammeter-web-site-{case}-", keep=os.environ.get("AMMETER_E2E_KEEP"))


if __name__ == "__main__":
    sys.exit(main())
