"""A phone's contacts, in the shapes real clients write them, through orva sync and back: a desk
change made in the card window goes to the phone as a change of just its properties, a change
on the phone in the meantime to what the card does not show survives it, and a sync with
nothing new writes nothing on either side.

phone_cards_test.py ORVA CASE: each case starts its own Radicale in a fresh folder, with this
computer's vdirs and a phone's kept in step with it by vdirsyncer.
"""
import base64
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dav  # noqa: E402

ORVA = os.path.abspath(sys.argv[1])
CLOCK = "2026-12-24T10:00"



def folded(line):
    """A content line folded as phones fold it, after 75 octets."""
    out = line[:75]
    for at in range(75, len(line), 74):
        out += "\r\n " + line[at:at + 74]
    return out + "\r\n"


PHOTO = folded("PHOTO;ENCODING=b;TYPE=JPEG:" +
               base64.b64encode(b"\xff\xd8\xff\xe0" + bytes(range(256)) * 2).decode())

# A phone's vCard 3.0: N as it writes it, groups with their labels, a folded photo, and what a
# card does not show.
PHONE_3 = ("BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\n"
           "N:Dupont;Renée;;;\r\nFN:Renée Dupont\r\nNICKNAME:Nené\r\nORG:Atelier Dupont;\r\n"
           "item1.TEL;type=CELL;type=VOICE;type=pref:+33 6 12 34 56 78\r\n"
           "item1.X-ABLabel:_$!<Mobile>!$_\r\nTEL;type=WORK;type=VOICE:+33 1 23 45 67 89\r\n"
           "item2.EMAIL;type=INTERNET:renee@example.fr\r\nitem2.X-ABLabel:_$!<Home>!$_\r\n"
           "CATEGORIES:Friends,Paris\r\n"
           "X-SOCIALPROFILE;type=twitter:https://twitter.com/renee\r\n"
           "NOTE:Met at the fair\r\n" + PHOTO +
           "UID:6c5a1e9e-0d4b-4bd4-9a56-1f3d2b7c8e01\r\nREV:2026-12-01T10:00:00Z\r\n"
           "END:VCARD\r\n")

# A vCard 4.0 as address books write it: a tel: URI, an address on two of the card's lines.
PHONE_4 = ("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1\r\n"
           "FN:Ann Lee\r\nN:Lee;Ann;;;\r\nTEL;VALUE=uri;TYPE=\"voice,cell\":tel:+49-711-4711\r\n"
           "EMAIL;TYPE=work:ann@example.org\r\n"
           "ADR;TYPE=home:;;Königstr. 1;Stuttgart;BW;70173;Germany\r\n"
           "X-FAVOURITE:yes\r\nREV:20261201T100000Z\r\nEND:VCARD\r\n")

# More than seven lines hold.
LARGER = ("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:5d1c2a3b-4e5f-4a6b-8c7d-9e0f1a2b3c4d\r\n"
          "FN:Big Family\r\nN:Family;Big;;;\r\n" +
          "".join(f"TEL:0711 {k}\r\n" for k in range(1, 10)) +
          "EMAIL:all@example.org\r\nEND:VCARD\r\n")

# Each case: the phone's vCard; the desk's first change (card line from 1, its new text, ""
# to clear it) and what it changes in the phone's vCard (content lines gone, content lines
# come, in the form the server keeps them in); then a change on the phone (a content line
# replaced: what the card does not show, or another line than the desk's) and meanwhile a
# second desk change, with what the two change together, and a line the card then shows.
CASES = {
    "a_3_0_contact_with_groups_and_a_photo": (
        PHONE_3,
        (2, "Tel work +33 1 99 99 99 99"),
        (["TEL;TYPE=WORK,VOICE:+33 1 23 45 67 89"],
         ["TEL;TYPE=WORK,VOICE:+33 1 99 99 99 99"]),
        ("NICKNAME:Nené", "NICKNAME:Néné"),
        (6, "Call in May"),
        (["NICKNAME:Nené", "NOTE:Met at the fair"],
         ["NICKNAME:Néné", "NOTE:Met at the fair\\nCall in May"]),
        "Call in May"),
    "a_3_0_contact_a_line_cleared_and_one_added": (
        PHONE_3,
        (1, ""),
        (["item1.TEL;TYPE=CELL,VOICE,pref:+33 6 12 34 56 78",
          "item1.X-ABLABEL:_$!<Mobile>!$_"], []),
        ("CATEGORIES:Friends,Paris", "CATEGORIES:Friends,Paris,Work"),
        (7, "Mail work renee@atelier.fr"),
        (["CATEGORIES:Friends,Paris"],
         ["CATEGORIES:Friends,Paris,Work", "EMAIL;TYPE=work:renee@atelier.fr"]),
        "Mail work renee@atelier.fr"),
    "a_4_0_contact": (
        PHONE_4,
        (4, "70180 Stuttgart, BW, Germany"),
        (["ADR;TYPE=home:;;Königstr. 1;Stuttgart;BW;70173;Germany"],
         ["ADR;TYPE=home:;;Königstr. 1;Stuttgart;BW;70180;Germany"]),
        ("EMAIL;TYPE=work:ann@example.org", "EMAIL;TYPE=work:ann.lee@example.org"),
        (1, "Tel cell +49-711-9999"),
        (["EMAIL;TYPE=work:ann@example.org", "TEL;TYPE=\"voice,cell\";VALUE=uri:tel:+49-711-4711"],
         ["EMAIL;TYPE=work:ann.lee@example.org",
          "TEL;TYPE=\"voice,cell\";VALUE=uri:tel:+49-711-9999"]),
        "Mail work ann.lee@example.org"),
    "a_contact_larger_than_a_card": (
        LARGER,
        (3, "Tel 0711 33"),
        (["TEL:0711 3"], ["TEL:0711 33"]),
        ("TEL:0711 9", "TEL:0711 99"),
        (7, "Tel 0711 77"),
        (["TEL:0711 7", "TEL:0711 9"], ["TEL:0711 77", "TEL:0711 99"]),
        "Tel 0711 77"),
}


class World(dav.World):
    def __init__(self, folder):
        super().__init__(folder, ORVA)

    def orva_sync(self, status=0):
        return self.orva("sync", "--data", self.data, "--clock", CLOCK, "--contacts",
                         self.desk.contacts, status=status).stdout

    def desk_change(self, line, text):
        """The card in front, the only one, given a new line through the card window."""
        script = os.path.join(self.folder, "change.orva")
        with open(script, "w") as f:
            f.write("wait 1s\nmenu Desk Cardfile\nwait 500ms\n" + "key Return\n" * line +
                    "key Esc\n" + (f"type {text}\n" if text else "") +
                    "key Return\nwait 500ms\nquit\n")
        self.orva("--headless", "--script", script, "--data", self.data)

    def round(self, status=0):
        """vdirsyncer, orva sync, vdirsyncer, and the phone takes what came."""
        self.desk.sync()
        out = self.orva_sync(status=status)
        self.desk.sync()
        self.phone.sync()
        return out

    def phone_file(self):
        return only_file(self.phone.contacts)

    def desk_file(self):
        return only_file(self.desk.contacts)


def only_file(folder):
    names = [n for n in os.listdir(folder) if n.endswith(".vcf")]
    expect(len(names), 1, "the contacts of " + folder)
    return os.path.join(folder, names[0])


def read(path):
    with open(path, newline="") as f:
        return f.read()


def write(path, text):
    with open(path, "w", newline="") as f:
        f.write(text)


def content_lines(text):
    """The content lines of a vCard, unfolded, REV left out: what a change is measured in."""
    lines = []
    for line in text.replace("\r\n", "\n").split("\n"):
        if line.startswith((" ", "\t")) and lines:
            lines[-1] += line[1:]
        elif line:
            lines.append(line)
    return [line for line in lines if not line.upper().startswith("REV")]


def changes(before, after):
    """The content lines gone and come, each list sorted."""
    b, a = content_lines(before), content_lines(after)
    return sorted(line for line in b if line not in a), sorted(line for line in a if line not in b)


def expect(got, want, what):
    if got != want:
        raise AssertionError(f"{what}:\n got  {got}\n want {want}")


def files_of(*folders):
    """Every file under the folders with its bytes and time of change, the locks left out."""
    out = {}
    for folder in folders:
        for top, _, names in os.walk(folder):
            for name in names:
                path = os.path.join(top, name)
                if name != "orva.lock":
                    out[path] = (read_bytes(path), os.stat(path).st_mtime_ns)
    return out


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def run_case(w, vcard, first, first_changes, phone_change, second, second_changes, shown):
    # The contact made on the phone reaches the card set; a contact larger than a card says
    # so once.
    write(os.path.join(w.phone.contacts, "contact.vcf"), vcard)
    w.phone.sync()
    larger = vcard is LARGER
    out = w.round(status=1 if larger else 0)
    expect(out.count("in part: card 'Big Family' shows part of"), 1 if larger else 0, out)
    expect("in part" in w.round(), False, "the next sync")
    # The server keeps a contact in a form of its own: what the phone holds is what the desk's
    # vdir got from it.
    before = read(w.desk_file())

    # A change here: just its properties change on the phone, and in the desk's vdir every
    # other line keeps its bytes, folds and line breaks.
    w.desk_change(*first)
    out = w.round()
    expect("cards: 1 to the vdir, 0 from it" in out, True, out)
    after = read(w.phone_file())
    expect(changes(before, after), tuple(sorted(x) for x in first_changes), "the phone's change")
    gone = first_changes[0]
    written = read(w.desk_file()).splitlines(True)
    expect([line for line in before.splitlines(True) if line not in written and
            line.rstrip("\r\n") not in gone and not line.startswith("REV")], [],
           "the desk's lines that changed without a change here")

    # A change on the phone (to what the card does not show, or to another line than ours), and
    # meanwhile one here: both come through, and no conflict.
    write(w.phone_file(), after.replace(*phone_change))
    w.phone.sync()
    w.desk_change(*second)
    out = w.round()
    expect("0 conflicts" in out and "1 to the vdir" in out, True, out)
    expect(changes(after, read(w.phone_file())), tuple(sorted(x) for x in second_changes),
           "the phone's change and the desk's second one")
    cards = json.loads(w.orva("cards", "export", w.set, "--format", "json").stdout)
    expect(shown in cards[0]["lines"], True, f"{shown} on the card {cards}")

    # Nothing new: nothing is written on either side.
    w.desk.sync()
    untouched = files_of(w.data, w.desk.contacts)
    out = w.orva_sync()
    expect("cards: 0 to the vdir, 0 from it" in out, True, out)
    expect(files_of(w.data, w.desk.contacts) == untouched, True, "the files after a sync of "
           "nothing new")


if __name__ == "__main__":
    folder = tempfile.mkdtemp()
    world = None
    try:
        world = World(folder)
        run_case(world, *CASES[sys.argv[2]])
    finally:
        if world:
            world.server.stop()
        shutil.rmtree(folder, ignore_errors=True)
