"""A full card set (32767 cards, all an index holds) through every command that takes a set,
run as separate processes: import, check, export, repair and the sync both ways, with nothing
changed, with a change on each side, and with a contact added on the other side while the set
is full, which is named and left there until a card is deleted.

full_set_test.py ORVA. Each process is watched: one that runs past its time or grows past
kMemory_kb is killed, and the test fails rather than hangs or takes the machine's memory.
"""
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest

ORVA = os.path.abspath(sys.argv[1])
FULL = 32767
RECORD_SIZE = 7 * 31
kMemory_kb = 1 << 20  # a sanitizer build takes about three times what a plain one does
kTimeout_s = 300


def peak_rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


class Ended:
    def __init__(self, status, out, err):
        self.status, self.out, self.err = status, out, err


def orva(*args):
    """Runs orva with args, watched; its status and what it printed."""
    with tempfile.TemporaryFile("w+", newline="") as out, \
            tempfile.TemporaryFile("w+", newline="") as err:
        p = subprocess.Popen([ORVA, *args], stdout=out, stderr=err, text=True)
        why = []

        def watch():
            deadline = time.monotonic() + kTimeout_s
            while p.poll() is None:
                if time.monotonic() > deadline:
                    why.append(f"ran past {kTimeout_s} s")
                elif peak_rss_kb(p.pid) > kMemory_kb:
                    why.append(f"grew past {kMemory_kb} kB")
                if why:
                    p.kill()
                    return
                time.sleep(0.05)

        watcher = threading.Thread(target=watch)
        watcher.start()
        p.wait()
        watcher.join()
        out.seek(0)
        err.seek(0)
        if why:
            raise AssertionError(f"orva {' '.join(args)} was killed: it {why[0]}")
        return Ended(p.returncode, out.read(), err.read())


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def vcard(uid, name, tel):
    return (f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:{uid}\r\nFN:{name}\r\nN:{name};;;;\r\n"
            f"TEL;TYPE=CELL:{tel}\r\nEND:VCARD\r\n")


class FullSet(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.dir = self.temp.name
        self.data = os.path.join(self.dir, "data")
        self.set = os.path.join(self.data, "C", "FULL.DTA")
        self.vdir = os.path.join(self.dir, "contacts")
        os.makedirs(os.path.dirname(self.set))
        os.makedirs(self.vdir)
        source = os.path.join(self.dir, "full.csv")
        with open(source, "w") as f:
            f.write("title,line1,line2,line3,line4,line5,line6,line7\r\n")
            f.writelines(f"Card {100000 + i},Tel {i},,,,,,\r\n" for i in range(FULL))
        self.expect(orva("cards", "import", source, self.set), 0, f"{FULL} cards added")

    def tearDown(self):
        self.temp.cleanup()

    def expect(self, ended, status, text):
        shown = ended.out if status == 0 else ended.err + ended.out
        self.assertEqual(ended.status, status, ended.out + ended.err)
        self.assertIn(text, shown)

    def sync(self, card_set=None, data=None):
        return orva("sync", "--cards", card_set or self.set, "--contacts", self.vdir,
                    "--data", data or self.data)

    def summary(self, ended):
        return re.search(r"^cards: .*$", ended.out, re.M).group(0)

    def assert_sound(self, card_set=None):
        self.expect(orva("cards", "check", card_set or self.set), 0, f"sound: {FULL} cards")

    def test_check_export_and_repair(self):
        self.assert_sound()
        exported = orva("cards", "export", self.set, "--format", "csv")
        self.assertEqual(exported.out.count("\r\n"), FULL + 1)
        self.expect(orva("cards", "repair", self.set), 0, "")
        self.assert_sound()
        self.assertEqual(orva("cards", "export", self.set, "--format", "csv").out, exported.out)

        # The second card's slot names the first card's record: the repair gives it a record
        # past the last, the 32768th, and the one it named becomes free.
        index = self.set[:-3] + "NDX"
        with open(index, "r+b") as ndx:
            ndx.seek(33 + 31)
            first = ndx.read(2)
            ndx.seek(2 * 33 + 31)
            ndx.write(first)
        self.assertEqual(orva("cards", "check", self.set).status, 1)
        repaired = orva("cards", "repair", self.set)
        self.assertEqual(repaired.status, 0, repaired.err)
        self.expect(orva("cards", "check", self.set), 0, f"sound: {FULL} cards, 1 free record")

    def test_sync_out_in_and_back(self):
        first = self.sync()
        self.assertEqual(first.status, 0, first.err)
        self.assertIn(f"cards: {FULL} to the vdir, 0 from it", self.summary(first))
        files = sorted(os.listdir(self.vdir))
        self.assertEqual(len(files), FULL)

        self.assertIn("cards: 0 to the vdir, 0 from it, 0 deleted there, 0 deleted here, "
                      "0 conflicts, 0 left alone", self.summary(self.sync()))

        # A change on each side: a card's line here, a contact's number on the other side.
        with open(os.path.join(self.data, "C", "FULL.DTA"), "r+b") as dta:
            dta.seek(5 * RECORD_SIZE + 31)
            dta.write(b"changed here".ljust(31, b"\0"))
        theirs = os.path.join(self.vdir, files[0])
        with open(theirs, newline="") as f:
            text = f.read()
        with open(theirs, "w", newline="") as f:
            f.write(re.sub(r"TEL[^:\r\n]*:[^\r\n]*", "TEL:0711 4711", text, count=1))
        changed = self.sync()
        self.assertEqual(changed.status, 0, changed.err)
        self.assertIn("cards: 1 to the vdir, 1 from it", self.summary(changed))

        # Added on the other side while the set is full: named, left there, the set as it was.
        new = os.path.join(self.vdir, "new-contact.vcf")
        with open(new, "w", newline="") as f:
            f.write(vcard("new-contact", "Zoe New", "+49 711 1234"))
        before = read_bytes(self.set)
        full = self.sync()
        self.expect(full, 1, "left alone: new-contact.vcf cannot be held as a card: the set is "
                             f"full ({FULL} cards)")
        self.assertEqual(read_bytes(self.set), before)
        self.assertTrue(os.path.exists(new))
        self.assert_sound()

        # A contact deleted there makes room: the new one comes in.
        os.remove(os.path.join(self.vdir, files[1]))
        room = self.sync()
        self.assertEqual(room.status, 0, room.err)
        self.assertIn("0 to the vdir, 1 from it, 0 deleted there, 1 deleted here",
                      self.summary(room))
        self.assertIn("Zoe New", orva("cards", "export", self.set, "--format", "csv").out)
        self.assert_sound()

        # The whole vdir into a new set, as a first sync of another computer would take it.
        other_data = os.path.join(self.dir, "other")
        other_set = os.path.join(other_data, "C", "FULL.DTA")
        os.makedirs(os.path.dirname(other_set))
        into = self.sync(other_set, other_data)
        self.assertEqual(into.status, 0, into.err)
        self.assertIn(f"cards: 0 to the vdir, {FULL} from it", self.summary(into))
        self.assert_sound(other_set)
        self.assertEqual(orva("cards", "export", other_set, "--format", "csv").out,
                         orva("cards", "export", self.set, "--format", "csv").out)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
