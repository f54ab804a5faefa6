#!/usr/bin/env python3
"""ORVA Desk in a headless Chromium, for what only the browser has: typing through the text
field, the drive kept across a reload and a closed tab, one tab at a time, the drive as an
archive and back, the tune's timing.

Usage: browser_test.py SITE_DIR CASE, CASE one of the functions named in CASES."""
import io
import os
import sys
import tarfile
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

CARDS = "/data/C/PLANOX/CARDFILE/STANDARD."


def cp437(text):
    return list(text.encode("cp437"))


def contains(data, part):
    data = bytes(data or [])
    return bytes(part) in data


def check(ok, *seen):
    if not ok:
        sys.exit("check failed: " + " ".join(repr(s)[:300] for s in seen))


def new_card_file(page, title):
    """A new standard card file from the Desk menu, and a card of title in it, editing its first
    line."""
    page.click(40, 9)
    page.click(96, 59, 0.6)  # Desk: Cardfile, into the item selector
    page.type("STANDARD.DTA")
    page.key("Enter", 13, 0.6)
    page.key("Enter", 13, 0.6)  # the alert's Create
    new_card(page, title)
    page.key("Enter", 13)  # onto its first line


def new_card(page, title):
    """A card of title in the card window, from the Card menu."""
    page.click(164, 9)
    page.click(172, 27, 0.4)  # Card: New card
    page.type(title)
    page.key("Enter", 13, 0.4)


def second_tab_waiting(browser):
    """A tab opened beside one that runs, once it says that it waits."""
    first = browser.new_page()
    first.wait_running()
    new_card_file(first, "Erste")
    first.key("Escape", 27)
    second = browser.new_page()
    second.wait_for("typeof page !== 'undefined' && !document.getElementById('notice').hidden")
    return first, second


def typing_and_reload(browser):
    """Umlauts and sharp s typed as text reach the card in code page 437; a reload in the
    middle of a line keeps the card and the line."""
    page = browser.new_page()
    page.wait_running()
    new_card_file(page, "Äpfel")
    page.type("Größe ")
    # a dead key: the accent composed first, the letter that takes it after
    page.call("Input.imeSetComposition", {"text": "^", "selectionStart": 1, "selectionEnd": 1})
    page.type("ê")
    check(contains(page.file(CARDS + "NDX"), cp437("Äpfel")), page.file(CARDS + "NDX"))
    page.call("Page.reload")
    page.wait_running()
    check(contains(page.file(CARDS + "NDX"), cp437("Äpfel")), page.file(CARDS + "NDX"))
    check(contains(page.file(CARDS + "DTA"), cp437("Größe ê")), page.file(CARDS + "DTA"))


def closed_tab(browser):
    """A tab closed while a line is being typed keeps the line: the quit path runs as the page
    goes, and its save reaches the browser's store."""
    page = browser.new_page()
    page.wait_running()
    new_card_file(page, "Zebra")
    page.type("Mitte der Zeile")
    page.close()
    time.sleep(1)
    again = browser.new_page()
    again.wait_running()
    check(contains(again.file(CARDS + "DTA"), cp437("Mitte der Zeile")), again.file(CARDS + "DTA"))


def two_tabs(browser):
    """A second tab waits while the first runs, and starts on the first one's files once it
    has closed."""
    first, second = second_tab_waiting(browser)
    text = second.eval("document.getElementById('notice-text').textContent")
    check("another tab" in text, text)
    check(not second.eval("page.running"), "the second tab runs beside the first")
    first.close()
    second.wait_running()
    check(contains(second.file(CARDS + "NDX"), cp437("Erste")), second.file(CARDS + "NDX"))


def read_only_tab(browser):
    """A second tab opened read-only shows the drive but keeps nothing it changes: the first
    tab's cards stay as they were."""
    first, second = second_tab_waiting(browser)
    second.eval("document.getElementById('notice-button').click()")  # Open read-only
    second.wait_running()
    check(second.eval("document.title").endswith("(read-only)"), second.eval("document.title"))
    check(contains(second.file(CARDS + "NDX"), cp437("Erste")), second.file(CARDS + "NDX"))
    second.click(40, 9)
    second.click(96, 59, 0.6)  # Desk: Cardfile, the standard set at once
    new_card(second, "Zweite")
    second.key("Escape", 27, 0.4)
    check(contains(second.file(CARDS + "NDX"), cp437("Zweite")), second.file(CARDS + "NDX"))
    second.close()
    first.close()
    time.sleep(1)
    third = browser.new_page()
    third.wait_running()
    check(contains(third.file(CARDS + "NDX"), cp437("Erste")), third.file(CARDS + "NDX"))
    check(not contains(third.file(CARDS + "NDX"), cp437("Zweite")), "the read-only tab saved")


def program_end(browser):
    """The desktop's Quit ends the program: the page says so, and gives up the drive, so that
    another tab starts at once."""
    page = browser.new_page()
    page.wait_running()
    page.click(88, 9)
    page.click(104, 27, 0.5)  # File: Quit
    page.wait_for("!document.getElementById('notice').hidden")
    text = page.eval("document.getElementById('notice-text').textContent")
    check("has ended" in text, text)
    other = browser.new_page()
    other.wait_running()


def archive_round_trip(browser):
    """The drive as the page archives it holds the card file in its C folder, for tar and the
    desktop program; loaded back, the archive replaces the drive: a card made after it is gone
    once the page has started again."""
    page = browser.new_page()
    page.wait_running()
    new_card_file(page, "Zebra")
    page.key("Escape", 27, 0.4)
    made = page.eval("Tar.write(page.store.files(), Date.now()).arrayBuffer()"
                     ".then(b => Array.from(new Uint8Array(b)))")
    with tarfile.open(fileobj=io.BytesIO(bytes(made))) as t:
        member = t.extractfile("C/PLANOX/CARDFILE/STANDARD.NDX")
        check(contains(list(member.read()), cp437("Zebra")), t.getnames())
    new_card(page, "Zweite")
    page.key("Escape", 27, 0.4)
    check(contains(page.file(CARDS + "NDX"), cp437("Zweite")), page.file(CARDS + "NDX"))
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "drive.tar")
        with open(path, "wb") as f:
            f.write(bytes(made))
        node = page.call("DOM.getDocument")["root"]["nodeId"]
        field = page.call("DOM.querySelector", {"nodeId": node, "selector": "#archive"})["nodeId"]
        page.call("DOM.setFileInputFiles", {"nodeId": field, "files": [path]})
        page.accept_dialog()
        page.wait_for("performance.getEntriesByType('navigation')[0].type === 'reload'")
    page.wait_running()
    check(contains(page.file(CARDS + "NDX"), cp437("Zebra")), page.file(CARDS + "NDX"))
    check(not contains(page.file(CARDS + "NDX"), cp437("Zweite")), page.file(CARDS + "NDX"))


# Records the start of every oscillator: the time and the frequency.
RECORD_TONES = """
window.orvaTones = [];
(function() {
  var make = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function() {
    var o = make.call(this), start = o.start.bind(o);
    o.start = function(when) {
      window.orvaTones.push([performance.now(), o.frequency.value]);
      return start(when);
    };
    return o;
  };
})();
"""

# The information box's tune: each tone's frequency and its start from the first, in ms.
INFO_TUNE = [(196, 0), (261, 90), (261, 360), (329, 450), (329, 720), (391, 810), (329, 1170),
             (329, 1470), (439, 1530), (439, 1800), (391, 1890), (329, 2160), (348, 2250)]


def tune_timing(browser):
    """The information box's picture double-clicked plays its tune through Web Audio once the
    first click has let the page make sound, each tone at its time."""
    page = browser.new_page(before_load=RECORD_TONES)
    page.wait_running()
    page.click(40, 9)
    page.click(96, 59, 0.6)
    page.click(392, 321, 0.6)  # the item selector's Cancel
    page.click(40, 9)
    page.click(96, 27, 0.8)  # Desk: the information box
    page.click(259, 297, 0)
    page.click(259, 297, 0)
    page.wait_for(f"window.orvaTones.length >= {len(INFO_TUNE)}", timeout=10)
    tones = page.eval("window.orvaTones")
    check([round(f) for _, f in tones] == [f for f, _ in INFO_TUNE], tones)
    first = tones[0][0]
    for (t, _), (_, want) in zip(tones, INFO_TUNE):
        check(abs(t - first - want) < 60, t - first, want, tones)


CASES = {f.__name__: f for f in (typing_and_reload, closed_tab, two_tabs, read_only_tab,
                                  program_end, archive_round_trip, tune_timing)}


def main():
    site, case = sys.argv[1], sys.argv[2]
    browser = cdp.Chromium(site)
    try:
        CASES[case](browser)
    finally:
        browser.close()


if __name__ == "__main__":
    main()
