"""The day export read back by python3-vobject: the sample pages (make_day_files) as VEVENTs
with their start times and alarms, and each work-list line as a VTODO due on its day, the reminders with the first.

usage: days_readback.py ORVA MAKE_DAY_FILES
"""
import datetime
import os
import subprocess
import sys
import tempfile

import vobject

ORVA, MAKE_DAY_FILES = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def minutes(delta):
    return int(delta.total_seconds() // 60)


with tempfile.TemporaryDirectory() as data:
    subprocess.run([MAKE_DAY_FILES, data], check=True)
    out = os.path.join(data, "days.ics")
    run = subprocess.run([ORVA, "days", "export", "--floating", "--data", data, "--clock", "2026-12-22T10:00",
                          "--output", out], capture_output=True)
    check(run.returncode == 0, "export: %s" % run.stderr.decode())
    check(b"2026-12-23 row 4: the alarm time '2570' is no time of day" in run.stderr, run.stderr.decode())
    cal = vobject.readOne(open(out, encoding="utf-8").read())
    check(cal.version.value == "2.0", "VERSION %r" % cal.version.value)
    check(hasattr(cal, "prodid"), "no PRODID")

    events = {}
    for ev in cal.vevent_list:
        check(hasattr(ev, "dtstamp") and hasattr(ev, "uid"), "a VEVENT without DTSTAMP or UID")
        alarms = []
        for a in getattr(ev, "valarm_list", []):
            check(a.action.value == "DISPLAY", "alarm action %r" % a.action.value)
            went_off = hasattr(a, "x_orva_given")
            alarms.append((minutes(a.trigger.value), went_off))
        events[ev.summary.value] = (ev.dtstart.value, alarms)
    uids = [ev.uid.value for ev in cal.vevent_list] + [t.uid.value for t in cal.vtodo_list]
    check(len(set(uids)) == len(uids), "UIDs repeat: %r" % uids)

    dt = datetime.datetime
    expected = {
        "Team meeting, room 3": (dt(2026, 12, 22, 8, 0), [(-15, True)]),
        "Dentist; bring card": (dt(2026, 12, 22, 10, 0), [(-15, False)]),
        "Lunch with Müller": (dt(2026, 12, 22, 12, 30), []),
        "": (dt(2026, 12, 22, 18, 0), [(60, False)]),
        "Late": (dt(2026, 12, 23, 11, 0), []),
        "Old appointment": (dt(1986, 1, 15, 9, 0), []),
    }
    check(events == expected, "events: %r" % events)
    for ev in cal.vevent_list:
        check(ev.dtstart.value.tzinfo is None, "a start time with a time zone: %r" % ev.dtstart.value)

    todos = {}
    for t in cal.vtodo_list:
        reminders = sorted((minutes(a.trigger.value), hasattr(a, "x_orva_given"))
                           for a in getattr(t, "valarm_list", []))
        todos[t.summary.value] = (t.due.value, reminders)
    check(todos == {
        "Call the bank": (datetime.date(2026, 12, 22), [(570, True), (840, False)]),
        "Write report": (datetime.date(2026, 12, 22), []),
        "Buy stamps": (datetime.date(2027, 1, 5), []),
    }, "to-dos: %r" % todos)

for f in failures:
    print("FAIL:", f)
print("%d passed, %d failed" % (1 if not failures else 0, 1 if failures else 0))
sys.exit(1 if failures else 0)
