#!/usr/bin/env python3
"""The program killed for real: for an edit of all seven lines of a card, File / Delete of a set
and Open File / Create of a new one, each run of `orva --headless` is ended by SIGKILL just before
one call that changes a file of the card folder (through the preloaded kill library), one run for
each such call. Then fresh processes, `orva cards check` and `orva cards export`, must find every
set of the folder old or new and whole: consistent with the old or the new cards, or no set where
there was none before or is none after.

kill_walk.py ORVA KILL_LIBRARY"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

ORVA, LIBRARY = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
FOLDER = os.path.join("C", "PLANOX", "CARDFILE")
TIMEOUT_S = 60


def set_files(cards, freed=()):
    """The four-file layout of a consistent set: the cards in records 0.., then the freed records."""
    records = [lines for _, lines in cards] + list(freed)
    index = struct.pack("<h", len(cards)).ljust(33, b"\0")
    for number, (title, _) in enumerate(cards):
        index += title.encode("cp437").ljust(31, b"\0") + struct.pack("<h", number)
    data = b"".join(b"".join(line.encode("cp437").ljust(31, b"\0") for line in
                             (list(lines) + [""] * 7)[:7]) for lines in records)
    free = struct.pack("<h", len(freed)) + b"".join(
        struct.pack("<h", len(cards) + i) for i in range(len(freed)))
    return {".DTA": data, ".NDX": index, ".FRE": free}


STANDARD = [("Anna", ["Main Street 1", "Berlin"]), ("Bert", ["Old Road 7", "", "Mondays"])]
OTHER = [("Carl", ["Carl's line"]), ("Dora", ["Dora's line", "", "", "", "", "", "seventh"])]
NEW_LINES = ["New Street 2", "Hamburg", "Fridays", "Tel 0815", "Fax 0816", "since 1986", "last"]


def cards_of(cards):
    return [{"title": t, "lines": (list(l) + [""] * 7)[:7]} for t, l in cards]


# Each case: the script, and for each set of the folder its cards before and after (None: no set).
CASES = {
    "edit of seven lines": (
        ["menu Desk Cardfile", "wait 500ms", "key Return"]
        + [step for line in NEW_LINES for step in ("key Esc", "type " + line, "key Return")]
        + ["wait 500ms", "quit"],
        {"STANDARD": (cards_of(STANDARD),
                      cards_of([("Anna", NEW_LINES), STANDARD[1]])),
         "OTHER": (cards_of(OTHER), cards_of(OTHER))}),
    "File / Delete": (
        ["menu Desk Cardfile", "wait 500ms", 'menu File "Open File"', "wait 500ms",
         "fsel C:\\PLANOX\\CARDFILE\\OTHER.DTA", "wait 500ms", "menu File Delete", "wait 500ms",
         "button OK", "wait 500ms", "quit"],
        {"STANDARD": (cards_of(STANDARD), cards_of(STANDARD)),
         "OTHER": (cards_of(OTHER), None)}),
    "Open File / Create": (
        ["menu Desk Cardfile", "wait 500ms", 'menu File "Open File"', "wait 500ms",
         "fsel C:\\PLANOX\\CARDFILE\\NEW.DTA", "wait 500ms", "button Create", "wait 500ms",
         "quit"],
        {"STANDARD": (cards_of(STANDARD), cards_of(STANDARD)),
         "OTHER": (cards_of(OTHER), cards_of(OTHER)),
         "NEW": (None, [])}),
}


def lay_down(data):
    shutil.rmtree(data, ignore_errors=True)
    folder = os.path.join(data, FOLDER)
    os.makedirs(folder)
    for name, cards, freed in (("STANDARD", STANDARD, [["a deleted card"]]), ("OTHER", OTHER, [])):
        for ext, content in set_files(cards, freed).items():
            with open(os.path.join(folder, name + ext), "wb") as f:
                f.write(content)
    return os.path.realpath(folder)


def run_program(work, data, script, kill_at):
    env = dict(os.environ, KILL_DIR=os.path.realpath(os.path.join(data, FOLDER)),
               KILL_COUNT=os.path.join(work, "count"))
    env["LD_PRELOAD"] = LIBRARY
    # The preloaded library comes before a sanitizer's runtime; that is meant here.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    env.pop("KILL_AT", None)
    if kill_at:
        env["KILL_AT"] = str(kill_at)
    script_file = os.path.join(work, "run.orva")
    with open(script_file, "w") as f:
        f.write("wait 1s\n" + "\n".join(script) + "\n")
    return subprocess.run([ORVA, "--headless", "--script", script_file, "--data", data,
                           "--clock", "1986-09-01T09:00"], env=env, capture_output=True,
                          text=True, timeout=TIMEOUT_S)


def found(data, name):
    """What a fresh process finds of the set: its cards, None for no set, or what is wrong."""
    dta = os.path.join(data, FOLDER, name + ".DTA")
    check = subprocess.run([ORVA, "cards", "check", dta], capture_output=True, text=True,
                           timeout=TIMEOUT_S)
    if check.returncode == 2 and "there is no card file set" in check.stderr:
        return None
    if check.returncode != 0:
        return "not whole: " + (check.stdout + check.stderr).strip()
    export = subprocess.run([ORVA, "cards", "export", dta, "--format", "json"],
                            capture_output=True, text=True, timeout=TIMEOUT_S)
    if export.returncode != 0:
        return "not exported: " + export.stderr.strip()
    return json.loads(export.stdout)


def kill_at_each_write(work, name, script, sets):
    data = os.path.join(work, "data")
    failures = []
    lay_down(data)
    whole = run_program(work, data, script, None)
    if whole.returncode != 0:
        return [f"{name}: the run without a kill ends with {whole.returncode}: {whole.stderr}"]
    for set_name, (_, new) in sets.items():
        if found(data, set_name) != new:
            failures.append(f"{name}: the run without a kill leaves {set_name} as "
                            f"{found(data, set_name)}")
    with open(os.path.join(work, "count")) as f:
        calls = int(f.read())
    if calls == 0:
        failures.append(f"{name}: no call changes a file of the card folder")
    print(f"{name}: killed before each of {calls} calls")
    for kill_at in range(1, calls + 1):
        lay_down(data)
        killed = run_program(work, data, script, kill_at)
        if killed.returncode != -9:
            failures.append(f"{name}: the run to be killed at call {kill_at} ends with "
                            f"{killed.returncode}")
            continue
        for set_name, (old, new) in sets.items():
            now = found(data, set_name)
            if now != old and now != new:
                failures.append(f"{name}: killed before call {kill_at} of {calls}: {set_name} "
                                f"is {now} (old: {old}; new: {new})")
    return failures


def main():
    work = tempfile.mkdtemp(prefix="orva-kill-")
    try:
        failures = []
        for name, (script, sets) in CASES.items():
            failures += kill_at_each_write(work, name, script, sets)
        for failure in failures:
            print(failure)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
