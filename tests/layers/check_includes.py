"""Fails when an #include of the program's sources crosses a layer the wrong way.

The layers are the build's libraries: each folder of the program is a library (or a few of one
kind, as the program and its test build in app/), and the libraries it links in its
CMakeLists.txt, with what those pass on publicly, are the layers it may include, as its include
roots show them to it. That is the one table; the configured build writes it to
link_graph.json (cmake/link_graph.cmake), and this check reads it there. A library of a folder
without sources of its own (the accessory's archive, host_gem, orva_exchange) only gathers
others. The build cannot tell the modules of one library apart, so the order of the card
file's modules is held here alone.

A file of no library, an include that names no file, or one that reaches a layer its library
does not link is an error, as is a circle in the links. Folders are held as well: no two
folders include each other, nor does any longer round of folders come back to where it began.
A folder that only another configuration builds (the browser's front end in a native build)
is left to that build, whose include roots refuse what it does not link.

Usage: check_includes.py SOURCE_ROOT LINK_GRAPH"""
import json
import os
import re
import sys

SOURCE_FOLDERS = ["gem", "support", "windows", "shell", "cardfile", "office", "host", "app",
                  "exchange", "manual", "main", "packaging"]

# The card file's modules bottom up: the files, editing the card in front, the dialogs, the
# stack, the index operations, and the menu's commands with the set's opening and closing on
# top (the rest of the folder). Each names the modules it may include.
CARDFILE_MODULES = {
    "cardfile/window": [],
    "cardfile/storage": [],
    "cardfile/edit": ["cardfile/storage"],
    "cardfile/dialog": ["cardfile/edit"],
    "cardfile/display": ["cardfile/window", "cardfile/storage", "cardfile/edit"],
    "cardfile/index": ["cardfile/storage", "cardfile/edit", "cardfile/dialog",
                       "cardfile/display"],
}
# The files and the editing neither draw nor place a window.
WITHOUT_WINDOWS = {"cardfile/storage", "cardfile/edit"}


def own_links(target):
    """The targets a library links itself, publicly or privately."""
    links = target["LINK_LIBRARIES"] + target["INTERFACE_LINK_LIBRARIES"]
    return [re.sub(r"^\$<LINK_ONLY:(.*)>$", r"\1", link) for link in links]


def passed_on(target):
    """The targets a library passes on to what links it: its public links."""
    return [link for link in target["INTERFACE_LINK_LIBRARIES"]
            if not link.startswith("$<LINK_ONLY:")]


def load_layers(root, graph):
    """The layer table from the build's link graph: {unit: (its files: a folder ends with "/",
    a file is named whole; the units it may include)}, and the folders the build has."""
    targets = {t["name"]: t for t in graph}
    folders = {t["folder"] for t in graph}

    def has_sources(folder):
        path = os.path.join(root, folder)
        return folder != "" and os.path.isdir(path) and any(
            name.endswith((".h", ".cpp")) for name in os.listdir(path))

    def reached(name, seen):
        """The folders a link to target name reaches: its own, and those of what it passes on."""
        target = targets.get(name)
        if target is None or name in seen:
            return set()  # a library from outside the tree (PNG::PNG), or one walked already
        seen.add(name)
        out = {target["folder"]} if has_sources(target["folder"]) else set()
        for link in passed_on(target):
            out |= reached(link, seen)
        return out

    layers = {}
    for folder in sorted(f for f in folders if has_sources(f)):
        allowed = set()
        for target in graph:
            if target["folder"] == folder:
                for link in own_links(target):
                    allowed |= reached(link, set())
        allowed.discard(folder)
        layers[folder] = ([folder + "/"], sorted(allowed))
    if "cardfile" in layers:
        below = layers["cardfile"][1]
        for module, modules in CARDFILE_MODULES.items():
            libraries = [u for u in below if not (module in WITHOUT_WINDOWS and u == "windows")]
            layers[module] = ([module + ".h", module + ".cpp"], libraries + modules)
        layers["cardfile"] = (["cardfile/"], below + list(CARDFILE_MODULES))
        # What links the card file may include any of its modules.
        for unit, (_, allowed) in layers.items():
            if "cardfile" in allowed:
                allowed.extend(CARDFILE_MODULES)
    return layers, folders


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def unit_of(layers, path):
    """The unit a source path belongs to: the longest file or folder entry that names it."""
    best, best_len = None, -1
    for unit, (entries, _) in layers.items():
        for entry in entries:
            hit = path.startswith(entry) if entry.endswith("/") else path == entry
            if hit and len(entry) > best_len:
                best, best_len = unit, len(entry)
    return best


def built_elsewhere(root, folders, path):
    """Whether path lies in a folder of its own library that this configuration leaves out."""
    folder = os.path.dirname(path)
    while folder and folder not in folders:
        if os.path.isfile(os.path.join(root, folder, "CMakeLists.txt")):
            return True
        folder = os.path.dirname(folder)
    return False


def table_errors(layers):
    """A circle in the links: a depth-first walk over the table finds any."""
    errors = []
    state = {}

    def visit(unit, trail):
        state[unit] = "open"
        for other in layers[unit][1]:
            if state.get(other) == "open":
                circle = trail[trail.index(other):] + [other]
                errors.append("layer table: circle " + " -> ".join(circle))
            elif other not in state:
                visit(other, trail + [other])
        state[unit] = "done"

    for unit in layers:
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


def include_errors(root, layers, folders):
    errors = []
    for path in source_files(root):
        if unit_of(layers, path) is None and not built_elsewhere(root, folders, path):
            errors.append(f"{path}: belongs to no library of the build")
    for path, number, target in includes(root):
        unit = unit_of(layers, path)
        if unit is None:
            continue
        if not os.path.isfile(os.path.join(root, target)):
            errors.append(f"{path}:{number}: includes {target}, which is no source file")
            continue
        other = unit_of(layers, target)
        if other is None:
            if not built_elsewhere(root, folders, target):
                errors.append(f"{path}:{number}: includes {target}, which belongs to no library")
        elif other != unit and other not in layers[unit][1]:
            errors.append(f"{path}:{number}: {unit} may not include {target} ({other})")
    return errors


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_includes.py SOURCE_ROOT LINK_GRAPH")
    root = sys.argv[1]
    with open(sys.argv[2], encoding="utf-8") as f:
        layers, folders = load_layers(root, json.load(f))
    errors = table_errors(layers) + include_errors(root, layers, folders) + folder_errors(root)
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        sys.exit(f"{len(errors)} include(s) cross a layer the wrong way or are unknown")
    print("every include keeps to the layers")


if __name__ == "__main__":
    main()
