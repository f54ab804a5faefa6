#!/usr/bin/env python3
"""orva sync beside its floors, as whole processes: for n cards (100, 1,000, 10,000, 32,767)
and d days of 8 appointments (30, 365, 3,650), each sync's wall time and peak memory, the
time of the command that does the same work outside the sync, and their ratio.

    bench/sync/measure.py [ORVA] [--quick]     (default build/release/app/orva)

The aims: a first sync in within 2 x the import of the same items, a first sync out within
2 x the export of them (cards export --output, days export), nothing changed within 2 x
listing the vdir's files with their sizes, 1 % changed on each side linear in n and below
vdirsyncer's time for the same change between two vdirs, and at most 200 MB at every size. Each figure is the median of three runs. Not part of the tests: it
measures this machine.
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ORVA = os.path.abspath(next((a for a in sys.argv[1:] if not a.startswith("--")),
                            "build/release/app/orva"))
QUICK = "--quick" in sys.argv
CARDS = [100, 1000] if QUICK else [100, 1000, 10000, 32767]
DAYS = [30] if QUICK else [30, 365, 3650]
RUNS = 1 if QUICK else 3
CLOCK = "2027-01-04T10:00"


def run(args, prepare=None, statuses=(0,)):
    """(median seconds, peak MB) of args over RUNS runs, prepare() before each; it must end
    with one of statuses."""
    times, peaks = [], []
    for _ in range(RUNS):
        if prepare:
            prepare()
        # Standard error goes to a file: a pipe read only after the end would stop a command
        # that names more than the pipe holds.
        with tempfile.TemporaryFile() as err_file:
            start = time.monotonic()
            p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=err_file)
            _, status, usage = os.wait4(p.pid, 0)
            times.append(time.monotonic() - start)
            peaks.append(usage.ru_maxrss / 1024)
            err_file.seek(0)
            err = err_file.read().decode(errors="replace")
        code = os.waitstatus_to_exitcode(status)
        if code not in statuses:
            sys.exit(f"{' '.join(args)} ended with {code}: {err}")
    return statistics.median(times), max(peaks)


def row(what, n, pair, floor, floor_name):
    (t, mb), (f, _) = pair, floor
    print(f"{what:<28} {n:>6}  {t:8.3f} s {mb:7.1f} MB   {floor_name:<22} {f:8.3f} s"
          f"   {t / f if f else float('inf'):6.2f} x")


def vcard(i):
    return (f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bench-{i}\r\nFN:Card {100000 + i}\r\n"
            f"N:Card {100000 + i};;;;\r\nTEL;TYPE=CELL:+49 711 {i}\r\n"
            f"EMAIL:card{i}@example.org\r\nEND:VCARD\r\n")


def cards(n, work):
    data = os.path.join(work, "data")
    card_set = os.path.join(data, "C", "SET.DTA")
    vdir = os.path.join(work, "contacts")
    state = os.path.join(data, "sync-state.json")
    all_vcf = os.path.join(work, "all.vcf")
    with open(all_vcf, "w", newline="") as f:
        f.write("".join(vcard(i) for i in range(n)))

    def fresh():
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(os.path.dirname(card_set))

    def fresh_vdir():
        shutil.rmtree(vdir, ignore_errors=True)
        os.makedirs(vdir)

    sync = [ORVA, "sync", "--cards", card_set, "--contacts", vdir, "--data", data]
    imported = run([ORVA, "cards", "import", all_vcf, card_set], fresh)
    fresh()
    subprocess.run([ORVA, "cards", "import", all_vcf, card_set], check=True,
                   stdout=subprocess.DEVNULL)
    exported_dir = os.path.join(work, "exported")

    def fresh_export():
        shutil.rmtree(exported_dir, ignore_errors=True)
        os.makedirs(exported_dir)
    exported = run([ORVA, "cards", "export", card_set, "--format", "vcard", "--output",
                    exported_dir], fresh_export)

    def out_prepare():
        fresh_vdir()
        if os.path.exists(state):
            os.remove(state)
    row("first sync out", n, run(sync, out_prepare), exported, "cards export --output")
    out_prepare()
    subprocess.run(sync, check=True, stdout=subprocess.DEVNULL)
    listed = run(["find", vdir, "-printf", "%f %s\n"])
    row("nothing changed", n, run(sync), listed, "listing names and sizes")

    names = sorted(os.listdir(vdir))
    saved = os.path.join(work, "saved")
    shutil.rmtree(saved, ignore_errors=True)
    shutil.copytree(data, saved + "/data")
    shutil.copytree(vdir, saved + "/contacts")

    def one_percent():
        for what, where in (("data", data), ("contacts", vdir)):
            shutil.rmtree(where)
            shutil.copytree(saved + "/" + what, where)
        step = 100
        for k in range(0, len(names), step):
            path = os.path.join(vdir, names[k])
            with open(path, newline="") as f:
                text = f.read()
            with open(path, "w", newline="") as f:
                f.write(text.replace("TEL", "TEL;TYPE=WORK", 1))
        with open(card_set, "r+b") as dta:
            for k in range(step // 2, n, step):
                dta.seek(k * 217 + 2 * 31)
                dta.write(b"changed here".ljust(31, b"\0"))
    # A card changed on both sides is a conflict, and a conflict ends the sync with status 1.
    changed = run(sync, one_percent, statuses=(0, 1))
    print(f"{'1 % changed on each side':<28} {n:>6}  {changed[0]:8.3f} s {changed[1]:7.1f} MB"
          f"   {'per 1,000 cards':<22} {1000 * changed[0] / n:8.3f} s")
    row("1 % changed on each side", n, changed, vdirsyncer_one_percent(work, saved + "/contacts"),
        "vdirsyncer, two vdirs")

    def in_prepare():
        fresh()
    row("first sync in", n, run(sync, in_prepare), imported, "cards import")


def vdirsyncer_one_percent(work, vdir):
    """vdirsyncer's time for the same work: two copies of vdir in step, then 1 % of the items
    changed in one and another 1 % in the other."""
    pair = os.path.join(work, "pair")
    saved = os.path.join(work, "pair-saved")
    config = os.path.join(saved, "config")
    os.makedirs(saved)
    with open(config, "w") as f:
        f.write(f'[general]\nstatus_path = "{pair}/status/"\n\n'
                '[pair bench]\na = "bench_a"\nb = "bench_b"\ncollections = null\n\n'
                + "".join(f'[storage bench_{side}]\ntype = "filesystem"\npath = "{pair}/{side}/"\n'
                          'fileext = ".vcf"\n\n' for side in "ab"))
    for side in "ab":
        shutil.copytree(vdir, os.path.join(pair, side))
    vdirsyncer = ["vdirsyncer", "-c", config]
    subprocess.run(vdirsyncer + ["discover"], check=True, capture_output=True)
    subprocess.run(vdirsyncer + ["sync"], check=True, capture_output=True)
    shutil.copytree(pair, os.path.join(saved, "pair"))
    names = sorted(os.listdir(vdir))

    def one_percent():
        shutil.rmtree(pair)
        shutil.copytree(os.path.join(saved, "pair"), pair)
        for side, first in (("a", 0), ("b", 50)):
            for name in names[first::100]:
                path = os.path.join(pair, side, name)
                with open(path, newline="") as f:
                    text = f.read()
                with open(path, "w", newline="") as f:
                    f.write(text.replace("TEL", "TEL;TYPE=WORK", 1))
    return run(vdirsyncer + ["sync"], one_percent)


def ical(days):
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//bench//EN"]
    for d in range(days):
        day = time.strftime("%Y%m%d", time.gmtime(time.mktime((2027, 1, 1, 12, 0, 0, 0, 0, 0))
                                                 + d * 86400))
        for h in range(8, 16):
            lines += ["BEGIN:VEVENT", f"UID:bench-{d}-{h}", "DTSTAMP:20270101T000000Z",
                      f"DTSTART:{day}T{h:02d}0000", f"DTEND:{day}T{h:02d}3000",
                      f"SUMMARY:Appointment {h}", "END:VEVENT"]
    return "\r\n".join(lines + ["END:VCALENDAR", ""])


def days(d, work):
    data = os.path.join(work, "data")
    vdir = os.path.join(work, "calendar")
    source = os.path.join(work, "all.ics")
    with open(source, "w", newline="") as f:
        f.write(ical(d))
    span = ["--from", "2027-01-01", "--to", "2037-12-31"]

    def fresh():
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(os.path.join(data, "C"))

    def fresh_vdir():
        shutil.rmtree(vdir, ignore_errors=True)
        os.makedirs(vdir)
        state = os.path.join(data, "sync-state.json")
        if os.path.exists(state):
            os.remove(state)

    base = ["--data", data, "--clock", CLOCK]
    imported = run([ORVA, "days", "import", source] + base, fresh)
    exported = run([ORVA, "days", "export"] + span + ["--output", os.path.join(work, "out.ics")]
                   + base)
    sync = [ORVA, "sync", "--calendar", vdir] + span + base
    row("first sync out (days)", d, run(sync, fresh_vdir), exported, "days export")
    listed = run(["find", vdir, "-printf", "%f %s\n"])
    row("nothing changed (days)", d, run(sync), listed, "listing names and sizes")
    row("first sync in (days)", d, run(sync, fresh), imported, "days import")


def main():
    print(f"{'work':<28} {'n':>6}  {'orva sync':>10} {'peak':>10}   {'its floor':<22}"
          f" {'time':>10}   {'ratio':>8}")
    for n in CARDS:
        with tempfile.TemporaryDirectory() as work:
            cards(n, work)
    for d in DAYS:
        with tempfile.TemporaryDirectory() as work:
            days(d, work)


if __name__ == "__main__":
    main()
