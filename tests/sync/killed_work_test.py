"""A sync killed before each call that changes a file (the preloaded library of
tests/reliability): whatever it left in the temporary folder, beside the set and beside the day
files goes with the next sync, which names what it removes beside the set and the day files as
a sync's. And each of its calls in the temporary folder failing as on a full disk: a sync that
fails says so and leaves nothing there.

killed_work_test.py ORVA KILL_PRELOAD
"""
import os
import shutil
import subprocess
import sys
import tempfile

ORVA, LIBRARY = (os.path.abspath(a) for a in sys.argv[1:3])
CLOCK = "2026-12-24T10:00"


def main():
    root = os.path.realpath(tempfile.mkdtemp())
    try:
        run(root)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def run(root):
    data, saved, temp = (os.path.join(root, n) for n in ("data", "saved", "temp"))
    cardfile = os.path.join(data, "C", "PLANOX", "CARDFILE")
    os.makedirs(cardfile)
    os.makedirs(os.path.join(data, "C", "PLANOX", "TIMFILE"))
    os.makedirs(temp)
    for vdir in ("contacts", "calendar"):
        os.makedirs(os.path.join(data, vdir))
    with open(os.path.join(data, "contacts", "eva.vcf"), "w") as f:
        f.write("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:eva\r\nFN:Eva\r\nEND:VCARD\r\n")
    with open(os.path.join(data, "calendar", "team.ics"), "w") as f:
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:team\r\n"
                "DTSTAMP:20261201T000000Z\r\nDTSTART:20261228T140000\r\nSUMMARY:Team\r\n"
                "END:VEVENT\r\nEND:VCALENDAR\r\n")
    with open(os.path.join(root, "in.csv"), "w") as f:
        f.write("title,line1,line2,line3,line4,line5,line6,line7\nAnn,a1,,,,,,\n")
    subprocess.run([ORVA, "cards", "import", os.path.join(root, "in.csv"),
                    os.path.join(cardfile, "STANDARD.DTA")], check=True, capture_output=True)
    shutil.copytree(data, saved)
    env = dict(os.environ, TMPDIR=temp, KILL_DIR=root, LD_PRELOAD=LIBRARY,
               KILL_COUNT=os.path.join(root, "count"))
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    sync = [ORVA, "sync", "--data", data, "--clock", CLOCK, "--contacts",
            os.path.join(data, "contacts"), "--calendar", os.path.join(data, "calendar")]

    def left():
        return [os.path.join(d, n) for d in (temp, cardfile, os.path.dirname(cardfile))
                for n in os.listdir(d) if n.startswith(".orva-")]

    def restore():
        shutil.rmtree(data)
        shutil.copytree(saved, data)

    subprocess.run(sync, env=env, capture_output=True, timeout=120)
    calls = int(open(env["KILL_COUNT"]).read())
    restore()
    failures, leaving = [], 0
    for at in range(1, calls + 1):
        restore()
        killed = subprocess.run(sync, env=dict(env, KILL_AT=str(at)), capture_output=True,
                                timeout=120)
        if killed.returncode != -9:
            failures.append(f"call {at}: ended with {killed.returncode}")
            continue
        # One killed before it said whose it is holds nothing yet; those in the temporary
        # folder go without a word.
        marked = [p for p in left() if os.path.exists(os.path.join(p, ".run"))
                  and not p.startswith(temp)]
        if not left():
            continue
        leaving += 1
        after = subprocess.run(sync, env=dict(os.environ, TMPDIR=temp), capture_output=True,
                               text=True, timeout=120)
        named = after.stderr.count("left by a sync that was stopped")
        if named < len(marked) or left():
            failures.append(f"call {at}: {left()} after the next sync:\n{after.stderr}")
    if leaving == 0:
        failures.append(f"none of the {calls} kills left a work folder")
    failures += full_disk(sync, env, temp, restore)
    for f in failures:
        print(f, file=sys.stderr)
    sys.exit(1 if failures else 0)


def full_disk(sync, env, temp, restore):
    """Each changing call in the temporary folder failing as on a full disk: a sync that fails
    says so, and leaves nothing there."""
    env = dict(env, KILL_DIR=temp, KILL_FAIL="28")
    restore()
    subprocess.run(sync, env=env, capture_output=True, timeout=120)
    calls = int(open(env["KILL_COUNT"]).read())
    failures, said = [], 0
    for at in range(1, calls + 1):
        restore()
        run = subprocess.run(sync, env=dict(env, KILL_AT=str(at)), capture_output=True,
                             text=True, timeout=120)
        said += "No space left on device" in run.stderr
        # A run that is done had only its copy's removal fail (the next run takes the copy).
        if run.returncode == 0:
            continue
        if run.returncode != 1 or "Input/output error" in run.stderr or os.listdir(temp):
            failures.append(f"a full disk at call {at} of the temporary folder: ended with "
                            f"{run.returncode}, left {os.listdir(temp)}:\n{run.stderr}")
    if said == 0:
        failures.append(f"none of the {calls} calls failing said the disk is full")
    return failures


if __name__ == "__main__":
    main()
