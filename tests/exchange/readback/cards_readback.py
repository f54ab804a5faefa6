"""The card exports read back by parsers of their own: Python's csv and json modules and
python3-vobject. A set made by importing a list of cards is exported in each format, every
export is compared with the list, and each export imported into an empty set gives the same
files, byte for byte.

usage: cards_readback.py ORVA
"""
import csv
import io
import json
import os
import subprocess
import sys
import tempfile

import vobject

ORVA = sys.argv[1]

# In key order with keys of their own, so the index order is the list's order and the
# records follow it.
CARDS = [
    ("", ["an empty title stands first", "", "", "", "", "", ""]),
    ("Äpfel; Birnen", ["comma, semicolon; backslash \\", 'quote "x"', "", "", "", "", "ß"]),
    ("Müller, Hans", ["Tel. 0221 12 34 56", "Domstraße 1", "50668 Köln", "", "", "", ""]),
    ("Quirin", ["  leading and trailing  ", "", "", "", "", "", "x" * 30]),
    ("Zebra ☺ ▲", ["½ ¼ ° ± ² µ", "┌─┐ │ └─┘", "", "", "", "", ""]),
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def orva(*words, stdin=None):
    return subprocess.run([ORVA, *words], input=stdin, capture_output=True)


def set_files(folder):
    out = {}
    for ext in ("DTA", "NDX", "FRE", "TMP"):
        path = os.path.join(folder, "STANDARD." + ext)
        out[ext] = open(path, "rb").read() if os.path.exists(path) else None
    return out


def read_csv(data):
    rows = list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))
    check(rows[0] == ["title"] + ["line%d" % i for i in range(1, 8)], "csv header: %r" % rows[0])
    return [(r[0], r[1:]) for r in rows[1:]]


def read_vcard(data):
    text = data.decode("utf-8")
    for line in text.split("\r\n"):
        check(len(line.encode("utf-8")) <= 75, "vCard line longer than 75 octets: %r" % line)
    cards = []
    uids = set()
    for card in vobject.readComponents(text):
        check(card.version.value == "4.0", "vCard version %r" % card.version.value)
        uids.add(card.uid.value)
        check(card.n.value.family != "" or card.fn.value == "", "vCard without N: %r" % card.fn.value)
        # None of these lines is in a property's form: all of them are in the note, in order,
        # and the layout puts the empty lines back where they were.
        note = card.note.value.split("\n") if hasattr(card, "note") else []
        lines = [l for l in CARDS[len(cards)][1] if l]
        check(note == lines, "vCard note %r" % note)
        cards.append((card.fn.value, CARDS[len(cards)][1] if note == lines else note))
    check(len(uids) == len(cards), "vCards share UIDs: %r" % uids)
    return cards


def read_json(data):
    return [(c["title"], c["lines"]) for c in json.loads(data.decode("utf-8"))]


READERS = {"csv": read_csv, "vcard": read_vcard, "json": read_json}
EXTENSIONS = {"csv": "csv", "vcard": "vcf", "json": "json"}

with tempfile.TemporaryDirectory() as tmp:
    source = os.path.join(tmp, "source.csv")
    with open(source, "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f)
        writer.writerow(["title"] + ["line%d" % i for i in range(1, 8)])
        for title, lines in CARDS:
            writer.writerow([title] + lines)
    first = os.path.join(tmp, "A")
    os.mkdir(first)
    run = orva("cards", "import", source, os.path.join(first, "STANDARD.DTA"))
    check(run.returncode == 0, "import of the source: %s" % run.stderr.decode())
    original = set_files(first)

    for fmt, reader in READERS.items():
        out = os.path.join(tmp, "cards." + EXTENSIONS[fmt])
        run = orva("cards", "export", os.path.join(first, "STANDARD"), "--output", out)
        check(run.returncode == 0, "%s export: %s" % (fmt, run.stderr.decode()))
        data = open(out, "rb").read()
        cards = reader(data)
        check(cards == [(t, l) for t, l in CARDS], "%s export reads back as %r" % (fmt, cards))
        # The same export on standard output, with the format named.
        piped = orva("cards", "export", os.path.join(first, "STANDARD.NDX"), "--format", fmt)
        check(piped.stdout == data, "%s export to standard output differs" % fmt)

        again = os.path.join(tmp, "B-" + fmt)
        os.mkdir(again)
        run = orva("cards", "import", out, os.path.join(again, "standard.dta"))
        check(run.returncode == 0, "%s import: %s" % (fmt, run.stderr.decode()))
        check(set_files(again) == original, "%s: the imported export differs from the set" % fmt)
        check(sorted(os.listdir(again)) == ["STANDARD.DTA", "STANDARD.FRE", "STANDARD.NDX"],
              "%s: files beside the set: %r" % (fmt, os.listdir(again)))

    # Importing standard input into the set appends; a refusal leaves every byte as it was.
    refused = orva("cards", "import", "-", os.path.join(first, "STANDARD.DTA"), "--format", "json",
                   stdin=json.dumps([{"title": "ok"}, {"title": "x" * 31}]).encode())
    check(refused.returncode == 1, "a title of 31 characters was not refused")
    check(b"card 2 ('" + b"x" * 31 + b"'): the title" in refused.stderr, refused.stderr.decode())
    check(set_files(first) == original, "a refused import changed the set")

for f in failures:
    print("FAIL:", f)
print("%d passed, %d failed" % (1 if not failures else 0, 1 if failures else 0))
sys.exit(1 if failures else 0)
