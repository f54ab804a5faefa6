#!/usr/bin/env python3
"""The page's tar archives (main/page/tar.js) under node, against Python's tarfile: what the
page writes, tar reads; what tar writes, the page reads; names that would leave the drive and a
damaged header are refused. Usage: tar_test.py SOURCE_DIR"""
import io
import json
import os
import subprocess
import sys
import tarfile
import tempfile

TAR_JS = os.path.join(sys.argv[1], "main", "page", "tar.js")

# Runs tar.js in node: "write" makes an archive of the JSON entries on stdin (contents as
# lists of bytes) on stdout; "read" reads one on stdin and prints its entries or its error.
NODE = """
const fs = require('fs'), vm = require('vm');
vm.runInThisContext(fs.readFileSync(process.argv[1], 'utf8') + ';globalThis.Tar = Tar;');
const input = fs.readFileSync(0);
(async () => {
  if (process.argv[2] === 'write') {
    const entries = JSON.parse(input).map(e => [e[0], e[1] === null ? null : Uint8Array.from(e[1])]);
    process.stdout.write(Buffer.from(await Tar.write(entries, 1e12).arrayBuffer()));
  } else {
    const got = Tar.read(new Uint8Array(input));
    console.log(JSON.stringify(got instanceof Error ? {error: got.message}
        : got.map(e => [e[0], e[1] === null ? null : Array.from(e[1])])));
  }
})();
"""


def node(mode, data):
    out = subprocess.run(["node", "-e", NODE, TAR_JS, mode], input=data, capture_output=True,
                         check=True, timeout=60)
    return out.stdout


def check(ok, *seen):
    if not ok:
        sys.exit("check failed: " + " ".join(repr(s)[:300] for s in seen))


def archive(members, fmt=tarfile.GNU_FORMAT):
    buf = io.BytesIO()
    with tarfile.open(fileobj=buf, mode="w", format=fmt) as t:
        for name, data in members:
            info = tarfile.TarInfo(name)
            if data is None:
                info.type = tarfile.DIRTYPE
                t.addfile(info)
            else:
                info.size = len(data)
                t.addfile(info, io.BytesIO(data))
    return buf.getvalue()


def main():
    index = bytes(range(256)) * 3  # not a whole block, every byte value
    entries = [["C", None], ["C/PLANOX", None], ["C/PLANOX/CARDFILE/STANDARD.NDX", list(index)],
               ["C/orva.lock", []]]
    made = node("write", json.dumps(entries).encode())
    with tarfile.open(fileobj=io.BytesIO(made)) as t:
        seen = [(m.name, m.isdir(), t.extractfile(m).read() if m.isfile() else None)
                for m in t.getmembers()]
    check(seen == [("C", True, None), ("C/PLANOX", True, None),
                   ("C/PLANOX/CARDFILE/STANDARD.NDX", False, index), ("C/orva.lock", False, b"")],
          seen)
    with tempfile.TemporaryDirectory() as d:  # tar itself takes it too
        path = os.path.join(d, "drive.tar")
        with open(path, "wb") as f:
            f.write(made)
        listed = subprocess.run(["tar", "-tf", path], capture_output=True, text=True, check=True)
        check(listed.stdout.split() == ["C/", "C/PLANOX/", "C/PLANOX/CARDFILE/STANDARD.NDX",
                                        "C/orva.lock"], listed.stdout)

    for fmt in (tarfile.GNU_FORMAT, tarfile.USTAR_FORMAT):
        got = json.loads(node("read", archive([("C", None), ("C/A.DTA", b"xyz")], fmt)))
        check(got == [["C", None], ["C/A.DTA", list(b"xyz")]], fmt, got)

    refused = [("../outside", b"x"), ("/etc/passwd", b"x"), ("C/../../x", b"x"), ("C//x", b"x")]
    for name, data in refused:
        got = json.loads(node("read", archive([("C", None), (name, data)])))
        check("outside the drive" in got.get("error", ""), name, got)
    damaged = bytearray(archive([("C/A.DTA", b"xyz")]))
    damaged[0] ^= 1
    got = json.loads(node("read", bytes(damaged)))
    check("damaged" in got.get("error", ""), got)
    link = io.BytesIO()
    with tarfile.open(fileobj=link, mode="w") as t:
        info = tarfile.TarInfo("C/link")
        info.type, info.linkname = tarfile.SYMTYPE, "/etc/passwd"
        t.addfile(info)
    got = json.loads(node("read", link.getvalue()))
    check("neither a file nor a folder" in got.get("error", ""), got)


if __name__ == "__main__":
    main()
