"""Desktop notifications against a real notification service: python3-dbusmock's template of
the freedesktop service, on a private session bus that each test starts and stops.

    notify_service_test.py ORVA ORVA_TESTACC DESKTOP_NOTIFIER_TEST

Headless runs stand for the window: 'focus out' is the window losing the focus. Every wait
is bounded."""
import os
import subprocess
import sys
import tempfile
import unittest

import dbusmock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "kit"))
from waiting import wait_until  # noqa: E402

ORVA, TESTACC, NOTIFIER_TEST = sys.argv[1:4]
RUN_TIMEOUT_S = 120

# The calendar opens, the clock switch shows the alarm time, two digits set its hour to 7,
# the alarm switch turns the call on and the clock switch shows the time again; the alarm
# call comes at 7:00, its tones first.
ALARM_AT_SEVEN = """wait 1s
menu Desk Calender
wait 1s
click 236 329
click 272 329
type 07
click 332 329
click 236 329
"""
ALARM_COMES = """wait 2m
wait 10s
expect-text "You have an alarm call!"
"""
CLOCK = ["--clock", "1986-09-01T06:58"]


class NotificationService(dbusmock.DBusTestCase):
    """A private bus per test, with the notification service on it unless a test says not."""
    with_service = True

    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.start_session_bus()
        self.env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=os.environ["DBUS_SESSION_BUS_ADDRESS"])
        self.env.pop("DISPLAY", None)
        self.mock = None
        if self.with_service:
            self.log = open(os.path.join(self.work.name, "service.log"), "w")
            self.service, self.mock = self.spawn_server_template(
                "notification_daemon", {}, stdout=self.log)

    def tearDown(self):
        if self.mock is not None:
            self.service.terminate()
            self.service.wait(timeout=10)
            self.log.close()
        self.stop_dbus(self.session_bus_pid)
        self.work.cleanup()

    def calls(self, method=None):
        calls = [(str(name), list(args)) for _, name, args in self.mock.GetCalls()]
        return [c for c in calls if method is None or c[0] == method]

    def orva(self, script, *options, program=None):
        """Runs a whole script and returns (status, stderr)."""
        data = os.path.join(self.work.name, "data")
        run = subprocess.run(
            [program or ORVA, "--headless", "--script", "-", "--data", data, *options],
            input=script, capture_output=True, text=True, env=self.env, timeout=RUN_TIMEOUT_S)
        return run.returncode, run.stderr


class WithTheService(NotificationService):
    def test_an_unseen_alarm_is_one_notification_withdrawn_when_answered(self):
        data = os.path.join(self.work.name, "data")
        run = subprocess.Popen(
            [ORVA, "--headless", "--script", "-", "--data", data, *CLOCK],
            stdin=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=self.env)
        try:
            run.stdin.write(ALARM_AT_SEVEN + "focus out\n" + ALARM_COMES)
            run.stdin.flush()
            # The run now waits for the next line, with the alert open.
            notify = wait_until(lambda: self.calls("Notify"), "the notification")
            self.assertEqual(len(notify), 1)
            app, replaces, icon, summary, body, actions, hints, timeout = notify[0][1]
            self.assertEqual((app, summary, body),
                             ("ORVA Desk", "ORVA Office:",
                              "It is now 7:00Hours\nYou have an alarm call!"))
            self.assertIn("default", actions)
            self.assertIn("image-data", hints)
            self.assertEqual(timeout, 0)  # it stays up until the alert is answered
            self.assertEqual(self.calls("CloseNotification"), [])

            run.stdin.write("button OK\nwait 1s\n")
            run.stdin.flush()
            closed = wait_until(lambda: self.calls("CloseNotification"), "the withdrawal")
            self.assertEqual(closed, [("CloseNotification", [1])])

            run.stdin.write("wait 1h\n")
            run.stdin.close()
            status = run.wait(timeout=RUN_TIMEOUT_S)
            self.assertEqual((status, run.stderr.read()), (0, ""))
        finally:
            if run.poll() is None:
                run.kill()
                run.wait()
            run.stderr.close()
        self.assertEqual(len(self.calls("Notify")), 1)

    def test_a_focused_window_keeps_its_alerts_to_itself(self):
        status, err = self.orva(ALARM_AT_SEVEN + ALARM_COMES + "button OK\n", *CLOCK)
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(self.calls(), [])

    def test_no_notify_sends_none(self):
        status, err = self.orva(ALARM_AT_SEVEN + "focus out\n" + ALARM_COMES + "button OK\n",
                                *CLOCK, "--no-notify")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(self.calls(), [])

    def test_the_persons_click_and_the_notifiers_own_end(self):
        run = subprocess.run([NOTIFIER_TEST], capture_output=True, text=True, env=self.env,
                             timeout=RUN_TIMEOUT_S)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


# Two alerts while unfocused (the test accessory's F1), answered: the run goes on as without
# notifications and says once why there are none.
TWO_ALERTS = """wait 1s
menu Desk "Test One"
wait 1s
focus out
key F1
wait 1s
expect-text "Test alert"
button Yes
key F1
wait 1s
button No
"""


class WithoutTheService(NotificationService):
    with_service = False

    def check_one_line(self, err):
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, err)
        self.assertTrue(lines[0].startswith("orva: no desktop notifications: "), err)

    def test_a_bus_without_the_service(self):
        status, err = self.orva(TWO_ALERTS, program=TESTACC)
        self.assertEqual(status, 0, err)
        self.check_one_line(err)
        with open(os.path.join(self.work.name, "data", "C", "TESTACC.LOG")) as log:
            self.assertIn("ALERT 2", log.read())

    def test_no_session_bus(self):
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(self.work.name, "none")
        status, err = self.orva(TWO_ALERTS, program=TESTACC)
        self.assertEqual(status, 0, err)
        self.check_one_line(err)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
