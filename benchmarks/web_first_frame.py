#!/usr/bin/env python3
"""Hand-run: the web build's download and start-up in Debian's headless
Chromium, beside a bare Qt window built the same way (benchmarks/bare_window,
in the web build with -DAMMETER_BENCHMARKS=ON) and published with the same
page.

    /usr/bin/python3 benchmarks/web_first_frame.py BUILD_WEB [RUNS]

For each page, in RUNS interleaved runs (5 by default), each in a new browser
profile: the bytes transferred (the page, the script and the .wasm as the
server sends them, Brotli where the browser accepts it) and the milliseconds
from the navigation's start to the first frame the program draws (the first
picture the web platform puts into a window's canvas, then the frame it is
presented in), and on the way the moments the .wasm has been downloaded,
compiled and instantiated and the first picture put in (drawn). Prints the
medians and the program's first frame against the bare window's. The bare
window is built into BUILD_WEB/bare-site/ once the folder is configured with
-DAMMETER_BENCHMARKS=ON (README.md, «В браузере», tells how).

The bare window is the one with one button and one label, the same yardstick
as on the desktop (BARE_WINDOW_WIDGETS=1, given through the page's query
string). Each first frame drawn is checked to hold more than the white
background, so that the one timed is the window's first real picture; the
first run's are saved as PNG files into BUILD_WEB/first-frames/ to be looked
at.
"""

import base64
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests"))

from harness.browser import BrowserSession, skip_without_browser  # noqa: E402
from harness.core import Failure, wait_for  # noqa: E402

# The pages, each as published folder and query string; the bare window's
# settings are its environment on the desktop, its page's query here.
PAGES = {
    "the program": ("site", ""),
    "the bare window": ("bare-site", "?BARE_WINDOW_WIDGETS=1"),
}

# Notes the moments the .wasm is compiled and instantiated, and those of the
# first frame: Qt's web platform draws a window by putting its backing
# store's picture into the window's 2D canvas (putImageData), in an animation
# frame's callback, and the picture is on the screen by the next frame. A
# copy of that first picture is kept, since the platform puts its later
# frames from the same ImageData. Runs before the page's own script.
FIRST_FRAME_PROBE = """
window.__firstFrame = null;
window.__phases = {};
for (const step of ["compile", "instantiate"]) {
  const original = WebAssembly[step];
  WebAssembly[step] = function (...args) {
    return original.apply(this, args).then((result) => {
      window.__phases[step] = window.__phases[step] || performance.now();
      return result;
    });
  };
}
const putImageData = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
  const result = putImageData.call(this, image, ...rest);
  if (window.__firstFrame === null) {
    window.__firstFrame = -1;
    window.__phases.drawn = performance.now();
    window.__firstPicture = new ImageData(new Uint8ClampedArray(image.data), image.width, image.height);
    requestAnimationFrame(() => { window.__firstFrame = performance.now(); });
  }
  return result;
};
"""

# The first picture as a PNG (a data: address), its size, and how many of its
# pixels are drawn beside the window's white background.
FIRST_PICTURE = """
const picture = window.__firstPicture;
const canvas = document.createElement('canvas');
canvas.width = picture.width;
canvas.height = picture.height;
canvas.getContext('2d').putImageData(picture, 0, 0);
const d = picture.data;
let drawn = 0;
for (let i = 0; i < d.length; i += 4) {
  if (d[i + 3] !== 0 && (d[i] !== 255 || d[i + 1] !== 255 || d[i + 2] !== 255)) drawn++;
}
return [canvas.toDataURL('image/png'), picture.width, picture.height, drawn];
"""


# The moments of one load, in ms from the navigation's start, in their order.
PHASES = ("downloaded", "compiled", "instantiated", "drawn", "first frame")
MOMENTS = """
const wasm = performance.getEntriesByType('resource').find(e => /\\.wasm$/.test(e.name));
return [wasm ? wasm.responseEnd : null, window.__phases.compile, window.__phases.instantiate,
        window.__phases.drawn, window.__firstFrame];
"""


def measure(site, query, workdir):
    """({phase: ms} of PHASES, bytes transferred, the first picture as PNG
    bytes, its size) of one load of the page in a new profile."""
    session = BrowserSession(site, workdir)
    session.start()
    try:
        session.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_FRAME_PROBE})
        session.driver.get(session.address + query)
        wait_for(lambda: (v := session.driver.execute_script("return window.__firstFrame")) and v > 0,
                 "the first frame")
        moments = dict(zip(PHASES, session.driver.execute_script(MOMENTS)))
        transferred = session.driver.execute_script(
            "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
            ".reduce((sum, e) => sum + e.transferSize, 0);")
        address, width, height, drawn = session.driver.execute_script(FIRST_PICTURE)
        if drawn == 0:
            raise Failure(f"the first frame drawn of {site}{query} ({width} x {height}) is blank: only the white "
                          "background")
        png = base64.b64decode(address.split(",", 1)[1])
        return moments, transferred, png, (width, height)
    finally:
        session.cleanup()


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 5
    skip_without_browser()
    frames_dir = os.path.join(build, "first-frames")
    os.makedirs(frames_dir, exist_ok=True)
    results = {name: [] for name in PAGES}
    for run in range(runs):
        # Each page first in every other run, so neither always follows the other.
        order = list(PAGES) if run % 2 == 0 else list(reversed(PAGES))
        for name in order:
            folder, query = PAGES[name]
            with tempfile.TemporaryDirectory(prefix="ammeter-web-bench-") as workdir:
                moments, transferred, png, size = measure(os.path.join(build, folder), query, workdir)
            results[name].append((moments, transferred))
            if run == 0:
                path = os.path.join(frames_dir, folder + ".png")
                with open(path, "wb") as f:
                    f.write(png)
                print(f"{name}: first frame {size[0]} x {size[1]}, saved as {path}")
    for name, values in results.items():
        frames = [moments["first frame"] for moments, _ in values]
        steps = ", ".join(f"{phase} {statistics.median(m[phase] for m, _ in values):.0f}"
                          for phase in PHASES[:-1] if all(m[phase] is not None for m, _ in values))
        print(f"{name}: first frame {statistics.median(frames):.0f} ms (of {', '.join(f'{v:.0f}' for v in frames)}; "
              f"medians: {steps}), {statistics.median(sent for _, sent in values) / 1e6:.2f} MB transferred")
    program, bare = ([moments["first frame"] for moments, _ in results[name]] for name in PAGES)
    print(f"the program's first frame against the bare window's: "
          f"{statistics.median(program) / statistics.median(bare):.2f} x "
          f"(run by run: {', '.join(f'{p / b:.2f}' for p, b in zip(program, bare))})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
