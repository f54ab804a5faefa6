"""A phone's events through orva sync and back, against Radicale and vdirsyncer on 127.0.0.1.

phone_events_test.py ORVA: for each case of the table, the phone's item in the shape a calendar
client writes reaches the day page; the row is changed in the planner (a headless script); a
sync and vdirsyncer carry it to the phone, whose item must then differ from what it held before
in the changed properties alone (DTSTAMP, SEQUENCE and LAST-MODIFIED aside); the phone then
changes a property the page does not show, which survives the next change made here; and a
sync with nothing new writes nothing on either side.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dav  # noqa: E402

ORVA = os.path.abspath(sys.argv[1])
CLOCK = "2026-12-24T10:00"
DAY = "2026-12-28"
os.environ["TZ"] = "Europe/Berlin"
STAMPS = ("DTSTAMP", "SEQUENCE", "LAST-MODIFIED")

NEW_YORK = """BEGIN:VTIMEZONE\r
TZID:America/New_York\r
BEGIN:DAYLIGHT\r
TZOFFSETFROM:-0500\r
TZOFFSETTO:-0400\r
TZNAME:EDT\r
DTSTART:19700308T020000\r
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r
END:DAYLIGHT\r
BEGIN:STANDARD\r
TZOFFSETFROM:-0400\r
TZOFFSETTO:-0500\r
TZNAME:EST\r
DTSTART:19701101T020000\r
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r
END:STANDARD\r
END:VTIMEZONE\r
"""

# A call of 4:00 to 5:30 in New York, 10:00 here.
CALL = (NEW_YORK + "BEGIN:VEVENT\r\nUID:call-1@phone.example\r\nDTSTAMP:20261201T080000Z\r\n"
        "DTSTART;TZID=America/New_York:20261228T040000\r\n"
        "DTEND;TZID=America/New_York:20261228T053000\r\nSUMMARY:Call Bob\r\n"
        "X-PHONE-COLOR:#3366ff\r\nEND:VEVENT\r\n")

# 10:00 to 11:30 with everything a phone may give it, and two alarms: 30 minutes and a day before.
MEETING = ("BEGIN:VEVENT\r\nUID:meeting-7@phone.example\r\nDTSTAMP:20261201T080000Z\r\n"
           "CREATED:20261201T080000Z\r\nLAST-MODIFIED:20261201T080000Z\r\nSEQUENCE:2\r\n"
           "DTSTART:20261228T100000\r\nDTEND:20261228T113000\r\nSUMMARY:Budget meeting\r\n"
           "LOCATION:Room 4\\, second floor\r\n"
           "DESCRIPTION:Bring the figures of the third quarter and the plan for next year\\, "
           "printed\\n\r\n and sent round beforehand.\r\n"
           "CATEGORIES:Work,Finance\r\nURL:https://example.org/meetings/7\r\n"
           "ORGANIZER;CN=Ann Smith:mailto:ann@example.org\r\n"
           "ATTENDEE;CN=Bob Jones;PARTSTAT=NEEDS-ACTION;ROLE=REQ-PARTICIPANT;RSVP=TRUE:mailto:bo\r\n"
           " b@example.org\r\n"
           "X-MOZ-GENERATION:3\r\nTRANSP:OPAQUE\r\n"
           "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\nTRIGGER:-PT30M\r\nEND:VALARM\r\n"
           "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Tomorrow\r\nTRIGGER:-P1D\r\n"
           "END:VALARM\r\nEND:VEVENT\r\n")

# The whole of three days.
TRIP = ("BEGIN:VEVENT\r\nUID:trip-3@phone.example\r\nDTSTAMP:20261201T080000Z\r\n"
        "DTSTART;VALUE=DATE:20261228\r\nDTEND;VALUE=DATE:20261231\r\nSUMMARY:Trip to Lyon\r\n"
        "LOCATION:Lyon\r\nTRANSP:TRANSPARENT\r\nEND:VEVENT\r\n")


def calendar(body):
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone Example//Calendar 5.1//EN\r\n" +
            body + "END:VCALENDAR\r\n")


# name, item, the row's time on the page, what the planner changes (field: new text), the
# properties that must then differ (removed, added), and the unshown property the phone changes.
CASES = [
    ("another zone, moved an hour", CALL, "10:00", {"time": "1100"},
     ({"VEVENT DTSTART;TZID=America/New_York:20261228T040000",
       "VEVENT DTEND;TZID=America/New_York:20261228T053000"},
      {"VEVENT DTSTART;TZID=America/New_York:20261228T050000",
       "VEVENT DTEND;TZID=America/New_York:20261228T063000"}),
     ("X-PHONE-COLOR:#3366ff", "X-PHONE-COLOR:#ff0000")),
    ("two alarms, a new text", MEETING, "10:00", {"text": "Budget, bring figures"},
     ({"VEVENT SUMMARY:Budget meeting"}, {"VEVENT SUMMARY:Budget\\, bring figures"}),
     ("LOCATION:Room 4\\, second floor", "LOCATION:Room 9")),
    ("two alarms, the first one later", MEETING, "10:00", {"alarm": "0945"},
     ({"VALARM TRIGGER:-PT30M"}, {"VALARM TRIGGER:-PT15M"}),
     ("CATEGORIES:Work,Finance", "CATEGORIES:Work")),
    ("two alarms, the first one cleared", MEETING, "10:00", {"alarm": ""},
     ({"VALARM ACTION:DISPLAY", "VALARM DESCRIPTION:Soon", "VALARM TRIGGER:-PT30M"}, set()),
     ("URL:https://example.org/meetings/7", "URL:https://example.org/meetings/8")),
    ("a whole day of three, a new text", TRIP, "", {"text": "Trip to Lyon and Vienne"},
     ({"VEVENT SUMMARY:Trip to Lyon"}, {"VEVENT SUMMARY:Trip to Lyon and Vienne"}),
     ("LOCATION:Lyon", "LOCATION:Vienne")),
]

# The planner's fields of a row, as x and y of the first row and the rows' height in pixels.
FIELD_X = {"time": 90, "text": 150, "alarm": 410}
FIRST_ROW_Y, ROW_H = 110, 16


class World(dav.World):
    def __init__(self, folder):
        super().__init__(folder, ORVA)

    def orva(self, *args, status=0):
        return super().orva(*args, "--data", self.data, "--clock", CLOCK, status=status)

    def sync(self, status=0):
        return self.orva("sync", "--calendar", self.desk.calendar, status=status).stdout

    def round(self, status=0):
        """The phone's changes in, then ours out."""
        self.phone.sync()
        self.desk.sync()
        out = self.sync(status)
        self.desk.sync()
        self.phone.sync()
        return out

    def rows(self, day=DAY):
        """The day's rows as days list shows them: [(time, text)], one for each of the 11."""
        out = self.orva("days", "list", day).stdout
        lines = out.split("Appointments:\n")[1].split("\n\n")[0].splitlines()
        return [(line[:8].strip(), line[10:].split("  [alarm ")[0]) for line in lines]

    def change_row(self, row, changes):
        """The planner opened on DAY, each field of the row cleared and typed anew."""
        script = "wait 1s\nmenu Desk Calender\nwait 1s\nclick 356 197\nwait 1s\n"
        for field, text in changes.items():
            script += (f"click {FIELD_X[field]} {FIRST_ROW_Y + ROW_H * row}\nkey Esc\n" +
                       (f"type {text}\n" if text else ""))
        path = os.path.join(self.folder, "change.orva")
        with open(path, "w") as f:
            f.write(script + "button EXIT\nwait 1s\nquit\n")
        subprocess.run([ORVA, "--headless", "--script", path, "--data", self.data, "--clock",
                        CLOCK], check=True, timeout=120, capture_output=True)


def content_lines(text):
    """The item's content lines, unfolded, each with the component it is in: {"VEVENT SUMMARY:x"}."""
    lines, stack = [], []
    for raw in text.replace("\r\n", "\n").split("\n"):
        if raw.startswith((" ", "\t")) and lines:
            lines[-1] += raw[1:]
        elif raw:
            lines.append(raw)
    out = []
    for line in lines:
        if line.startswith("END:"):
            stack.pop()
        elif line.startswith("BEGIN:"):
            stack.append(line[6:])
        elif not line.split(":")[0].split(";")[0] in STAMPS:
            out.append(stack[-1] + " " + line)
    return out


def difference(before, after):
    """What went and what came, each line counted."""
    b, a = content_lines(before), content_lines(after)
    gone = [line for line in b if b.count(line) > a.count(line)]
    came = [line for line in a if a.count(line) > b.count(line)]
    return set(gone), set(came)


def sequence(text):
    for line in text.replace("\r\n", "\n").replace("\n ", "").splitlines():
        if line.startswith("SEQUENCE:"):
            return int(line[9:])
    return 0


def phone_item(world, name):
    with open(os.path.join(world.phone.calendar, name), newline="") as f:
        return f.read()


def write_phone_item(world, name, text):
    with open(os.path.join(world.phone.calendar, name), "w", newline="") as f:
        f.write(text)


def files_of(*folders):
    out = {}
    for folder in folders:
        for top, _, names in os.walk(folder):
            for name in names:
                if name == "orva.lock":  # the program's lock while it runs
                    continue
                info = os.stat(os.path.join(top, name))
                out[os.path.join(top, name)] = (info.st_size, info.st_mtime_ns)
    return out


def expect(got, want, what):
    if got != want:
        raise AssertionError(f"{what}:\n got  {got}\n want {want}")


def run_case(folder, case):
    name, body, time, changes, (gone, came), (unshown, unshown_new) = case
    w = World(folder)
    try:
        item = name.split(",")[0].replace(" ", "-") + ".ics"
        write_phone_item(w, item, calendar(body))
        w.round()
        before = phone_item(w, item)
        rows = w.rows()
        summary = [line for line in content_lines(before) if line.startswith("VEVENT SUMMARY:")]
        text = summary[0].split(":", 1)[1].replace("\\,", ",")
        expect((time, text) in rows, True, f"{name}: the row on the page {rows}")
        row = rows.index((time, text))
        if not time:  # a whole day's event is on each day it spans
            for day in ("2026-12-29", "2026-12-30"):
                expect(("", text) in w.rows(day), True, f"{name}: the row on {day}")
            expect(("", text) in w.rows("2026-12-31"), False, f"{name}: the day after it")

        w.change_row(row, changes)
        w.round()
        after = phone_item(w, item)
        expect(difference(before, after), (gone, came), f"{name}: what changed on the phone")
        expect(sequence(after), sequence(before) + 1, f"{name}: the SEQUENCE")

        # The phone changes what the page does not show; a second change here keeps it.
        write_phone_item(w, item, after.replace(unshown, unshown_new))
        w.round()
        w.change_row(row, {"text": "Again"})
        w.round()
        again = phone_item(w, item)
        expect(unshown_new in again.replace("\r\n ", ""), True,
               f"{name}: the phone's {unshown_new} after a second change here:\n{again}")
        expect(w.rows()[row][1], "Again", f"{name}: the row")

        # Nothing new: nothing written on either side.
        files = files_of(w.data, w.desk.calendar)
        out = w.sync()
        expect("appointments: 0 to the vdir, 0 from it" in out, True, f"{name}: {out}")
        expect(files_of(w.data, w.desk.calendar), files, f"{name}: the files after a sync")
    finally:
        w.server.stop()


def changed_on_both_sides(folder):
    """Here the text, on the phone the time and the place, in one round: no conflict, each
    side's change on both; then the phone's move to a free row's time takes that row."""
    w = World(folder)
    try:
        item = "meeting.ics"
        write_phone_item(w, item, calendar(MEETING))
        w.round()
        w.change_row(2, {"text": "Budget, final"})
        moved = phone_item(w, item).replace("T100000", "T120000").replace("T113000", "T133000")
        write_phone_item(w, item, moved.replace("LOCATION:Room 4\\, second floor",
                                                "LOCATION:Room 9"))
        out = w.round()
        expect("0 conflicts" in out and "1 to the vdir, 1 from it" in out, True, out)
        after = phone_item(w, item).replace("\r\n ", "")
        for line in ("SUMMARY:Budget\\, final", "DTSTART:20261228T120000", "LOCATION:Room 9"):
            expect(line in after, True, f"{line} on the phone:\n{after}")
        rows = w.rows()
        expect((rows[2], rows[4]), (("10:00", ""), ("12:00", "Budget, final")),
               "the row left gets its hour back, the row of the new time takes the meeting")
    finally:
        w.server.stop()


if __name__ == "__main__":
    top = tempfile.mkdtemp()
    try:
        for k, case in enumerate(CASES):
            run_case(os.path.join(top, str(k)), case)
        changed_on_both_sides(os.path.join(top, "both"))
    finally:
        shutil.rmtree(top, ignore_errors=True)
