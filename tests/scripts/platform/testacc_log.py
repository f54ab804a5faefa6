"""Reading TESTACC.LOG, the test accessory's record of what the platform handed it."""
import os


def read_log(data):
    """The log's lines, from whichever drive folder the accessory wrote it on."""
    for root, _dirs, files in os.walk(data):
        for name in files:
            if name.upper() == "TESTACC.LOG":
                with open(os.path.join(root, name), encoding="cp437") as f:
                    return f.read().splitlines()
    raise SystemExit("no TESTACC.LOG in the data folder")


def messages(lines):
    """MSG lines as lists of numbers: type, word 3, words 4..7."""
    return [[int(w) for w in line.split()[1:]] for line in lines if line.startswith("MSG ")]


def rects(lines, handle):
    """RECT lines of one window as (x, y, w, h)."""
    out = []
    for line in lines:
        words = line.split()
        if words[0] == "RECT" and int(words[1]) == handle:
            out.append(tuple(int(w) for w in words[2:]))
    return out
