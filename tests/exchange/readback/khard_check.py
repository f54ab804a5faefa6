"""Exported cards in khard, the address book people keep in a terminal: a folder written by
orva cards export (vCard 4.0 and 3.0) is khard's address book, khard lists every card with
its UID and shows the phone numbers and e-mail addresses of its lines.

usage: khard_check.py ORVA KHARD
"""
import os
import subprocess
import sys
import tempfile

ORVA, KHARD = sys.argv[1], sys.argv[2]

CSV = (
    "title,line1,line2,line3,line4,line5,line6,line7\r\n"
    '"Smith, Ann",Tel work 0711 4711,Mail ann@example.org,likes tea,,,,\r\n'
    'Bob,Tel cell 0171 1,,"Adr Weg 3, 89073 Ulm",,,,x\r\n'
    "Zoë,just a note,,,,,,\r\n"
)

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*words, env=None):
    return subprocess.run(list(words), capture_output=True, text=True, env=env, timeout=60)


with tempfile.TemporaryDirectory() as tmp:
    data = os.path.join(tmp, "data")
    os.mkdir(data)
    source = os.path.join(tmp, "in.csv")
    with open(source, "w", encoding="utf-8", newline="") as f:
        f.write(CSV)
    dta = os.path.join(data, "STANDARD.DTA")
    r = run(ORVA, "cards", "import", source, dta, "--data", data)
    check(r.returncode == 0, "import: " + r.stderr)
    for fmt in ("vcard", "vcard3"):
        book = os.path.join(tmp, "book-" + fmt)
        r = run(ORVA, "cards", "export", dta, "--format", fmt, "--output", book + "/",
                "--data", data)
        check(r.returncode == 0, fmt + " export: " + r.stderr)
        check(len(os.listdir(book)) == 3, fmt + ": files %r" % os.listdir(book))
        config = os.path.join(tmp, "khard-" + fmt + ".conf")
        with open(config, "w") as f:
            f.write("[addressbooks]\n[[orva]]\npath = %s\n[general]\n"
                    "default_action = list\neditor = /bin/true\nmerge_editor = /bin/true\n" % book)
        env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=tmp, XDG_CACHE_HOME=tmp)

        def khard(*words):
            r = run(KHARD, "-c", config, *words, env=env)
            check("UID" not in r.stderr, fmt + ": khard " + " ".join(words) + ": " + r.stderr)
            return r

        listed = khard("list", "--parsable")
        check(listed.returncode == 0, fmt + ": khard list: " + listed.stderr)
        rows = [line.split("\t") for line in listed.stdout.splitlines()]
        names = sorted(row[1] for row in rows if len(row) > 1)
        check(names == ["Ann Smith", "Bob", "Zoë"], fmt + ": khard lists %r" % names)
        uids = {row[0] for row in rows}
        check(len(uids) == 3 and all(u for u in uids), fmt + ": UIDs %r" % uids)
        for uid in uids:
            check(os.path.exists(os.path.join(book, uid.removeprefix("urn:uuid:") + ".vcf")),
                  fmt + ": no file named by the UID " + uid)

        phones = sorted(khard("phone", "--parsable").stdout.splitlines())
        check(phones == ["0171 1\tBob\tcell", "0711 4711\tAnn Smith\twork"],
              fmt + ": khard phone %r" % phones)
        mails = khard("email", "--parsable").stdout.splitlines()
        check(any(m.startswith("ann@example.org\tAnn Smith") for m in mails),
              fmt + ": khard email %r" % mails)
        places = khard("postaddress", "--parsable").stdout
        check("'street': 'Weg 3'" in places and "'city': 'Ulm'" in places
              and "'code': '89073'" in places, fmt + ": khard postaddress: " + places)
        shown = khard("show", "Zoë")
        check("just a note" in shown.stdout, fmt + ": khard show: " + shown.stdout)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
