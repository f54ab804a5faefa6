#!/usr/bin/env python3
"""Every way the program is ended keeps the card line or the planner page being edited, as
leaving it with Return or EXIT would: the script's quit (the window's close button), the end
of the script, Ctrl-C once or twice, SIGTERM and SIGHUP. The program runs headless with its
script read from a pipe, so that it is still running, waiting for the next line, when the end
comes. ends_test.py ORVA"""
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

ORVA = os.path.realpath(sys.argv[1])
CLOCK = "1986-09-01T09:00"

# What is typed before the end, and how what it keeps is read back.
CARD_LINE = """wait 1s
menu Desk Cardfile
button Cancel
menu Card "New card"
type Zebra
key Return
key Return
type call the bank
"""
PLANNER_PAGE = """wait 1s
menu Desk Calender
wait 1s
click 288 200
wait 1s
click 200 321
type call the bank
"""


def card_lines(data):
    out = subprocess.run([ORVA, "cards", "export", f"{data}/C/PLANOX/CARDFILE/STANDARD.DTA",
                          "--format", "json"], capture_output=True, text=True, check=False)
    return json.loads(out.stdout)[0]["lines"] if out.returncode == 0 else out.stderr


def day_page(data):
    out = subprocess.run([ORVA, "days", "list", "1986-09-01", "--data", data, "--clock", CLOCK],
                         capture_output=True, text=True, check=False)
    return out.stdout + out.stderr


def card_kept(data):
    lines = card_lines(data)
    return isinstance(lines, list) and lines[0] == "call the bank", lines


def page_kept(data):
    page = day_page(data)
    return "1. call the bank" in page, page


def send(signals):
    def end(proc):
        for sig in signals:
            proc.send_signal(sig)
            time.sleep(0.2)
    return end


def line(text):
    def end(proc):
        proc.stdin.write(text)
        proc.stdin.flush()
    return end


def close_input(proc):
    proc.stdin.close()


WAYS = {
    "quit": line("quit\n"),
    "end of script": close_input,
    "Ctrl-C": send([signal.SIGINT]),
    "Ctrl-C twice": send([signal.SIGINT, signal.SIGINT]),
    "SIGTERM": send([signal.SIGTERM]),
    "SIGHUP": send([signal.SIGHUP]),
}
STATES = {"card line": (CARD_LINE, card_kept), "planner page": (PLANNER_PAGE, page_kept)}


def wait_for(path, seconds=20):
    deadline = time.monotonic() + seconds
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def run(state, way):
    prelude, kept = STATES[state]
    with tempfile.TemporaryDirectory() as work:
        data, ready = f"{work}/data", f"{work}/ready.json"
        os.mkdir(data)
        proc = subprocess.Popen([ORVA, "--script", "-", "--data", data, "--clock", CLOCK],
                                stdin=subprocess.PIPE, text=True, cwd=work)
        try:
            # The dump is written once every line before it has run: the program then waits
            # for the next line.
            proc.stdin.write(prelude + f"dump {ready}\n")
            proc.stdin.flush()
            if not wait_for(ready):
                return f"the script did not reach its end: {state}, {way}"
            WAYS[way](proc)
            status = proc.wait(timeout=30)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        if status != 0:
            return f"{state}, {way}: status {status}"
        ok, got = kept(data)
        return None if ok else f"{state}, {way}: not kept: {got}"


failures = [f for f in (run(s, w) for s in STATES for w in WAYS) if f]
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
