#!/usr/bin/env python3
"""How fast the browser build shows itself: bench/web/paint.py SITE_DIR [RUNS]

SITE_DIR is build/web/web of the preset web. In a headless Chromium with a fresh profile it
measures, over RUNS fresh tabs (default 5):
- first paint: from the navigation's start to the end of the canvas's first drawing, in ms;
- a redraw: the program's handling of a click on the Desk menu's title, which opens and
  draws the menu and puts the screen on the canvas, and of the click that closes it again;
- the canvas alone: one putImageData of the whole screen.
Prints the median and the range of each. Nothing in the page is changed: the measuring is
wrapped around the browser's own functions before the page loads."""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "web"))
import cdp  # noqa: E402

MEASURE = """
window.orvaPaints = [];
window.orvaHandlers = [];
(function() {
  var put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function() {
    var t0 = performance.now();
    var r = put.apply(this, arguments);
    window.orvaPaints.push([t0, performance.now() - t0]);
    return r;
  };
  var add = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function(type, listener, options) {
    if (type !== 'pointerdown') return add.call(this, type, listener, options);
    return add.call(this, type, function(e) {
      var t0 = performance.now();
      listener.call(this, e);
      window.orvaHandlers.push(performance.now() - t0);
    }, options);
  };
})();
"""


def summary(name, values, unit="ms"):
    print(f"{name}: median {statistics.median(values):.2f} {unit}, "
          f"{min(values):.2f}..{max(values):.2f} over {len(values)}")


def main():
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    browser = cdp.Chromium(site)
    first, redraw, canvas = [], [], []
    try:
        for _ in range(runs):
            page = browser.new_page(before_load=MEASURE)
            page.wait_running()
            first.append(page.eval("orvaPaints[0][0] + orvaPaints[0][1]"))
            for _ in range(5):
                page.click(40, 9, 0.1)
                page.click(300, 300, 0.1)
            redraw.extend(page.eval("orvaHandlers"))
            canvas.extend(p[1] for p in page.eval("orvaPaints"))
            page.close()
            time.sleep(0.3)
    finally:
        browser.close()
    size = os.path.getsize(os.path.join(site, "orva.wasm"))
    print(f"orva.wasm: {size} bytes, orva.js: {os.path.getsize(os.path.join(site, 'orva.js'))} bytes")
    summary("first paint after navigation", first)
    summary("click handled and drawn", redraw)
    summary("putImageData of the screen", canvas)


if __name__ == "__main__":
    main()
