"""orva sync over vdirs and states that try to lead it out of its folders: each case sets up a
set, a contacts and a calendar vdir and a sync state, runs orva sync, and checks that nothing
outside the vdirs was read or written, that no item went into another's file, and that what
could not be read was named and the rest synced.

hostile_test.py ORVA
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from folders import data_and_set  # noqa: E402

ORVA = os.path.abspath(sys.argv[1])
CLOCK = "2026-12-24T10:00"
SECRET = "root:$6$s3cr3t-first-line$:19000:0:99999:7:::"
MB = 1024 * 1024


def vcard(uid, fn):
    return (f"BEGIN:VCARD\r\nVERSION:4.0\r\nUID:{uid}\r\nFN:{fn}\r\nN:{fn};;;;\r\n"
            "END:VCARD\r\n")


def vevent(uid, start, summary):
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\n"
            f"UID:{uid}\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:{start}\r\nDURATION:PT1H\r\n"
            f"SUMMARY:{summary}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


class World:
    def __init__(self, folder):
        self.folder = folder
        self.data, self.set = data_and_set(folder)
        self.contacts = os.path.join(folder, "contacts")
        self.calendar = os.path.join(folder, "calendar")
        self.outside = os.path.join(folder, "outside")
        for d in (self.contacts, self.calendar, self.outside):
            os.makedirs(d)
        self.state = os.path.join(self.data, "sync-state.json")

    def orva(self, *args):
        return subprocess.run([ORVA, *args], capture_output=True, text=True, timeout=120)

    def sync(self):
        return self.orva("sync", "--data", self.data, "--clock", CLOCK, "--contacts",
                         self.contacts, "--calendar", self.calendar)

    def import_cards(self, titles):
        source = os.path.join(self.folder, "cards.csv")
        write(source, "title,line1,line2,line3,line4,line5,line6,line7\n" +
              "".join(t + ",,,,,,,\n" for t in titles))
        done = self.orva("cards", "import", source, self.set)
        assert done.returncode == 0, done.stderr

    def titles(self):
        done = self.orva("cards", "export", self.set, "--format", "json")
        return sorted(card["title"] for card in json.loads(done.stdout or "[]"))

    def appointments(self):
        out = self.orva("days", "list", "2026-12-28", "--data", self.data, "--clock",
                        CLOCK).stdout
        return sorted(row.split(None, 1)[1] for row in
                      out.split("Appointments:\n")[1].split("\n\n")[0].splitlines()
                      if len(row.split()) > 1)

    def vdir_cards(self):
        """{file: (UID, FN)} of the contacts vdir's regular files."""
        out = {}
        for name in os.listdir(self.contacts):
            path = os.path.join(self.contacts, name)
            if name.endswith(".vcf") and os.path.isfile(path) and not os.path.islink(path):
                fields = dict(line.split(":", 1) for line in open(path).read().splitlines()
                              if ":" in line)
                out[name] = (fields["UID"].removeprefix("urn:uuid:"), fields["FN"])
        return out

    def edit_state(self, change):
        with open(self.state) as f:
            state = json.load(f)
        entries = next(v for k, v in state["pairs"].items() if k.startswith("cards "))
        change(entries)
        write(self.state, json.dumps(state))


def outside_tree(world):
    """Every file under the world's folder outside the vdirs and the data, with its bytes."""
    out = {}
    for top, _, names in os.walk(world.folder):
        if top.startswith((world.contacts, world.calendar, world.data)):
            continue
        for name in names:
            path = os.path.join(top, name)
            if not os.path.islink(path) and os.path.isfile(path):
                out[path] = open(path, "rb").read()
    return out


def expect(got, want, what):
    if got != want:
        raise AssertionError(f"{what}:\n got  {got}\n want {want}")


def synced_pair(world):
    """Ann and Bob made here and synced out once; their files by title."""
    world.import_cards(["Ann", "Bob"])
    done = world.sync()
    expect(done.returncode, 0, done.stdout + done.stderr)
    return {fn: name for name, (_, fn) in world.vdir_cards().items()}


# ---- states that name files outside the vdir, or pair files with other items ----

def state_names(world, name_of):
    files = synced_pair(world)
    target = name_of(world)
    world.edit_state(lambda entries: entries[0].update(file=target))
    before = outside_tree(world)
    done = world.sync()
    expect(done.returncode, 1, "a state naming " + repr(target))
    expect("is refused: its entry 1" in done.stderr and repr(target) in done.stderr, True,
           done.stderr)
    expect(outside_tree(world), before, "the files outside the vdir")
    expect(sorted(world.vdir_cards()), sorted(files.values()), "the vdir")


def swap(entries, field):
    entries[0][field], entries[1][field] = entries[1][field], entries[0][field]


def swapped_files(world):
    synced_pair(world)
    world.edit_state(lambda entries: swap(entries, "file"))
    before = world.vdir_cards()
    done = world.sync()
    expect(done.returncode, 1, "a state whose files are swapped")
    expect("does not fit the vdir" in done.stderr, True, done.stderr)
    expect(world.vdir_cards(), before, "the vdir")
    expect(world.titles(), ["Ann", "Bob"], "the set")


def swapped_keys(world):
    synced_pair(world)
    uid_of = {fn: uid for uid, fn in world.vdir_cards().values()}
    world.edit_state(lambda entries: swap(entries, "key"))
    done = world.sync()
    # Each card is taken for a card deleted here and one made here: both go out again.
    expect(done.returncode, 0, done.stdout + done.stderr)
    expect(world.titles(), ["Ann", "Bob"], "the set")
    for uid, fn in world.vdir_cards().values():
        expect(uid_of.get(fn, uid), uid, f"the UID of {fn}'s file")
    expect(sorted(fn for _, fn in world.vdir_cards().values()), ["Ann", "Bob"], "the vdir")
    expect("0 to the vdir, 0 from it" in world.sync().stdout, True, "the next sync")


# ---- vdir entries that are not items of the vdir ----

def link_out(w):
    write(os.path.join(w.outside, "eve.vcf"), vcard("eve", "Eve"))
    os.symlink(os.path.join(w.outside, "eve.vcf"), os.path.join(w.contacts, "eve.vcf"))


def link_to_secret(w):
    write(os.path.join(w.outside, "shadow"), SECRET + "\nmore\n")
    os.symlink(os.path.join(w.outside, "shadow"), os.path.join(w.contacts, "shadow.vcf"))
    os.symlink(os.path.join(w.outside, "shadow"), os.path.join(w.calendar, "shadow.ics"))


def huge(w):
    write(os.path.join(w.contacts, "huge.vcf"), "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Huge\r\nNOTE:" +
          "x" * (10 * MB) + "\r\nEND:VCARD\r\n")


def fifo(w):
    os.mkfifo(os.path.join(w.contacts, "fifo.vcf"))
    os.mkfifo(os.path.join(w.calendar, "fifo.ics"))


def unreadable(w):
    # Unreadable for root too: a link that leads nowhere, and one that leads to itself.
    os.symlink(os.path.join(w.contacts, "gone.vcf"), os.path.join(w.contacts, "dangling.vcf"))
    os.symlink("loop.ics", os.path.join(w.calendar, "loop.ics"))


def link_at_temporary_name(w):
    # The state is written through its temporary file at every sync.
    write(os.path.join(w.outside, "target"), "kept\n")
    os.symlink(os.path.join(w.outside, "target"), os.path.join(w.data, ".sync-state.json.tmp"))


def a_folder(w):
    os.makedirs(os.path.join(w.contacts, "folder.vcf"))


HOSTILE_ENTRIES = [
    # (what, set-up, files named "is not read")
    ("a link out of the vdir", link_out, ["eve.vcf"]),
    ("a link to a password file", link_to_secret, ["shadow.vcf", "shadow.ics"]),
    ("an item over 10 MB", huge, ["huge.vcf"]),
    ("FIFOs", fifo, ["fifo.vcf", "fifo.ics"]),
    ("links that cannot be followed", unreadable, ["dangling.vcf", "loop.ics"]),
    ("a folder", a_folder, []),
    ("a link where a temporary file goes", link_at_temporary_name, []),
]


def hostile_entries(world, set_up, named):
    """Beside one good card and one good appointment, which are synced."""
    write(os.path.join(world.contacts, "zoe.vcf"), vcard("zoe", "Zoe"))
    write(os.path.join(world.calendar, "team.ics"), vevent("team", "20261228T140000", "Team"))
    # A link inside the vdir to one of its files is read as that file.
    os.symlink("team.ics", os.path.join(world.calendar, "team-link.ics"))
    set_up(world)
    before = outside_tree(world)
    done = world.sync()
    expect(done.returncode, 1 if named else 0, done.stdout + done.stderr)
    out = done.stdout + done.stderr
    for name in named:
        expect(f"left alone: {name} is not read" in out, True, out)
    expect(out.count("is not read"), len(named), out)
    expect(SECRET.split(":")[1] in out, False, "the secret in the output")
    expect(world.titles(), ["Zoe"], "the set")
    expect(world.appointments(), ["Team", "Team"], "the day page")
    expect(outside_tree(world), before, "the files outside the vdirs")
    with open(world.state) as f:
        expect(SECRET.split(":")[1] in f.read(), False, "the secret in the state")


def main():
    cases = [("an absolute name", lambda w: state_names(w, lambda w: os.path.join(
                 w.outside, "x.vcf"))),
             ("a name up the tree", lambda w: state_names(w, lambda w: "../outside/x.vcf")),
             ("a name in a folder", lambda w: state_names(w, lambda w: "sub/x.vcf")),
             ("an empty name", lambda w: state_names(w, lambda w: "")),
             ("the folder itself", lambda w: state_names(w, lambda w: ".")),
             ("the folder above", lambda w: state_names(w, lambda w: "..")),
             ("swapped files", swapped_files),
             ("swapped keys", swapped_keys)]
    cases += [(what, lambda w, s=set_up, n=named: hostile_entries(w, s, n))
              for what, set_up, named in HOSTILE_ENTRIES]
    failed = []
    for what, case in cases:
        folder = tempfile.mkdtemp()
        try:
            case(World(folder))
        except (AssertionError, subprocess.TimeoutExpired) as e:
            failed.append(f"{what}: {e}")
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    for f in failed:
        print(f, file=sys.stderr)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
