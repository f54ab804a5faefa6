"""orva sync end to end: a Radicale server, this computer's vdirs and a phone's, both kept in
step by vdirsyncer, and the card set kept in step with this computer's vdirs by orva sync.

sync_test.py ORVA CASE KILL_LIBRARY: each case starts its own server in a fresh folder and
stops it; the kill library (tests/reliability/kill_preload.c) ends a sync at a chosen call.
"""
import datetime
import errno
import json
import os
import shutil
import sys
import tempfile
import uuid
from zoneinfo import ZoneInfo

import vobject

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dav  # noqa: E402

ORVA = os.path.abspath(sys.argv[1])
KILL_LIBRARY = os.path.abspath(sys.argv[3])
CSV_HEADER = "title,line1,line2,line3,line4,line5,line6,line7\n"
CLOCK = "2026-12-24T10:00"
DAY = "2026-12-28"
# The host's zone for every run: times with a zone or in UTC are held at their time here.
os.environ["TZ"] = "Europe/Berlin"


class World(dav.World):
    def __init__(self, folder):
        super().__init__(folder, ORVA)

    def orva_sync(self, status=0, env=None, dry_run=False, pairs=None):
        """pairs: a list makes it the round with vdirsyncer, for those pairs."""
        args = ["sync", "--data", self.data, "--clock", CLOCK, "--contacts", self.desk.contacts,
                "--calendar", self.desk.calendar]
        args += ["--dry-run"] if dry_run else []
        args += ["--vdirsyncer", *pairs] if pairs is not None else []
        return self.orva(*args, status=status, env=env)

    def import_cards(self, rows):
        source = os.path.join(self.folder, "cards.csv")
        with open(source, "w") as f:
            f.write(CSV_HEADER + "".join(",".join([t] + lines + [""] * (7 - len(lines))) + "\n"
                                         for t, lines in rows))
        self.orva("cards", "import", source, self.set)

    def import_events(self, events):
        """Appointments made here, through days import: (HHMM, summary) on DAY."""
        source = os.path.join(self.folder, "events.ics")
        with open(source, "w") as f:
            f.write(ical([(DAY.replace("-", "") + "T" + hhmm + "00", text, str(uuid.uuid4()))
                          for hhmm, text in events]))
        self.orva("days", "import", source, "--data", self.data, "--clock", CLOCK)

    def import_todo(self, summary):
        """A work-list line made here on DAY, through days import of a to-do due then."""
        source = os.path.join(self.folder, "todo.ics")
        with open(source, "w") as f:
            f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\n"
                    f"UID:{uuid.uuid4()}\r\nDTSTAMP:20261224T100000Z\r\n"
                    f"DUE;VALUE=DATE:{DAY.replace('-', '')}\r\nSUMMARY:{summary}\r\n"
                    "END:VTODO\r\nEND:VCALENDAR\r\n")
        self.orva("days", "import", source, "--data", self.data, "--clock", CLOCK)

    def work_list(self):
        """DAY's work-list lines that hold a text."""
        out = self.orva("days", "list", DAY, "--data", self.data, "--clock", CLOCK).stdout
        rows = out.split("Work list:\n")[1].split("\n\n")[0].splitlines()
        return [row.split(None, 1)[1] for row in rows if len(row.split()) > 1]

    def appointments(self, day=DAY):
        """The day's rows that hold a text, as days list shows them: {text: "H:MM"}."""
        out = self.orva("days", "list", day, "--data", self.data, "--clock", CLOCK).stdout
        rows = out.split("Appointments:\n")[1].split("\n\n")[0].splitlines()
        return {row.split(None, 1)[1]: row.split()[0] for row in rows if len(row.split()) > 1}

    def cards(self):
        """The set's cards: {title: [non-empty lines]}, a list where a title comes twice."""
        out = {}
        for card in json.loads(self.orva("cards", "export", self.set, "--format", "json").stdout):
            out.setdefault(card["title"], []).append([line for line in card["lines"] if line])
        return out

    def headless(self, script):
        """The program run headless on the data folder with the script's steps."""
        path = os.path.join(self.folder, "change.orva")
        with open(path, "w") as f:
            f.write(script)
        self.orva("--headless", "--script", path, "--data", self.data, "--clock", CLOCK)

    def to_phone(self):
        self.orva_sync()
        self.desk.sync()
        self.phone.sync()

    def from_phone(self, status=0):
        self.phone.sync()
        self.desk.sync()
        return self.orva_sync(status=status)


def files_of(folder):
    """Every file under folder with its size and time of change (Radicale's own files left out)."""
    out = {}
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(top, name)
            if "/storage/" not in path and not name.startswith("radicale"):
                info = os.stat(path)
                out[path] = (info.st_size, info.st_mtime_ns)
    return out


def vcards(folder):
    """The vCards of a vdir, read by vobject: {FN: [lines]}, a list where FN comes twice. The
    lines are what a card makes of them: each TEL and EMAIL ("Tel 0711", "Mail a@b.org"), then
    the NOTE's lines."""
    out = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".vcf"):
            with open(os.path.join(folder, name)) as f:
                card = vobject.readOne(f.read())
            lines = ["Tel " + t.value for t in card.contents.get("tel", [])]
            lines += ["Mail " + e.value for e in card.contents.get("email", [])]
            lines += card.note.value.split("\n") if hasattr(card, "note") else []
            out.setdefault(card.fn.value, []).append([line for line in lines if line])
    return out


def ical(events):
    """A VCALENDAR of (DTSTART, SUMMARY, UID) events, one hour each."""
    text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\n"
    for start, summary, uid in events:
        text += (f"BEGIN:VEVENT\r\nUID:{uid}\r\nDTSTAMP:20261201T000000Z\r\n"
                 f"DTSTART{start}\r\nDURATION:PT1H\r\nSUMMARY:{summary}\r\nEND:VEVENT\r\n")
    return text.replace("DTSTART2", "DTSTART:2") + "END:VCALENDAR\r\n"


def events(folder):
    """The events of a calendar vdir, read by vobject: {SUMMARY: local start "HH:MM"} (its files
    of to-dos left out)."""
    out = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".ics"):
            with open(os.path.join(folder, name)) as f:
                calendar = vobject.readOne(f.read())
            if "vevent" not in calendar.contents:
                continue
            event = calendar.vevent
            start = event.dtstart.value
            if getattr(start, "tzinfo", None):
                start = start.astimezone(ZoneInfo("Europe/Berlin"))
            out[event.summary.value] = start.strftime("%H:%M")
    return out


def texts_of(folder):
    """The texts of a calendar vdir's files."""
    out = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".ics"):
            with open(os.path.join(folder, name)) as f:
                out.append(f.read())
    return out


def todos(folder):
    """The SUMMARYs of the to-dos of a calendar vdir, read by vobject, sorted."""
    return sorted(t.summary.value for text in texts_of(folder)
                  for t in vobject.readOne(text).contents.get("vtodo", []))


def phone_event(world, start, summary, file=None):
    """An appointment made or changed on the phone (start: DTSTART's value and parameters)."""
    uid = str(uuid.uuid4())
    file = file or uid + ".ics"
    path = os.path.join(world.phone.calendar, file)
    if os.path.exists(path):
        with open(path) as f:
            uid = vobject.readOne(f.read()).vevent.uid.value
    with open(path, "w") as f:
        f.write(ical([(start, summary, uid)]))
    return file


def phone_event_file(world, summary):
    for name in os.listdir(world.phone.calendar):
        with open(os.path.join(world.phone.calendar, name)) as f:
            if vobject.readOne(f.read()).vevent.summary.value == summary:
                return name
    raise AssertionError(f"no {summary} on the phone")


def phone_writes(world, fn, note_lines, file=None):
    """A contact made or changed on the phone; the file's name."""
    uid = str(uuid.uuid4())
    file = file or uid + ".vcf"
    path = os.path.join(world.phone.contacts, file)
    if os.path.exists(path):
        with open(path) as f:
            uid = vobject.readOne(f.read()).uid.value
    card = vobject.vCard()
    card.add("uid").value = uid
    card.add("fn").value = fn
    card.add("n").value = vobject.vcard.Name(family=fn)
    card.add("note").value = "\n".join(note_lines)
    with open(path, "w") as f:
        f.write(card.serialize())
    return file


def phone_file_of(world, fn):
    for name in os.listdir(world.phone.contacts):
        with open(os.path.join(world.phone.contacts, name)) as f:
            if vobject.readOne(f.read()).fn.value == fn:
                return name
    raise AssertionError(f"no {fn} on the phone")


def expect(got, want, what):
    if got != want:
        raise AssertionError(f"{what}:\n got  {got}\n want {want}")


# ---- the cases ----

def made_here_reach_the_phone(w):
    w.import_cards([("Ann", ["Tel 0711 4711"]), ("Bob", [])])
    w.to_phone()
    expect(vcards(w.phone.contacts), {"Ann": [["Tel 0711 4711"]], "Bob": [[]]}, "the phone")
    out = w.orva_sync().stdout
    expect("0 to the vdir, 0 from it" in out, True, "a second sync carries nothing: " + out)


def made_and_changed_on_the_phone_reach_the_set(w):
    w.import_cards([("Ann", [])])
    w.to_phone()
    phone_writes(w, "Carl", ["Mail carl@example.org"])
    phone_writes(w, "Ann", ["Tel 1234"], file=phone_file_of(w, "Ann"))
    w.phone.sync()
    w.desk.sync()
    before = files_of(w.folder)
    dry = w.orva_sync(dry_run=True).stdout.replace(" (a dry run: nothing was written)", "")
    expect(files_of(w.folder), before, "the files after a dry run")
    out = w.orva_sync().stdout
    expect(out, dry, "the dry run's numbers")
    expect("0 to the vdir, 2 from it" in out, True, out)
    expect(w.cards(), {"Ann": [["Tel 1234"]], "Carl": [["Mail carl@example.org"]]}, "the set")


def deletions_go_both_ways(w):
    w.import_cards([("Ann", []), ("Bob", []), ("Cleo", [])])
    w.to_phone()
    os.remove(os.path.join(w.phone.contacts, phone_file_of(w, "Bob")))
    w.from_phone()
    expect(sorted(w.cards()), ["Ann", "Cleo"], "the set after the phone deleted Bob")
    # The program deletes the card in front.
    script = os.path.join(w.folder, "delete.orva")
    with open(script, "w") as f:
        f.write("wait 1s\nmenu Desk Cardfile\nwait 500ms\nmenu Card Delete\nwait 200ms\n"
                "button OK\nwait 500ms\nquit\n")
    w.orva("--headless", "--script", script, "--data", w.data)
    left = sorted(w.cards())
    expect(len(left), 1, "cards after the program's delete")
    w.to_phone()
    expect(sorted(vcards(w.phone.contacts)), left, "the phone after the program's delete")


def card_changed_on_both_sides(w):
    """Ann with Tel 2 on the phone, in the desk's vdir, and with Tel 3 here."""
    w.import_cards([("Ann", ["Tel 1"])])
    w.to_phone()
    phone_writes(w, "Ann", ["Tel 2"], file=phone_file_of(w, "Ann"))
    w.phone.sync()
    w.desk.sync()
    change_ann_here(w, "Tel 3")


def change_ann_here(w, line):
    """Ann is given a new line here through an import of her into a set that then holds only
    her."""
    for ext in ("DTA", "NDX", "FRE", "TMP"):
        path = w.set[:-3] + ext
        if os.path.exists(path):
            os.remove(path)
    w.import_cards([("Ann", [line])])


def the_round_is_one_command(w):
    """orva sync --vdirsyncer brings the phone's change in before it sends ours, so a card
    changed on both sides is the sync's conflict (both kept), not vdirsyncer's (which stops)."""
    w.import_cards([("Ann", ["Tel 1"]), ("Bob", [])])
    w.to_phone()
    phone_writes(w, "Ann", ["Tel 2"], file=phone_file_of(w, "Ann"))
    phone_writes(w, "Carl", [])
    w.phone.sync()
    change_ann_here(w, "Tel 3")
    round_env = {"VDIRSYNCER_CONFIG": w.desk.config}
    before = w.cards()
    out = w.orva_sync(status=1, env=round_env, pairs=["nosuchpair"])
    expect("orva: vdirsyncer sync ended with status 1; nothing was synced here" in out.stderr,
           True, out.stderr)
    expect(w.cards(), before, "the set after a round whose vdirsyncer failed")
    out = w.orva_sync(status=1, env=round_env, pairs=["contacts", "calendar"])
    expect("conflict: card 'Ann' was changed on both sides" in out.stdout, True, out.stdout)
    w.phone.sync()
    both = [["Tel 2", "! conflict: the other version"], ["Tel 3"]]
    expect(sorted(w.cards()["Ann"]), both, "Ann here")
    expect(sorted(vcards(w.phone.contacts)["Ann"]), both, "Ann on the phone")
    expect("Carl" in w.cards(), True, "the phone's new card here")
    expect("0 conflicts" in w.orva_sync(env=round_env, pairs=[]).stdout, True, "the next round")


def appointment_changed_on_both_sides(w):
    """The dentist at 9:30 on the phone, in the desk's vdir, and with X-rays here; both
    versions as the page must then show them."""
    w.import_events([("0900", "Dentist")])
    w.to_phone()
    phone_event(w, DAY.replace("-", "") + "T093000", "Dentist at 9:30",
                file=phone_event_file(w, "Dentist"))
    w.phone.sync()
    w.desk.sync()
    timfile = os.path.join(w.data, "C", "PLANOX", "TIMFILE")
    for name in os.listdir(timfile):
        if name != "00000100":
            os.remove(os.path.join(timfile, name))
    w.import_events([("0900", "Dentist, bring X-rays")])
    return {"Dentist, bring X-rays": "9:00", "!Dentist at 9:30": "9:30"}


def a_conflict_keeps_both(w):
    card_changed_on_both_sides(w)
    out = w.orva_sync(status=1).stdout
    expect("conflict: card 'Ann' was changed on both sides" in out, True, out)
    both = {"Ann": [["Tel 3"], ["Tel 2", "! conflict: the other version"]]}
    expect({t: sorted(v) for t, v in w.cards().items()}, {t: sorted(v) for t, v in both.items()},
           "the set")
    w.desk.sync()
    w.phone.sync()
    expect({t: sorted(v) for t, v in vcards(w.phone.contacts).items()},
           {t: sorted(v) for t, v in both.items()}, "the phone")
    expect("0 conflicts" in w.orva_sync().stdout, True, "the next sync")


def kill_walk(w, check, change=None):
    """The sync killed just before each call in turn that changes a file of the world (the
    preloaded kill library counts them), each time from the same start; after each kill a
    fresh sync must finish the work and check(after) hold, and a third sync find nothing to
    carry; the same with each call failing instead. With change ("FILE=FROM"), the call is not
    killed: another program gives FILE the bytes of FROM just before it, and the sync goes
    on."""
    saved = os.path.join(w.folder, "saved")
    shutil.copytree(w.data, saved + "/data")
    shutil.copytree(w.desk.folder, saved + "/desk")
    kill = {"LD_PRELOAD": KILL_LIBRARY, "KILL_DIR": os.path.realpath(w.folder),
            "KILL_COUNT": os.path.join(w.folder, "count"),
            "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"}

    def restore():
        for what, where in (("data", w.data), ("desk", w.desk.folder)):
            shutil.rmtree(where)
            shutil.copytree(saved + "/" + what, where)

    w.orva_sync(status=None, env=kill)
    with open(kill["KILL_COUNT"]) as f:
        calls = int(f.read())
    expect(calls > 10, True, f"the changing calls of a sync counted ({calls})")
    # Each call killed, then each call failing (a full disk) instead; or each call preceded by
    # the other program's change.
    passes = [("changed by another program", {"KILL_CHANGE": change}, (0, 1))] if change else [
        ("killed", {}, (-9,)), ("failed", {"KILL_FAIL": str(errno.ENOSPC)}, (0, 1))]
    for what, how, statuses in passes:
        for kill_at in range(1, calls + 1):
            restore()
            stopped = w.orva_sync(status=None, env=dict(kill, KILL_AT=str(kill_at), **how))
            expect(stopped.returncode in statuses, True,
                   f"the sync {what} at changing call {kill_at}: {stopped.returncode} "
                   f"{stopped.stderr}")
            after = f"after the sync was {what} at changing call {kill_at} of {calls}"
            if what == "failed" and stopped.returncode == 0:
                check(after + ", which said it was done")
            finished = w.orva_sync(status=None)
            expect(finished.returncode in (0, 1), True, after + ": " + finished.stderr)
            check(after)
            out = w.orva_sync(status=None).stdout
            expect(out.count("0 to the vdir, 0 from it"), 2, "a third sync " + after + ": " + out)


def a_sync_killed_anywhere_gives_every_item_once(w):
    w.import_cards([("Ann", []), ("Bob", [])])
    w.import_events([("0900", "Dentist"), ("1000", "Plumber")])
    w.import_todo("Buy milk")
    phone_writes(w, "Carl", [])
    phone_writes(w, "Dora", [])
    phone_event(w, DAY.replace("-", "") + "T140000", "Team")
    phone_event(w, DAY.replace("-", "") + "T150000", "Tea")
    w.phone.sync()
    w.desk.sync()

    def check(after):
        expect(w.cards(), {t: [[]] for t in ("Ann", "Bob", "Carl", "Dora")}, "the set " + after)
        expect(sorted(vcards(w.desk.contacts)), ["Ann", "Bob", "Carl", "Dora"], "the vdir " + after)
        expect(w.appointments(),
               {"Dentist": "9:00", "Plumber": "10:00", "Team": "14:00", "Tea": "15:00"},
               "the day page " + after)
        expect(w.work_list(), ["Buy milk"], "the work list " + after)
        expect(sorted(events(w.desk.calendar)), ["Dentist", "Plumber", "Tea", "Team"],
               "the calendar " + after)
        expect(todos(w.desk.calendar), ["Buy milk"], "the calendar's to-dos " + after)

    kill_walk(w, check)


def a_conflict_killed_anywhere_keeps_both(w):
    card_changed_on_both_sides(w)
    both = {"Ann": [["Tel 2", "! conflict: the other version"], ["Tel 3"]]}

    def check(after):
        expect({t: sorted(v) for t, v in w.cards().items()}, both, "the set " + after)
        expect({t: sorted(v) for t, v in vcards(w.desk.contacts).items()}, both,
               "the vdir " + after)

    kill_walk(w, check)


def changes_and_deletions_killed_anywhere_go_both_ways(w):
    w.import_cards([("Ann", []), ("Bob", []), ("Cleo", []), ("Dora", [])])
    w.to_phone()
    os.remove(os.path.join(w.phone.contacts, phone_file_of(w, "Cleo")))
    phone_writes(w, "Dora", ["Tel 4"], file=phone_file_of(w, "Dora"))
    w.phone.sync()
    w.desk.sync()
    # Here the card in front, Ann, is deleted, and Bob, in front then, given a line.
    w.headless("wait 1s\nmenu Desk Cardfile\nwait 500ms\nmenu Card Delete\nwait 200ms\n"
               "button OK\nwait 500ms\nkey Return\ntype Tel 3\nkey Return\nwait 500ms\nquit\n")
    expect(w.cards(), {"Bob": [["Tel 3"]], "Cleo": [[]], "Dora": [[]]}, "the set before")
    want = {"Bob": [["Tel 3"]], "Dora": [["Tel 4"]]}

    def check(after):
        expect(w.cards(), want, "the set " + after)
        expect(vcards(w.desk.contacts), want, "the vdir " + after)

    kill_walk(w, check)


def a_record_reused_killed_anywhere_stays_one_card(w):
    w.import_cards([("Ann", []), ("Bob", [])])
    w.to_phone()
    # Bob's record is given back and taken by Carl in the same run.
    os.remove(os.path.join(w.phone.contacts, phone_file_of(w, "Bob")))
    phone_writes(w, "Carl", ["Tel 5"])
    w.phone.sync()
    w.desk.sync()
    want = {"Ann": [[]], "Carl": [["Tel 5"]]}

    def check(after):
        expect(w.cards(), want, "the set " + after)
        expect(vcards(w.desk.contacts), want, "the vdir " + after)

    kill_walk(w, check)


def an_appointment_moved_killed_anywhere_is_on_its_new_day(w):
    w.import_events([("0900", "Dentist"), ("1100", "Plumber")])
    w.to_phone()
    next_day = DAY.replace("28", "29")
    phone_event(w, next_day.replace("-", "") + "T100000", "Dentist",
                file=phone_event_file(w, "Dentist"))
    w.phone.sync()
    w.desk.sync()

    def check(after):
        expect(w.appointments(), {"Plumber": "11:00"}, "the first day " + after)
        expect(w.appointments(next_day), {"Dentist": "10:00"}, "the next day " + after)
        expect(sorted(events(w.desk.calendar)), ["Dentist", "Plumber"], "the calendar " + after)

    kill_walk(w, check)


def a_series_changed_here_killed_anywhere_goes_back_whole(w):
    """A weekly series of the phone's on the pages; here one time changed and one cleared, on
    the phone a time added."""
    with open(os.path.join(w.phone.calendar, "choir.ics"), "w") as f:
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\n"
                "UID:choir-1\r\nDTSTAMP:20261201T000000Z\r\n"
                "DTSTART;TZID=Europe/Berlin:20261228T090000\r\n"
                "DTEND;TZID=Europe/Berlin:20261228T100000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
                "SUMMARY:Choir\r\nLOCATION:Hall\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
    w.from_phone()
    # 28 December (four days after the clock's) and 4 January in the planner; the 9:00 row.
    w.headless("wait 1s\nmenu Desk Calender\nwait 1s\nclick 336 248\nwait 1s\n" +
               "click 543 249\nwait 300ms\n" * 4 + "click 270 129\nkey Esc\ntype Choir, altos\n" +
               "click 543 249\nwait 300ms\n" * 7 + "click 270 129\nkey Esc\n"
               "button EXIT\nwait 1s\nquit\n")
    expect(w.appointments(), {"Choir, altos": "9:00"}, "the page before")
    # Meanwhile the phone gives the series a fourth time, which the sync places.
    (name,) = [n for n in os.listdir(w.phone.calendar) if n.endswith(".ics")]
    with open(os.path.join(w.phone.calendar, name)) as f:
        text = f.read()
    with open(os.path.join(w.phone.calendar, name), "w") as f:
        f.write(text.replace("COUNT=3", "COUNT=4"))
    w.phone.sync()
    w.desk.sync()

    def check(after):
        for day, want in ((DAY, {"Choir, altos": "9:00"}), ("2027-01-04", {}),
                          ("2027-01-11", {"Choir": "9:00"}), ("2027-01-18", {"Choir": "9:00"})):
            expect(w.appointments(day), want, day + " " + after)
            listed = w.orva("days", "list", day, "--data", w.data, "--clock", CLOCK).stdout
            expect(listed.count("Choir"), len(want), "the rows of " + day + " " + after)
        expect(len(texts_of(w.desk.calendar)), 1, "the calendar's files " + after)
        (cal,) = [vobject.readOne(text) for text in texts_of(w.desk.calendar)
                  if "UID:choir-1" in text]
        series = [e for e in cal.vevent_list if not hasattr(e, "recurrence_id")]
        changed = [e for e in cal.vevent_list if hasattr(e, "recurrence_id")]
        expect([e.summary.value for e in changed], ["Choir, altos"], "the override " + after)
        expect([d.value for d in series[0].contents.get("exdate", [])],
               [[datetime.datetime(2027, 1, 4, 9, 0, tzinfo=ZoneInfo("Europe/Berlin"))]],
               "the series' EXDATE " + after)
        expect(series[0].location.value, "Hall", "the series' place " + after)

    kill_walk(w, check)


def an_appointment_conflict_killed_anywhere_keeps_both(w):
    both = appointment_changed_on_both_sides(w)

    def check(after):
        expect(w.appointments(), both, "the page " + after)
        expect(events(w.desk.calendar), {k: v.zfill(5) for k, v in both.items()},
               "the calendar " + after)

    kill_walk(w, check)


def days_of_a_whole_day_event_killed_anywhere_are_each_there_once(w):
    w.import_events([("0900", "Dentist")])
    with open(os.path.join(w.phone.calendar, "trip.ics"), "w") as f:
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\n"
                "UID:trip@phone\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20261228\r\n"
                "DTEND;VALUE=DATE:20261231\r\nSUMMARY:Trip\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
    w.phone.sync()
    w.desk.sync()

    def check(after):
        for day in ("2026-12-28", "2026-12-29", "2026-12-30"):
            out = w.orva("days", "list", day, "--data", w.data, "--clock", CLOCK).stdout
            expect([line.strip() for line in out.splitlines()].count("Trip"), 1,
                   f"the trip on {day} {after}")
        expect(sorted(events(w.desk.calendar)), ["Dentist", "Trip"], "the calendar " + after)
        expect(len(os.listdir(w.desk.calendar)), 2, "the calendar's files " + after)

    kill_walk(w, check)


def a_change_written_into_the_phones_event_killed_anywhere_keeps_the_rest(w):
    with open(os.path.join(w.phone.calendar, "meeting.ics"), "w") as f:
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\n"
                "UID:meeting@phone\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20261228T100000\r\n"
                "DTEND:20261228T113000\r\nSUMMARY:Budget\r\nLOCATION:Room 4\r\n"
                "END:VEVENT\r\nEND:VCALENDAR\r\n")
    w.from_phone()
    # The meeting's row, the third, given a new text in the planner.
    w.headless("wait 1s\nmenu Desk Calender\nwait 1s\nclick 356 197\nwait 1s\nclick 150 142\n"
               "key Esc\ntype Budget final\nbutton EXIT\nwait 1s\nquit\n")
    expect(w.appointments(), {"Budget final": "10:00"}, "the page before")

    def check(after):
        expect(w.appointments(), {"Budget final": "10:00"}, "the page " + after)
        (name,) = [n for n in os.listdir(w.desk.calendar) if n.endswith(".ics")]
        with open(os.path.join(w.desk.calendar, name)) as f:
            event = vobject.readOne(f.read()).vevent
        expect((event.summary.value, event.location.value, event.dtend.value.hour),
               ("Budget final", "Room 4", 11), "the vdir's event " + after)

    kill_walk(w, check)


def a_change_made_while_the_sync_runs_is_never_written_over(w):
    w.import_cards([("Ann", ["Tel 1"]), ("Bob", [])])
    w.to_phone()
    for name in os.listdir(w.desk.contacts):
        with open(os.path.join(w.desk.contacts, name)) as f:
            card = vobject.readOne(f.read())
        if card.fn.value == "Ann":
            ann, uid = os.path.join(w.desk.contacts, name), card.uid.value
    # Ann, in front, changed here: the sync writes her file.
    w.headless("wait 1s\nmenu Desk Cardfile\nwait 500ms\nkey Return\nkey Esc\ntype Tel 3\n"
               "key Return\nwait 500ms\nquit\n")
    # The phone's version of Ann, put into her file by another program while the sync runs.
    theirs = os.path.join(w.folder, "theirs.vcf")
    card = vobject.vCard()
    card.add("uid").value = uid
    card.add("fn").value = "Ann"
    card.add("n").value = vobject.vcard.Name(family="Ann")
    card.add("note").value = "Tel 9"
    with open(theirs, "w") as f:
        f.write(card.serialize())

    def check(after):
        everywhere = [lines for versions in list(w.cards().values()) +
                      list(vcards(w.desk.contacts).values()) for lines in versions]
        expect(any("Tel 9" in lines for lines in everywhere), True,
               f"the other program's Ann {after}: {everywhere}")

    kill_walk(w, check, change=os.path.realpath(ann) + "=" + theirs)


def a_write_back_killed_anywhere_keeps_the_phones_properties(w):
    # A phone's contact with what a card does not show; its first number cleared here, so the
    # lines below it move up on the card the vCard then gives.
    with open(os.path.join(w.phone.contacts, "rene.vcf"), "w", newline="") as f:
        f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:rene-dupont\r\nN:Dupont;Rene;;;\r\n"
                "FN:Rene Dupont\r\nNICKNAME:Nene\r\nitem1.TEL;type=CELL:+33 6 12 34 56 78\r\n"
                "item1.X-ABLabel:_$!<Mobile>!$_\r\nTEL;type=WORK:+33 1 23 45 67 89\r\n"
                "NOTE:Met at the fair\r\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQ\r\n"
                " ABAAD/2wBDAAgGBgcGBQgHBwcJ\r\nEND:VCARD\r\n")
    w.from_phone()
    w.headless("wait 1s\nmenu Desk Cardfile\nwait 500ms\nkey Return\nkey Esc\nkey Return\n"
               "wait 500ms\nquit\n")

    def check(after):
        expect(w.cards(), {"Rene Dupont": [["Tel work +33 1 23 45 67 89", "Met at the fair"]]},
               "the set " + after)
        for name in [n for n in os.listdir(w.desk.contacts) if n.endswith(".vcf")]:
            with open(os.path.join(w.desk.contacts, name)) as f:
                card = vobject.readOne(f.read())
            expect((card.nickname.value, "photo" in card.contents, len(card.contents["tel"])),
                   ("Nene", True, 1), "the vdir's contact " + after)

    kill_walk(w, check)


def appointments_made_here_reach_the_phone(w):
    w.import_events([("0930", "Dentist"), ("1400", "Team")])
    w.to_phone()
    expect(events(w.phone.calendar), {"Dentist": "09:30", "Team": "14:00"}, "the phone")
    expect("appointments: 0 to the vdir, 0 from it" in w.orva_sync().stdout, True, "again")


def appointments_from_the_phone_reach_the_day_files(w):
    w.import_events([("0900", "Dentist")])
    w.to_phone()
    # In UTC and with a zone of their own: held at their time in the host's zone.
    phone_event(w, DAY.replace("-", "") + "T100000Z", "Plumber")
    phone_event(w, ";TZID=America/New_York:" + DAY.replace("-", "") + "T060000", "Call Bob")
    phone_event(w, DAY.replace("-", "") + "T090000", "Dentist moved",
                file=phone_event_file(w, "Dentist"))
    out = w.from_phone().stdout
    expect("appointments: 0 to the vdir, 3 from it" in out, True, out)
    expect(w.appointments(), {"Dentist moved": "9:00", "Plumber": "11:00", "Call Bob": "12:00"},
           "the day page")


def appointment_deletions_go_both_ways(w):
    w.import_events([("0900", "Dentist"), ("1100", "Plumber")])
    w.to_phone()
    os.remove(os.path.join(w.phone.calendar, phone_event_file(w, "Plumber")))
    w.from_phone()
    expect(w.appointments(), {"Dentist": "9:00"}, "the page after the phone deleted Plumber")
    # The day's file goes here: its appointments go on the phone. (An appointment of another
    # day stays, as vdirsyncer refuses to carry a calendar emptied completely.)
    phone_event(w, DAY.replace("-", "").replace("28", "29") + "T090000", "Next day")
    w.from_phone()
    os.remove(os.path.join(w.data, "C", "PLANOX", "TIMFILE", "00281226"))
    w.to_phone()
    expect(events(w.phone.calendar), {"Next day": "09:00"}, "the phone after the day went")


def an_appointment_conflict_keeps_both(w):
    both = appointment_changed_on_both_sides(w)
    out = w.orva_sync(status=1).stdout
    expect("conflict: " in out and "1 conflict," in out, True, out)
    expect(w.appointments(), both, "the page")
    w.desk.sync()
    w.phone.sync()
    expect(events(w.phone.calendar), {k: v.zfill(5) for k, v in both.items()}, "the phone")


def what_a_page_cannot_hold_is_left_alone(w):
    w.import_events([(f"{h:02d}00", f"Row {h}") for h in range(8, 19)])
    phone_event(w, DAY.replace("-", "") + "T193000", "A twelfth")
    phone_event(w, DAY.replace("-", "").replace("28", "29") + "T090000", "x" * 31)
    out = w.from_phone(status=1).stdout
    expect(out.count("left alone: "), 2, out)
    expect(len(w.appointments()), 11, "the full page")
    expect("A twelfth" in events(w.desk.calendar), True, "the vdir keeps what was left alone")
    # Said once: the next run is silent about it, until the phone changes it.
    out = w.orva_sync().stdout
    expect("left alone: " in out, False, "a second sync: " + out)
    phone_event(w, DAY.replace("-", "") + "T200000", "A twelfth",
                file=phone_event_file(w, "A twelfth"))
    out = w.from_phone(status=1).stdout
    expect(out.count("left alone: "), 1, "after the phone changed it: " + out)


CASES = {f.__name__: f for f in (made_here_reach_the_phone,
                                  made_and_changed_on_the_phone_reach_the_set,
                                  deletions_go_both_ways, a_conflict_keeps_both,
                                  the_round_is_one_command,
                                  a_sync_killed_anywhere_gives_every_item_once,
                                  a_conflict_killed_anywhere_keeps_both,
                                  changes_and_deletions_killed_anywhere_go_both_ways,
                                  a_record_reused_killed_anywhere_stays_one_card,
                                  an_appointment_moved_killed_anywhere_is_on_its_new_day,
                                  an_appointment_conflict_killed_anywhere_keeps_both,
                                  days_of_a_whole_day_event_killed_anywhere_are_each_there_once,
                                  a_change_written_into_the_phones_event_killed_anywhere_keeps_the_rest,
                                  a_series_changed_here_killed_anywhere_goes_back_whole,
                                  a_change_made_while_the_sync_runs_is_never_written_over,
                                  a_write_back_killed_anywhere_keeps_the_phones_properties,
                                  appointments_made_here_reach_the_phone,
                                  appointments_from_the_phone_reach_the_day_files,
                                  appointment_deletions_go_both_ways,
                                  an_appointment_conflict_keeps_both,
                                  what_a_page_cannot_hold_is_left_alone)}

if __name__ == "__main__":
    folder = tempfile.mkdtemp()
    world = None
    try:
        world = World(folder)
        CASES[sys.argv[2]](world)
    finally:
        if world:
            world.server.stop()
        shutil.rmtree(folder, ignore_errors=True)
