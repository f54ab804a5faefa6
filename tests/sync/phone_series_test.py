"""Repeating events and to-dos between a phone and the day pages, end to end: a Radicale
server, this computer's vdirs and a phone's, both kept in step by vdirsyncer, and the day files
kept in step with this computer's calendar vdir by orva sync.

Each case puts the phone's item onto the phone in the shape a client writes it (khal, calcurse,
or python3-icalendar as the phone's apps write it), brings it to the desk, changes the desk through
the planner (a headless script), syncs back to the phone, and compares the phone's item with
what it held before: only what the desk changed differs, besides DTSTAMP, SEQUENCE and
LAST-MODIFIED. A sync with nothing new then writes nothing on either side.

phone_series_test.py ORVA CASE: each case starts its own server in a fresh folder and stops it.
"""
import datetime
import fnmatch
import os
import re
import subprocess
import sys
import tempfile
import uuid
from collections import Counter

import icalendar

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dav import Server, Vdirs  # noqa: E402
from folders import data_and_set  # noqa: E402

ORVA = os.path.abspath(sys.argv[1])
CLOCK = "2026-12-24T10:00"
CLOCK_DAY = datetime.date(2026, 12, 24)
os.environ["TZ"] = "Europe/Berlin"
QUIET = "0 to the vdir, 0 from it, 0 deleted there, 0 deleted here, 0 conflicts, 0 left alone"
NOT_COMPARED = ("DTSTAMP", "SEQUENCE", "LAST-MODIFIED")

# Screen pixels of the calendar and the planner (640x400): 24 December 2026 in the calendar
# (fourth week column, Thursday row), the planner's next-day arrow, and the fields of the
# appointment rows (from the top) and the work list's lines.
CLOCK_CELL = (336, 248)
NEXT_DAY = (543, 249)
ROW_TEXT_X, ROW_TIME_X, ROW_ALARM_X, WORK_X = 270, 110, 430, 200


def row_y(row):
    return 113 + 16 * row


def work_y(line):
    return 321 + 16 * line


class World:
    def __init__(self, folder):
        self.folder = folder
        self.data, _ = data_and_set(folder)
        self.server = Server(folder)
        self.desk = Vdirs(os.path.join(folder, "desk"), self.server)
        self.phone = Vdirs(os.path.join(folder, "phone"), self.server)

    def orva(self, *args, status=0):
        done = subprocess.run([ORVA, *args, "--data", self.data, "--clock", CLOCK],
                              capture_output=True, text=True, timeout=120)
        if status is not None and done.returncode != status:
            raise AssertionError(f"orva {' '.join(args)} ended with {done.returncode}:\n"
                                 f"{done.stdout}{done.stderr}")
        return done

    def sync(self, status=0):
        return self.orva("sync", "--calendar", self.desk.calendar, status=status).stdout

    def page(self, day):
        """The day as days list shows it: the eleven rows as (time, text, alarm), the six
        work-list lines."""
        out = self.orva("days", "list", day).stdout
        rows = []
        for line in out.split("Appointments:\n")[1].split("\n\n")[0].splitlines():
            text, _, alarm = line[10:].partition("  [alarm ")
            rows.append((line[:8].strip(), text, alarm.rstrip("]")))
        work = [line[5:] for line in out.split("Work list:\n")[1].split("\n\n")[0].splitlines()]
        return rows, work

    def appointments(self, day):
        """The day's rows that hold a text: {text: "H:MM"}."""
        return {text: time for time, text, _ in self.page(day)[0] if text}

    def work_list(self, day):
        return [line for line in self.page(day)[1] if line]

    def planner(self, changes):
        """Changes typed into the planner: {day: [(field, old text, new text)]}, the field
        "text", "time" or "alarm" of the row whose text was old before the changes, or "work"
        for the work-list line old (None: the first free line)."""
        script = ("wait 1s\nmenu Desk Calender\nwait 1s\nclick %d %d\nwait 1s\n"
                  'expect-text "24.December 2026"\n' % CLOCK_CELL)
        at = CLOCK_DAY
        for day in sorted(changes):
            date = datetime.date.fromisoformat(day)
            script += "click %d %d\nwait 300ms\n" % NEXT_DAY * (date - at).days
            at = date
            rows, work = self.page(day)
            for field, old, new in changes[day]:
                if field == "work":
                    x, y = WORK_X, work_y(work.index(old or ""))
                else:
                    row = [text for _, text, _ in rows].index(old)
                    x = {"text": ROW_TEXT_X, "time": ROW_TIME_X, "alarm": ROW_ALARM_X}[field]
                    y = row_y(row)
                script += f"click {x} {y}\nkey Esc\n" + (f"type {new}\n" if new else "")
        path = os.path.join(self.folder, "change.orva")
        with open(path, "w") as f:
            f.write(script + "button EXIT\nwait 1s\nquit\n")
        done = subprocess.run([ORVA, "--headless", "--script", path, "--data", self.data,
                               "--clock", CLOCK], capture_output=True, text=True, timeout=120)
        if done.returncode != 0:
            raise AssertionError(f"the planner's script: {done.stdout}{done.stderr}")

    def on_phone(self, name, text):
        with open(os.path.join(self.phone.calendar, name), "w") as f:
            f.write(text)

    def phone_item(self, name):
        with open(os.path.join(self.phone.calendar, name)) as f:
            return f.read()

    def from_phone(self, status=0):
        self.phone.sync()
        self.desk.sync()
        return self.sync(status)

    def to_phone(self, status=0):
        out = self.sync(status)
        self.desk.sync()
        self.phone.sync()
        return out


def files_of(*folders):
    """Every file under the folders with its bytes (the sync's state and vdirsyncer's own
    status left out)."""
    out = {}
    for folder in folders:
        for top, _, names in os.walk(folder):
            for name in names:
                path = os.path.join(top, name)
                if name not in ("sync-state.json", "orva.lock") and "/status/" not in path:
                    with open(path, "rb") as f:
                        out[path] = f.read()
    return out


def shape(text):
    """An item as python3-icalendar reads it: {component: [content lines]}, a component
    named by its kind and RECURRENCE-ID, its alarms' lines among its own."""
    out = {}
    for c in icalendar.Calendar.from_ical(text).subcomponents:
        key = c.name
        if "RECURRENCE-ID" in c:
            key += "@" + c["RECURRENCE-ID"].to_ical().decode()
        elif "TZID" in c:
            key += ":" + str(c["TZID"])
        out[key] = [str(line) for line in c.content_lines()[1:-2]
                    if not str(line).split(":")[0].split(";")[0] in NOT_COMPARED]
    return out


def differences(before, after):
    """{component: (lines gone, lines added)} where the item changed."""
    out = {}
    for key in sorted(set(before) | set(after)):
        b, a = Counter(before.get(key, [])), Counter(after.get(key, []))
        if b != a:
            out[key] = (sorted((b - a).elements()), sorted((a - b).elements()))
    return out


def expect(got, want, what):
    if got != want:
        raise AssertionError(f"{what}:\n got  {got}\n want {want}")


def expect_differences(got, want, what):
    """want's lines may hold wildcards (a stamp written at the run's time)."""
    same = sorted(got) == sorted(want) and all(
        len(g) == len(w) and all(fnmatch.fnmatchcase(x, y) for x, y in zip(g, w))
        for key in want for g, w in zip(got[key], want[key]))
    if not same:
        raise AssertionError(f"{what}:\n got  {got}\n want {want}")


def expect_quiet(w):
    """A sync with nothing new writes nothing on either side."""
    before = files_of(w.data, w.desk.calendar)
    out = w.sync()
    expect(QUIET in out, True, "a sync with nothing new: " + out)
    now = files_of(w.data, w.desk.calendar)
    expect(sorted(p for p in set(now) | set(before) if now.get(p) != before.get(p)), [],
           "the files a sync with nothing new changed")


# ---- the phone's items, as their clients write them ----

WEEKLY = (  # a weekly class in New York's time, a time moved and one cancelled on the phone
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//calendar 1.0//EN\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nBEGIN:STANDARD\r\nDTSTART:19701101T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
    "TZNAME:EST\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700308T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
    "TZNAME:EDT\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:weekly-yoga-7f3a\r\nDTSTAMP:20261201T090000Z\r\n"
    "CREATED:20261201T090000Z\r\nLAST-MODIFIED:20261201T090000Z\r\nSEQUENCE:2\r\n"
    "DTSTART;TZID=America/New_York:20261207T040000\r\n"
    "DTEND;TZID=America/New_York:20261207T053000\r\n"
    "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=10\r\nEXDATE;TZID=America/New_York:20261221T040000\r\n"
    "SUMMARY:Yoga class\r\nLOCATION:Studio 5\\, 2nd floor\r\n"
    "DESCRIPTION:Bring a towel.\\nLate-comers wait outside.\r\nCATEGORIES:Sport\r\n"
    "X-PHONE-COLOR:#33aa55\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Yoga\r\n"
    "TRIGGER:-PT30M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:weekly-yoga-7f3a\r\nDTSTAMP:20261201T090000Z\r\n"
    "RECURRENCE-ID;TZID=America/New_York:20261228T040000\r\n"
    "DTSTART;TZID=America/New_York:20261228T050000\r\n"
    "DTEND;TZID=America/New_York:20261228T063000\r\nSUMMARY:Yoga (late)\r\n"
    "LOCATION:Studio 5\\, 2nd floor\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")


def monthly_by_khal(w):
    """A monthly book club at 18:00 Berlin time with a place and an alarm, made by khal in the
    phone's calendar folder; its file's name."""
    home = os.path.join(w.folder, "khal")
    os.makedirs(home)
    config = os.path.join(home, "khal.conf")
    with open(config, "w") as f:
        f.write(f"[calendars]\n[[phone]]\npath = {w.phone.calendar}\ntype = calendar\n"
                "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                "longdatetimeformat = %Y-%m-%d %H:%M\nlocal_timezone = Europe/Berlin\n"
                "default_timezone = Europe/Berlin\n")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
               XDG_CONFIG_HOME=home + "/config", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    before = set(os.listdir(w.phone.calendar))
    subprocess.run(["khal", "-c", config, "new", "-a", "phone", "-r", "monthly", "-l", "Library",
                    "-m", "15m", "2026-12-15", "18:00", "19:00", "Book club"],
                   env=env, check=True, capture_output=True, timeout=60)
    (name,) = set(os.listdir(w.phone.calendar)) - before
    return name


def todo(summary, due=None, completed=False):
    """A to-do as a phone's app writes it through python3-icalendar."""
    cal = icalendar.Calendar()
    cal.add("prodid", "-//phone//tasks 2.1//EN")
    cal.add("version", "2.0")
    t = icalendar.Todo()
    t.add("uid", str(uuid.uuid4()))
    t.add("dtstamp", datetime.datetime(2026, 12, 1, 9, 0, tzinfo=datetime.timezone.utc))
    t.add("created", datetime.datetime(2026, 12, 1, 9, 0, tzinfo=datetime.timezone.utc))
    t.add("summary", summary)
    t.add("priority", 5)
    t.add("categories", ["Errands"])
    t.add("x-phone-list", "Home")
    if due:
        t.add("due", datetime.date.fromisoformat(due))
        alarm = icalendar.Alarm()
        alarm.add("action", "DISPLAY")
        alarm.add("description", summary)
        alarm.add("trigger", datetime.timedelta(hours=9), parameters={"RELATED": "END"})
        t.add_component(alarm)
    if completed:
        t.add("status", "COMPLETED")
        t.add("completed", datetime.datetime(2026, 12, 2, 9, 0, tzinfo=datetime.timezone.utc))
    else:
        t.add("status", "NEEDS-ACTION")
    cal.add_component(t)
    return cal.to_ical().decode()


def todo_by_calcurse(w, summary):
    """A to-do without a day, as calcurse exports it."""
    store = os.path.join(w.folder, "calcurse")
    os.makedirs(store)
    for name, text in (("todo", f"[5] {summary}\n"), ("apts", "")):
        with open(os.path.join(store, name), "w") as f:
            f.write(text)
    return subprocess.run(["calcurse", "-D", store, "--export=ical", "--export-uid"],
                          env=dict(os.environ, HOME=store), check=True, capture_output=True,
                          text=True, timeout=60).stdout


def override_of(master, occurrence, changed):
    """The lines of a new override of the series master's time occurrence ("YYYYMMDDTHHMMSS",
    at the series' wall time): the master's own without its repetition, the time moved to
    the occurrence, and the changed lines ({name: line})."""
    lines = []
    start = [l for l in master if l.startswith("DTSTART")][0].split(":")[1]
    for line in master:
        name = line.split(":")[0].split(";")[0]
        if name in ("RRULE", "RDATE", "EXDATE"):
            continue
        if name == "DTSTART":
            head = line.split(":")[0]
            lines += [head + ":" + occurrence,
                      head.replace("DTSTART", "RECURRENCE-ID") + ":" + occurrence]
            continue
        if name == "DTEND":
            end = datetime.datetime.strptime(line.split(":")[1], "%Y%m%dT%H%M%S")
            length = end - datetime.datetime.strptime(start, "%Y%m%dT%H%M%S")
            moved = datetime.datetime.strptime(occurrence, "%Y%m%dT%H%M%S") + length
            line = line.split(":")[0] + ":" + moved.strftime("%Y%m%dT%H%M%S")
        lines.append(changed.get(name, line))
    return sorted(lines)


# ---- the cases ----

def a_weekly_series_with_an_override_and_an_exdate(w):
    w.on_phone("weekly.ics", WEEKLY)
    before = shape(WEEKLY)
    w.from_phone()
    expect(w.appointments("2026-12-28"), {"Yoga (late)": "11:00"}, "the override's time")
    expect(w.page("2027-01-04")[0][2], ("10:00", "Yoga class", "9:30"), "a time of the series")
    expect(w.appointments("2026-12-21"), {}, "the phone's EXDATE")
    expect(w.appointments("2026-12-07"), {}, "a time before the sync's days")
    w.planner({"2026-12-28": [("time", "Yoga (late)", "1200")],
               "2027-01-04": [("text", "Yoga class", "Yoga, bring a mat")],
               "2027-01-11": [("text", "Yoga class", ""), ("alarm", "Yoga class", "")]})
    out = w.to_phone()
    expect("2 to the vdir, 0 from it, 1 deleted there" in out, True, out)
    master = before["VEVENT"]
    expect_differences(differences(before, shape(w.phone_item("weekly.ics"))), {
        "VEVENT": ([], ["EXDATE;TZID=America/New_York:20270111T040000"]),
        "VEVENT@20261228T040000": (
            ["DTEND;TZID=America/New_York:20261228T063000",
             "DTSTART;TZID=America/New_York:20261228T050000"],
            ["DTEND;TZID=America/New_York:20261228T073000",
             "DTSTART;TZID=America/New_York:20261228T060000"]),
        "VEVENT@20270104T040000": ([], override_of(
            master, "20270104T040000", {"SUMMARY": "SUMMARY:Yoga\\, bring a mat"})),
    }, "the phone's series")
    expect_quiet(w)
    # A time changed on the phone comes onto its row, and no time is placed twice.
    w.on_phone("weekly.ics", re.sub(r"SUMMARY:Yoga class(\r?\n)", r"SUMMARY:Yoga outdoors\1",
                                    w.phone_item("weekly.ics"), count=1))
    out = w.from_phone()
    expect("0 to the vdir, 4 from it" in out, True, out)
    for day, want in (("2026-12-28", {"Yoga (late)": "12:00"}),
                      ("2027-01-04", {"Yoga, bring a mat": "10:00"}),
                      ("2027-01-11", {}), ("2027-01-18", {"Yoga outdoors": "10:00"})):
        expect(w.appointments(day), want, day + " after the phone's change")
    expect_quiet(w)


def a_time_changed_on_both_sides_keeps_both(w):
    w.on_phone("weekly.ics", WEEKLY)
    w.from_phone()
    w.planner({"2027-01-18": [("text", "Yoga class", "Yoga here")]})
    theirs = ("BEGIN:VEVENT\r\nUID:weekly-yoga-7f3a\r\nDTSTAMP:20261220T090000Z\r\n"
              "RECURRENCE-ID;TZID=America/New_York:20270118T040000\r\n"
              "DTSTART;TZID=America/New_York:20270118T040000\r\n"
              "DTEND;TZID=America/New_York:20270118T053000\r\nSUMMARY:Yoga there\r\n"
              "END:VEVENT\r\nEND:VCALENDAR")
    w.on_phone("weekly.ics", w.phone_item("weekly.ics").replace("END:VCALENDAR", theirs))
    out = w.from_phone(status=1)
    expect("1 conflict" in out, True, out)
    expect(sorted(w.appointments("2027-01-18")), ["!Yoga there", "Yoga here"], "both versions")
    w.to_phone()
    series = shape(w.phone_item("weekly.ics"))
    expect([l for l in series["VEVENT@20270118T040000"] if l.startswith("SUMMARY")],
           ["SUMMARY:Yoga here"], "ours in the phone's series")
    # Theirs reaches the phone again as an appointment of its own.
    kept = [n for n in os.listdir(w.phone.calendar) if "Yoga there" in w.phone_item(n)]
    expect(len(kept) == 1 and kept != ["weekly.ics"], True, "theirs on the phone: %r" % kept)
    expect_quiet(w)


def a_monthly_series_made_by_khal(w):
    name = monthly_by_khal(w)
    w.phone.sync()
    before = shape(w.phone_item(name))
    w.from_phone()
    for day in ("2026-12-15", "2027-01-15", "2027-02-15", "2027-12-15"):
        expect(w.appointments(day), {"Book club": "18:00"} if day > "2026-12-24" else {}, day)
    expect(w.appointments("2028-01-15"), {}, "a time more than a year ahead")
    w.planner({"2027-02-15": [("text", "Book club", "Book club: Dune"),
                              ("alarm", "Book club", "1700")]})
    out = w.to_phone()
    expect("1 to the vdir, 0 from it" in out, True, out)
    after = shape(w.phone_item(name))
    (key,) = [k for k in after if k.startswith("VEVENT@")]
    expect(key, "VEVENT@20270215T180000", "the override's RECURRENCE-ID")
    want = override_of(before["VEVENT"], "20270215T180000",
                       {"SUMMARY": "SUMMARY:Book club: Dune", "TRIGGER": "TRIGGER:-PT1H"})
    expect_differences(differences(before, after), {key: ([], want)}, "the phone's series")
    expect_quiet(w)


def todos_with_a_due_date_come_and_go_back_as_lines(w):
    w.on_phone("stamps.ics", todo("Buy stamps", due="2026-12-28"))
    w.on_phone("bank.ics", todo("Call the bank", due="2026-12-28"))
    w.on_phone("done.ics", todo("Sent the cards", due="2026-12-28", completed=True))
    before = {n: shape(w.phone_item(n)) for n in ("stamps.ics", "bank.ics", "done.ics")}
    w.from_phone()
    expect(sorted(w.work_list("2026-12-28")), ["Buy stamps", "Call the bank"], "the work list")
    w.planner({"2026-12-28": [("work", "Buy stamps", "Buy stamps and envelopes"),
                              ("work", "Call the bank", ""), ("work", None, "Water the plants")]})
    out = w.to_phone()
    expect("2 to the vdir, 0 from it, 1 deleted there" in out, True, out)
    after = {n: shape(w.phone_item(n)) for n in before}
    expect_differences(differences(before["stamps.ics"], after["stamps.ics"]), {
        "VTODO": (["SUMMARY:Buy stamps"], ["SUMMARY:Buy stamps and envelopes"])}, "a changed line")
    expect_differences(differences(before["bank.ics"], after["bank.ics"]), {
        "VTODO": (["STATUS:NEEDS-ACTION"],
                  ["COMPLETED:2*Z", "PERCENT-COMPLETE:100", "STATUS:COMPLETED"])},
        "a line cleared")
    expect(after["done.ics"], before["done.ics"], "the to-do completed on the phone")
    (new,) = set(os.listdir(w.phone.calendar)) - set(before)
    expect(sorted(shape(w.phone_item(new))["VTODO"])[:2],
           ["DUE;VALUE=DATE:20261228", "SUMMARY:Water the plants"], "a new line")
    expect_quiet(w)
    # Completed on the phone: the line leaves the work list.
    text = w.phone_item(new).replace("END:VTODO", "STATUS:COMPLETED\r\nEND:VTODO")
    w.on_phone(new, text)
    out = w.from_phone()
    expect("0 deleted there, 1 deleted here" in out, True, out)
    expect(w.work_list("2026-12-28"), ["Buy stamps and envelopes"], "the work list after")
    expect_quiet(w)


def a_todo_without_a_date_is_named_once(w):
    w.on_phone("someday.ics", todo_by_calcurse(w, "Learn Italian"))
    before = w.phone_item("someday.ics")
    out = w.from_phone(status=1)
    expect(out.count("cannot be held in a work list: has no day"), 1, out)
    expect_quiet(w)
    w.to_phone()
    expect(w.phone_item("someday.ics"), before, "the phone's to-do")


CASES = {f.__name__: f for f in (
    a_weekly_series_with_an_override_and_an_exdate, a_time_changed_on_both_sides_keeps_both,
    a_monthly_series_made_by_khal,
    todos_with_a_due_date_come_and_go_back_as_lines, a_todo_without_a_date_is_named_once)}

if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as top:
        world = World(top)
        try:
            CASES[sys.argv[2]](world)
        finally:
            world.server.stop()
    print("ok")
