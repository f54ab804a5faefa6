#!/usr/bin/env python3
"""The program in the background, on a private X server (Xvfb) with a real notification
service (python3-dbusmock's) on a private session bus:
- it starts with no window shown, and orva sync and orva days import run beside it, also
  while an alarm's alert waits for its answer;
- the appointment the sync brought rings at its alarm time, as a notification;
- picking the notification shows the window; its close button hides it again;
- a second orva on the same data shows the first one's window and ends with status 0; a
  second orva --background leaves it hidden.
Every wait is bounded.
background_test.py ORVA"""
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import dbus
import dbusmock

from x_client import Xlib, start_xvfb

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))
from waiting import wait_until  # noqa: E402

ORVA = os.path.realpath(sys.argv[1])
# The alarm comes at the first tick after 9:01, about twenty seconds after the start.
START = "1986-09-01T09:00:40"
CLOCK = "1986-09-01T09:00"
NOTIFICATIONS = "org.freedesktop.Notifications"
EVENT = """BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//background test//EN
BEGIN:VEVENT
UID:{uid}@background.test
DTSTAMP:19860901T000000Z
DTSTART:{start}
SUMMARY:{summary}
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:{summary}
TRIGGER:-PT1M
END:VALARM
END:VEVENT
END:VCALENDAR
"""


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return ""


class Background(dbusmock.DBusTestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        work = self.work.name
        self.data, runtime = f"{work}/data", f"{work}/runtime"
        os.mkdir(self.data)
        os.mkdir(runtime, 0o700)
        self.start_session_bus()
        self.log = open(f"{work}/service.log", "w")
        self.service, self.mock = self.spawn_server_template("notification_daemon", {},
                                                             stdout=self.log)
        self.xvfb, self.display = start_xvfb()
        self.env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=runtime,
                        DBUS_SESSION_BUS_ADDRESS=os.environ["DBUS_SESSION_BUS_ADDRESS"])
        # As in the window test: a library SDL has unloaded leaves a leak nobody can name.
        if "ASAN_OPTIONS" in self.env:
            self.env["ASAN_OPTIONS"] += ":detect_leaks=0"
        self.proc = None

    def tearDown(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.xvfb.terminate()
        self.xvfb.wait()
        self.service.terminate()
        self.service.wait(timeout=10)
        self.log.close()
        self.stop_dbus(self.session_bus_pid)
        self.work.cleanup()

    def orva(self, *args, timeout_s=30):
        return subprocess.run([ORVA, *args], env=self.env, capture_output=True, text=True,
                              timeout=timeout_s)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                              timeout=30)

    def shown(self):
        """Whether the program's window is mapped."""
        found = self.xdotool("search", "--onlyvisible", "--pid", str(self.proc.pid))
        return found.returncode == 0 and found.stdout.strip() != ""

    def notifications(self):
        return [list(args) for _, name, args in self.mock.GetCalls() if str(name) == "Notify"]

    def start(self):
        self.proc = subprocess.Popen([ORVA, "--background", "--scale", "1", "--data", self.data,
                                      "--clock", START, "--mute"], env=self.env)
        found = self.xdotool("search", "--sync", "--pid", str(self.proc.pid))
        self.assertEqual(found.returncode, 0, found.stderr)
        self.window = found.stdout.split()[0]
        wait_until(lambda: read(f"{self.data}/C/orva.run") ==
                   f"{self.proc.pid} orva in the background\n", "the program lock")

    def import_beside(self):
        """A sync brings the bank's appointment, a days import the dentist's of the next day."""
        calendar = f"{self.work.name}/calendar"
        os.mkdir(calendar)
        with open(f"{calendar}/bank.ics", "w") as f:
            f.write(EVENT.format(uid="bank", start="19860901T090200", summary="Bank"))
        sync = self.orva("sync", "--calendar", calendar, "--data", self.data, "--clock", CLOCK)
        self.assertEqual(sync.returncode, 0, sync.stderr)
        with open(f"{self.work.name}/dentist.ics", "w") as f:
            f.write(EVENT.format(uid="dentist", start="19860902T100000", summary="Dentist"))
        days = self.orva("days", "import", f"{self.work.name}/dentist.ics", "--data", self.data,
                         "--clock", CLOCK)
        self.assertEqual(days.returncode, 0, days.stderr)

    def test_alarms_come_as_notifications_and_the_window_when_asked_for(self):
        self.start()
        time.sleep(1)
        self.assertFalse(self.shown(), "the window is shown at the start")
        self.import_beside()

        notify = wait_until(self.notifications, "the alarm's notification", timeout_s=90)
        self.assertEqual(len(notify), 1)
        summary, body = notify[0][3], notify[0][4]
        self.assertEqual(summary, "ORVA Office:")
        self.assertIn("You have an appointment at 9:02Hours", body)
        self.assertIn("Bank", body)
        self.assertFalse(self.shown(), "the alarm showed the window")
        # The alert waits for its answer; the commands run all the same.
        with open(f"{self.work.name}/lunch.ics", "w") as f:
            f.write(EVENT.format(uid="lunch", start="19860901T120000", summary="Lunch"))
        lunch = self.orva("days", "import", f"{self.work.name}/lunch.ics", "--data", self.data,
                          "--clock", CLOCK)
        self.assertEqual(lunch.returncode, 0, lunch.stderr)

        # The person picks the notification.
        self.mock.EmitSignal(NOTIFICATIONS, "ActionInvoked", "us",
                             dbus.Array([dbus.UInt32(1), "default"], signature="v"),
                             signature="sssav")
        wait_until(self.shown, "the window after the notification was picked")

        # The close button hides the window; the program goes on.
        x = Xlib(self.display)
        x.close_request(int(self.window))
        x.close()
        wait_until(lambda: not self.shown(), "the window hidden by its close button")
        self.assertIsNone(self.proc.poll())

        # A second start in the background leaves it as it is.
        again = self.orva("--background", "--data", self.data, "--mute", timeout_s=30)
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn(f"orva in the background (pid {self.proc.pid}), which goes on", again.stderr)
        time.sleep(1)
        self.assertFalse(self.shown(), "a second start in the background showed the window")

        second = self.orva("--data", self.data, "--mute", timeout_s=30)
        self.assertEqual((second.returncode, second.stderr), (0, ""))
        wait_until(self.shown, "the window shown for the second start")

        self.proc.send_signal(signal.SIGTERM)
        self.assertEqual(self.proc.wait(timeout=60), 0)
        page = self.orva("days", "list", "1986-09-02", "--data", self.data, "--clock", CLOCK)
        self.assertIn("Dentist", page.stdout)
        today = self.orva("days", "list", "1986-09-01", "--data", self.data, "--clock", CLOCK)
        self.assertIn("Bank", today.stdout)
        self.assertIn("Lunch", today.stdout)

    def test_background_wants_a_window_and_notifications(self):
        for options in (["--headless", "--script", "/dev/null"], ["--no-notify"]):
            run = self.orva("--background", *options, "--data", self.data)
            self.assertEqual(run.returncode, 2, options)
            self.assertIn("--background", run.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
