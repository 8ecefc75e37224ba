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
WebGL draw call, then the frame it is presented in). Prints the medians.
"""

import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests"))

from harness.browser import BrowserSession, skip_without_browser  # noqa: E402
from harness.core import wait_for  # noqa: E402

# Notes the moment of the first frame drawn through WebGL, before the page's
# own script runs.
FIRST_FRAME_PROBE = """
window.__firstFrame = null;
const getContext = HTMLCanvasElement.prototype.getContext;
HTMLCanvasElement.prototype.getContext = function (type, attributes) {
  const gl = getContext.call(this, type, attributes);
  if (gl && /webgl/.test(type) && !gl.__probed) {
    gl.__probed = true;
    for (const name of ["drawArrays", "drawElements"]) {
      const draw = gl[name].bind(gl);
      gl[name] = function (...args) {
        if (window.__firstFrame === null) {
          window.__firstFrame = -1;
          requestAnimationFrame(() => { window.__firstFrame = performance.now(); });
        }
        return draw(...args);
      };
    }
  }
  return gl;
};
"""


def measure(site, workdir):
    session = BrowserSession(site, workdir)
    session.start()
    try:
        session.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_FRAME_PROBE})
        session.driver.get(session.address)
        first = wait_for(lambda: (v := session.driver.execute_script("return window.__firstFrame")) and v > 0 and v,
                         "the first frame")
        transferred = session.driver.execute_script(
            "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
            ".reduce((sum, e) => sum + e.transferSize, 0);")
        return first, transferred
    finally:
        session.cleanup()


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 5
    skip_without_browser()
    import tempfile
    pages = {"the program": os.path.join(build, "site"), "the bare window": os.path.join(build, "bare-site")}
    results = {name: [] for name in pages}
    for _ in range(runs):
        for name, site in pages.items():
            with tempfile.TemporaryDirectory(prefix="ammeter-web-bench-") as workdir:
                results[name].append(measure(site, workdir))
    for name, values in results.items():
        frames = [v[0] for v in values]
        sent = [v[1] for v in values]
        print(f"{name}: first frame {statistics.median(frames):.0f} ms (of {', '.join(f'{v:.0f}' for v in frames)}), "
              f"{statistics.median(sent) / 1e6:.2f} MB transferred")
    return 0


if __name__ == "__main__":
    sys.exit(main())
