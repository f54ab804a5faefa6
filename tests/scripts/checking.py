"""What the script checks share: failing with a message that names the check, and reading the
pixels of a screenshot. A failed check ends the program with status 1 whatever Python's
optimisation level, so a check never passes by being skipped."""
import inspect
import os
import struct
import sys
import zlib


def require(ok, *seen):
    """Ends the check unless ok, naming the line that failed and what was seen there."""
    if ok:
        return
    caller = inspect.stack()[1]
    where = f"{os.path.basename(caller.filename)}:{caller.lineno}"
    code = caller.code_context[0].strip() if caller.code_context else ""
    message = f"{where}: check failed: {code}"
    for item in seen:
        message += "\n  " + (item if isinstance(item, str) else repr(item))
    sys.exit(message)


def png_pixels(path):
    """The rows of an 8-bit RGB PNG as lists of (r, g, b)."""
    with open(path, "rb") as f:
        raw = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(raw):
        length, kind = struct.unpack(">I4s", raw[pos:pos + 8])
        body = raw[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            require((depth, colour) == (8, 2), (depth, colour))
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    flat, stride, rows, prev = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        kind, line = flat[y * (stride + 1)], bytearray(flat[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * 3:x * 3 + 3]) for x in range(width)])
        prev = line
    return rows
