#!/usr/bin/env python3
"""The program in a real window, on a private X server (Xvfb), driven by xdotool:
- each way of ending it from outside keeps the planner page being typed: SIGINT, SIGTERM,
  SIGHUP, the window's close button (WM_DELETE_WINDOW, as a window manager sends it) and the
  X server going away;
- the click that gives the window the focus, while another X client's window has it, is a
  click like any other;
- without a session bus, the program leaves no D-Bus daemon behind.
window_test.py ORVA"""
import os
import signal
import subprocess
import sys
import tempfile
import time

from x_client import Xlib, start_xvfb

ORVA = os.path.realpath(sys.argv[1])
CLOCK = "1986-09-01T09:00"
# Screen pixels of the Desk title, its "Calender" entry, a day, the first work-list line and
# the alarm switch; at --scale 1 they are the window's own.
DESK, CALENDER, DAY, WORK_LINE, ALARM_SWITCH = (40, 10), (60, 75), (288, 200), (200, 321), (332, 329)


class Session:
    """A private X server with the program in a window on it."""

    def __init__(self, work, env=None):
        self.work, self.data = work, f"{work}/data"
        os.mkdir(self.data)
        self.xvfb, self.display = start_xvfb()
        self.env = dict(env or os.environ, DISPLAY=self.display)
        # Under AddressSanitizer the window's run ends with 240 bytes reported lost in a
        # library SDL has unloaded by then, which the leak check can no longer name; the
        # program's own leaks are checked by its headless runs.
        if "ASAN_OPTIONS" in self.env:
            self.env["ASAN_OPTIONS"] += ":detect_leaks=0"
        self.proc = subprocess.Popen([ORVA, "--scale", "1", "--data", self.data, "--clock", CLOCK,
                                      "--no-notify", "--mute"], env=self.env, cwd=work)
        out = self.xdotool("search", "--sync", "--pid", str(self.proc.pid), capture=True)
        self.window = out.split()[0]

    def xdotool(self, *args, capture=False):
        done = subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=30,
                              capture_output=capture, text=True)
        return done.stdout

    def click(self, at, *before):
        self.xdotool(*before, "mousemove", "--window", self.window, str(at[0]), str(at[1]),
                     "click", "1")

    def open_calendar(self):
        # Give the program its start-up and take the focus, then as a person: onto the
        # title, which drops the menu, and down to the entry.
        time.sleep(1.5)
        self.xdotool("windowfocus", "--sync", self.window)
        self.xdotool("mousemove", "--window", self.window, *map(str, DESK), "sleep", "0.3")
        self.click(CALENDER)
        time.sleep(1)

    def type_into_page(self):
        self.click(DAY)
        time.sleep(1)
        self.click(WORK_LINE)
        time.sleep(0.3)
        self.xdotool("type", "call the bank")
        time.sleep(1)

    def wait(self):
        try:
            return self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return self.proc.wait()

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.xvfb.poll() is None:
            self.xvfb.terminate()
            self.xvfb.wait()


def page_kept(data):
    out = subprocess.run([ORVA, "days", "list", "1986-09-01", "--data", data, "--clock", CLOCK],
                         capture_output=True, text=True, check=False)
    return "1. call the bank" in out.stdout, out.stdout + out.stderr


def close_button(s):
    x = Xlib(s.display)
    x.close_request(int(s.window))
    x.close()


WAYS = {
    "SIGINT": lambda s: s.proc.send_signal(signal.SIGINT),
    "SIGTERM": lambda s: s.proc.send_signal(signal.SIGTERM),
    "SIGHUP": lambda s: s.proc.send_signal(signal.SIGHUP),
    "close button": close_button,
    "X server gone": lambda s: s.xvfb.terminate(),
}


def end_keeps_page(way):
    with tempfile.TemporaryDirectory() as work:
        s = Session(work)
        try:
            s.open_calendar()
            s.type_into_page()
            WAYS[way](s)
            status = s.wait()
        finally:
            s.end()
        if status != 0:
            return f"{way}: status {status}"
        ok, page = page_kept(s.data)
        return None if ok else f"{way}: the page was not kept: {page}"


def focusing_click_counts():
    with tempfile.TemporaryDirectory() as work:
        s = Session(work)
        x = None
        try:
            s.open_calendar()
            x = Xlib(s.display)
            x.focused_window()
            # The focus comes and the button goes down a moment later, as when a window
            # manager gives the focus on the click.
            s.click(ALARM_SWITCH, "windowfocus", s.window)
            time.sleep(1)
            switched = os.path.exists(f"{s.data}/C/PLANOX/TIMFILE/00000100")
            s.proc.send_signal(signal.SIGTERM)
            s.wait()
        finally:
            if x:
                x.close()
            s.end()
        return None if switched else "the click that gave the window the focus was dropped"


def no_bus_daemon_left():
    """Without a session bus the program starts none: dbus-launch would note one it started
    for the display under ~/.dbus/session-bus."""
    with tempfile.TemporaryDirectory() as work:
        home, runtime = f"{work}/home", f"{work}/runtime"
        os.mkdir(home)
        os.mkdir(runtime)
        env = {k: v for k, v in os.environ.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime)
        s = Session(work, env)
        try:
            time.sleep(2)
            s.proc.send_signal(signal.SIGTERM)
            s.wait()
        finally:
            s.end()
        noted = []
        for root, _, files in os.walk(f"{home}/.dbus"):
            noted += [os.path.join(root, f) for f in files]
        for path in noted:  # the daemon started, ended here so that it does not linger
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    if line.startswith("DBUS_SESSION_BUS_PID="):
                        os.kill(int(line.split("=", 1)[1]), signal.SIGTERM)
        return f"a session bus was started: {noted}" if noted else None


failures = [f for f in [end_keeps_page(w) for w in WAYS] +
            [focusing_click_counts(), no_bus_daemon_left()] if f]
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
