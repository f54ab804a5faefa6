"""Fails when an #include of the program's sources crosses a layer the wrong way.

Every source file of the program belongs to one unit of the table below: a folder, or a few
files of a folder that sit lower than the rest of it. Each unit names the units it may include;
the table itself must have no circle, so neither can the includes. A file of no unit, an
include that names no file, or one that reaches a unit not on the list is an error. Folders
are held as well: a unit may sit below the rest of its folder, but no two folders include each
other, nor does any longer round of folders come back to where it began.

Usage: check_includes.py SOURCE_ROOT"""
import os
import re
import sys

SUPPORT_BASE = ["support/trees", "support/objtext", "support/dos", "support/geometry",
                "support/tones"]
SUPPORT = SUPPORT_BASE + ["support/calendar"]
CARDFILE = ["cardfile/window", "cardfile/storage", "cardfile/edit", "cardfile/dialog",
            "cardfile/display", "cardfile/index", "cardfile"]
ACCESSORY_BELOW_SHELL = ["gem"] + SUPPORT + ["windows"] + CARDFILE + ["office"]
HOST_AES = ["host/aes/queue", "host/aes/objects", "host/aes/windows", "host/aes/menus",
            "host/aes/forms", "host/aes/events"]
HOST = ["host/core", "host/vdi", "host/dos", "host/lock", "host/notify"] + HOST_AES + [
    "host/front/loop", "host/front/headless", "host/front/sdl", "host/front/web"]

# unit: (its files: a folder ends with "/", a file is named whole; the units it may include)
LAYERS = {
    # The accessory, bottom up. It never includes the host, the program or the exchange.
    "gem": (["gem/"], []),
    "support/trees": (["support/trees/"], ["gem"]),
    "support/objtext": (["support/objtext/"], ["gem"]),
    "support/dos": (["support/dos/"], ["gem"]),
    "support/geometry": (["support/geometry/"], ["gem"]),
    "support/tones": (["support/tones/"], ["gem"]),
    # The month layout is below the windows: redrawing the office window marks today first.
    "support/calendar": (["support/calendar/"], ["gem"] + SUPPORT_BASE),
    "windows": (["windows/"], ["gem"] + SUPPORT),
    # The card file bottom up: the files, editing the card in front, the dialogs, the stack,
    # the index operations, and the menu's commands with the set's opening and closing on top.
    "cardfile/window": (["cardfile/window.h", "cardfile/window.cpp"],
                        ["gem"] + SUPPORT + ["windows"]),
    "cardfile/storage": (["cardfile/storage.h", "cardfile/storage.cpp"], ["gem"] + SUPPORT),
    "cardfile/edit": (["cardfile/edit.h", "cardfile/edit.cpp"],
                      ["gem"] + SUPPORT + ["cardfile/storage"]),
    "cardfile/dialog": (["cardfile/dialog.h", "cardfile/dialog.cpp"],
                        ["gem"] + SUPPORT + ["windows", "cardfile/edit"]),
    "cardfile/display": (["cardfile/display.h", "cardfile/display.cpp"],
                         ["gem"] + SUPPORT + ["windows", "cardfile/window",
                                              "cardfile/storage", "cardfile/edit"]),
    "cardfile/index": (["cardfile/index.h", "cardfile/index.cpp"],
                       ["gem"] + SUPPORT + ["windows", "cardfile/storage", "cardfile/edit",
                                            "cardfile/dialog", "cardfile/display"]),
    "cardfile": (["cardfile/"], ["gem"] + SUPPORT + ["windows"] + CARDFILE[:-1]),
    "office": (["office/"], ["gem"] + SUPPORT + ["windows"]),
    # Start-up, the event loop and the opening and closing of the windows, on top.
    "shell": (["shell/"], ACCESSORY_BELOW_SHELL),
    # The host stands in for GEM and DOS: of the accessory it sees only what it implements.
    "packaging": (["packaging/"], []),
    "host/core": (["host/core/"], ["gem"]),
    "host/vdi": (["host/vdi/"], ["gem", "host/core"]),
    "host/dos": (["host/dos/"], ["support/dos", "host/core"]),
    "host/lock": (["host/lock/"], []),
    "host/aes/queue": (["host/aes/queue/"], ["gem", "host/core"]),
    "host/aes/objects": (["host/aes/objects/"], ["gem", "host/core", "host/vdi", "host/aes/queue"]),
    "host/aes/windows": (["host/aes/windows/"],
                         ["gem", "host/core", "host/vdi", "host/aes/queue", "host/aes/objects"]),
    "host/aes/menus": (["host/aes/menus/"],
                       ["gem", "host/core", "host/vdi", "host/aes/queue", "host/aes/windows"]),
    "host/aes/forms": (["host/aes/forms/"],
                       ["gem", "support/dos", "host/core", "host/vdi", "host/dos",
                        "host/aes/queue", "host/aes/objects", "host/aes/windows"]),
    "host/aes/events": (["host/aes/events/"],
                        ["gem", "host/core", "host/vdi", "host/aes/queue", "host/aes/windows",
                         "host/aes/menus", "host/aes/forms"]),
    "host/front/loop": (["host/front/loop/"],
                        ["gem", "host/core", "host/aes/queue", "host/aes/windows",
                         "host/aes/events"]),
    "host/front/headless": (["host/front/headless/"],
                            ["gem", "host/core", "host/vdi", "host/dos", "host/aes/queue",
                             "host/aes/windows", "host/aes/menus", "host/front/loop"]),
    "host/front/sdl": (["host/front/sdl/"],
                       ["gem", "host/core", "host/vdi", "host/aes/queue", "host/front/loop"]),
    "host/front/web": (["host/front/web/"],
                       ["gem", "host/core", "host/vdi", "host/dos", "host/aes/queue",
                        "host/front/loop"]),
    "host/notify": (["host/notify/"], ["host/vdi", "packaging"]),
    # The program on the host, the commands that run the accessory's code, and main on top.
    "app": (["app/"], ["gem"] + HOST),
    "exchange": (["exchange/"], ["app"] + HOST + ACCESSORY_BELOW_SHELL + ["shell"]),
    "app/docs": (["app/docs/"], ["app", "exchange"]),
    "main": (["main/"], ["app", "exchange", "shell"]),
}

SOURCE_FOLDERS = ["gem", "support", "windows", "shell", "cardfile", "office", "host", "app", "exchange",
                  "main", "packaging"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def unit_of(path):
    """The unit a source path belongs to: the longest file or folder entry that names it."""
    best, best_len = None, -1
    for unit, (entries, _) in LAYERS.items():
        for entry in entries:
            hit = path.startswith(entry) if entry.endswith("/") else path == entry
            if hit and len(entry) > best_len:
                best, best_len = unit, len(entry)
    return best


def table_errors():
    errors = []
    for unit, (_, allowed) in LAYERS.items():
        for other in allowed:
            if other not in LAYERS:
                errors.append(f"layer table: {unit} may include {other}, which is no unit")
    # A depth-first walk over the table finds any circle.
    state = {}

    def visit(unit, trail):
        state[unit] = "open"
        for other in LAYERS[unit][1]:
            if other not in LAYERS:
                continue
            if state.get(other) == "open":
                circle = trail[trail.index(other):] + [other]
                errors.append("layer table: circle " + " -> ".join(circle))
            elif other not in state:
                visit(other, trail + [other])
        state[unit] = "done"

    for unit in LAYERS:
        if unit not in state:
            visit(unit, [unit])
    return errors


def source_files(root):
    for top in SOURCE_FOLDERS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def includes(root):
    """Every include of a program source that names a file of the tree: (path, line number,
    target from the top of the tree). A name without a folder is a file beside the includer; a
    system include names the tree's file when it begins with one of its folders."""
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, target = match.groups()
            if quote == "<":
                if target.split("/")[0] in SOURCE_FOLDERS:
                    yield path, number, target
            elif "/" in target:
                yield path, number, target
            else:
                yield path, number, os.path.join(os.path.dirname(path), target).replace(os.sep, "/")


def folder_errors(root):
    """A circle of folders: each include of a file in another folder is a step between them."""
    steps = {}  # folder: {folder it includes: the first include that does}
    for path, number, target in includes(root):
        if not os.path.isfile(os.path.join(root, target)):
            continue  # include_errors names it
        here, there = os.path.dirname(path), os.path.dirname(target)
        if here != there:
            steps.setdefault(here, {}).setdefault(there, f"{path}:{number} includes {target}")
    errors = []
    state = {}

    def visit(folder, trail):
        state[folder] = "open"
        for other in sorted(steps.get(folder, {})):
            if state.get(other) == "open":
                circle = trail[trail.index(other):] + [other]
                hops = [steps[a][b] for a, b in zip(circle, circle[1:])]
                errors.append("folders in a circle " + " -> ".join(circle) + ": " +
                              "; ".join(hops))
            elif other not in state:
                visit(other, trail + [other])
        state[folder] = "done"

    for folder in sorted(steps):
        if folder not in state:
            visit(folder, [folder])
    return errors


def include_errors(root):
    errors = []
    for path in source_files(root):
        if unit_of(path) is None:
            errors.append(f"{path}: belongs to no unit of the layer table")
    for path, number, target in includes(root):
        unit = unit_of(path)
        if unit is None:
            continue
        if not os.path.isfile(os.path.join(root, target)):
            errors.append(f"{path}:{number}: includes {target}, which is no source file")
            continue
        other = unit_of(target)
        if other is None:
            errors.append(f"{path}:{number}: includes {target}, which belongs to no unit")
        elif other != unit and other not in LAYERS[unit][1]:
            errors.append(f"{path}:{number}: {unit} may not include {target} ({other})")
    return errors


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_includes.py SOURCE_ROOT")
    root = sys.argv[1]
    errors = table_errors() + include_errors(root) + folder_errors(root)
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        sys.exit(f"{len(errors)} include(s) cross a layer the wrong way or are unknown")
    print("every include keeps to the layers")


if __name__ == "__main__":
    main()
