"""The day export taken in by the calendar programs people use: khal and calcurse import it
(each with a home, configuration and data of its own in a temporary folder) and show the
appointments at their times, with their ends and alarms; python3-icalendar reads the same file
with its zone. The host's zone is Europe/Berlin for the export and the programs.

usage: days_clients.py ORVA MAKE_DAY_FILES
"""
import datetime
import os
import subprocess
import sys
import tempfile

import icalendar

ORVA, MAKE_DAY_FILES = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(args, env, **kw):
    done = subprocess.run(args, env=env, capture_output=True, text=True, timeout=60, **kw)
    check(done.returncode == 0, "%s: %s" % (" ".join(args[:3]), done.stderr))
    return done.stdout


# What the sample pages hold on 2026-12-22 and 1986-01-15: start, end, summary, alarm or not.
EXPECTED = [
    ("2026-12-22 08:00", "2026-12-22 09:00", "Team meeting, room 3", True),
    ("2026-12-22 10:00", "2026-12-22 11:00", "Dentist; bring card", True),
    ("2026-12-22 12:30", "2026-12-22 13:00", "Lunch with Müller", False),
    ("2026-12-22 18:00", "2026-12-22 19:00", "", True),
    ("1986-01-15 09:00", "1986-01-15 10:00", "Old appointment", False),
]

with tempfile.TemporaryDirectory() as top:
    home = os.path.join(top, "home")
    os.makedirs(home)
    env = dict(os.environ, TZ="Europe/Berlin", HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), LANG="C.UTF-8", LC_ALL="C.UTF-8")
    data = os.path.join(top, "orva")
    subprocess.run([MAKE_DAY_FILES, data], check=True)
    ics = os.path.join(top, "days.ics")
    run([ORVA, "days", "export", "--data", data, "--clock", "2026-12-22T10:00", "--output", ics], env)

    # python3-icalendar: the zone's times, the ends, the alarms' offsets.
    cal = icalendar.Calendar.from_ical(open(ics, "rb").read())
    berlin = [c for c in cal.walk("VTIMEZONE")]
    check(len(berlin) == 1 and str(berlin[0]["TZID"]) == "Europe/Berlin", "one VTIMEZONE Europe/Berlin")
    # The zone's rules for the years the appointments fall in (1986 to 2026), not its history.
    if berlin:
        years = [rule.decoded("DTSTART").year for rule in berlin[0].subcomponents]
        check(years and min(years) == 1986 and max(years) <= 2026,
              "the VTIMEZONE's rules begin in %r" % sorted(years))
    seen = []
    for ev in cal.walk("VEVENT"):
        start = ev.decoded("DTSTART")
        if isinstance(start, datetime.datetime):
            check(start.tzinfo is not None and start.utcoffset() == datetime.timedelta(hours=1),
                  "%s: %r is not at Berlin's winter offset" % (ev["SUMMARY"], start))
            end = start + ev.decoded("DURATION")
            alarms = [a.decoded("TRIGGER") for a in ev.walk("VALARM")]
            seen.append((start.strftime("%Y-%m-%d %H:%M"), end.strftime("%Y-%m-%d %H:%M"),
                         str(ev["SUMMARY"]), bool(alarms)))
    for row in EXPECTED:
        check(row in seen, "python3-icalendar: %r not among %r" % (row, seen))
    triggers = {str(ev["SUMMARY"]): [a.decoded("TRIGGER") for a in ev.walk("VALARM")]
                for ev in cal.walk("VEVENT")}
    check(triggers["Dentist; bring card"] == [datetime.timedelta(minutes=-15)], "Dentist's alarm %r" % triggers)

    # khal: its own calendar folder, imported into and listed.
    vdir = os.path.join(top, "khal-calendar")
    os.makedirs(vdir)
    config = os.path.join(top, "khal.conf")
    with open(config, "w") as f:
        f.write("[calendars]\n[[orva]]\npath = %s\ntype = calendar\n"
                "[locale]\ntimeformat = %%H:%%M\ndateformat = %%Y-%%m-%%d\n"
                "longdateformat = %%Y-%%m-%%d\ndatetimeformat = %%Y-%%m-%%d %%H:%%M\n"
                "longdatetimeformat = %%Y-%%m-%%d %%H:%%M\nlocal_timezone = Europe/Berlin\n"
                "default_timezone = Europe/Berlin\n" % vdir)
    run(["khal", "-c", config, "import", "--batch", ics], env)
    listed = []
    for day in ("2026-12-22", "1986-01-15"):
        out = run(["khal", "-c", config, "list", "--format", "{start}|{end}|{title}|{alarm-symbol}",
                   "--day-format", "", day, "1d"], env)
        for line in out.splitlines():
            if line.count("|") == 3:
                start, end, title, alarm = line.split("|")
                listed.append((start, end, title, alarm.strip() != ""))
    for row in EXPECTED:
        check(row in listed, "khal: %r not among %r" % (row, listed))
    check(len(os.listdir(vdir)) == 6, "khal keeps one file per appointment: %r" % os.listdir(vdir))

    # calcurse: its own data folder, imported into; its appointment file shows each start, end
    # and alarm flag ('!').
    store = os.path.join(top, "calcurse")
    os.makedirs(store)
    run(["calcurse", "-D", store, "-i", ics], env)
    apts = open(os.path.join(store, "apts"), encoding="utf-8").read()
    for start, end, title, alarm in EXPECTED:
        def us(stamp):
            d, t = stamp.split(" ")
            y, m, dd = d.split("-")
            return "%s/%s/%s @ %s" % (m, dd, y, t)
        line = "%s -> %s" % (us(start), us(end))
        found = [l for l in apts.splitlines() if l.startswith(line) and l.endswith(title)]
        check(len(found) == 1, "calcurse: no %r ending in %r in\n%s" % (line, title, apts))
        if found:
            flag = found[0][len(found[0]) - len(title) - 1]
            check((flag == "!") == alarm, "calcurse: the alarm flag of %r: %r" % (title, found[0]))
    todos = open(os.path.join(store, "todo"), encoding="utf-8").read()
    check(all(todos.count(line) == 1 for line in ("Call the bank", "Write report", "Buy stamps")),
          "calcurse's to-dos, one for each line of a work list: %r" % todos)

for f in failures:
    print("FAIL:", f)
print("%d passed, %d failed" % (1 if not failures else 0, 1 if failures else 0))
sys.exit(1 if failures else 0)
