"""check_includes.py run as the build runs it, on small trees with link graphs of their own:
includes that cross a layer however they are written, the links read through a library that
gathers others, a circle in the links, files of no library, and the folder check (two folders,
a longer round, and a folder whose unit sits below the folder around it)."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes.py")


def library(name, folder, *public, private=()):
    """A library as the build writes it: a private link is passed on for the link alone."""
    return {"name": name, "type": "STATIC_LIBRARY", "folder": folder,
            "LINK_LIBRARIES": list(public) + list(private),
            "INTERFACE_LINK_LIBRARIES": list(public) + [f"$<LINK_ONLY:{p}>" for p in private]}


# The card file links the window helpers, and the object texts privately; the office links the
# window helpers; the shell links them too, and the rest through the accessory's archive, which
# gathers the card file and the office. The window helpers pass the object texts on.
GRAPH = [
    library("acc_objtext", "support/objtext"),
    library("acc_windows", "windows", "acc_objtext"),
    library("acc_cardfile", "cardfile", "acc_windows", "PNG::PNG", private=["acc_objtext"]),
    library("acc_office", "office", private=["acc_windows"]),
    library("accessory", "", "acc_cardfile", "acc_office"),
    library("acc_shell", "shell", "accessory", "acc_windows"),
]


def check(files, graph=GRAPH):
    """The check's errors over a tree of files, {path: [its include lines' names, "<x>" or
    plain "x"]}, and whether it failed."""
    with tempfile.TemporaryDirectory() as root:
        # A header in each library's folder, which is what makes it a layer of its own.
        for folder in {t["folder"] for t in graph} - {""}:
            files = {f"{folder}/library.h": [], **files}
        for path, targets in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.writelines(f'#include {t}\n' if t.startswith("<") else f'#include "{t}"\n'
                             for t in targets)
        with open(os.path.join(root, "link_graph.json"), "w", encoding="utf-8") as f:
            json.dump(graph, f)
        run = subprocess.run([sys.executable, "-B", CHECK, root, os.path.join(root,
                                                                              "link_graph.json")],
                             capture_output=True, text=True, check=False)
        return run.stderr.splitlines()[:-1] if run.returncode else [], run.returncode != 0


class Layers(unittest.TestCase):
    # The card file's storage sits below its editing; the office is beside the card file.
    CASES = [
        ("from the top", "cardfile/edit.h", ["cardfile/storage.cpp:1: cardfile/storage may not "
                                             "include cardfile/edit.h (cardfile/edit)"]),
        ("beside it", "edit.h", ["cardfile/storage.cpp:1: cardfile/storage may not include "
                                 "cardfile/edit.h (cardfile/edit)"]),
        ("as a system header", "<office/clock.h>", ["cardfile/storage.cpp:1: cardfile/storage "
                                                    "may not include office/clock.h (office)"]),
        ("a file beside it that is not there", "index.h", [
            "cardfile/storage.cpp:1: includes cardfile/index.h, which is no source file"]),
        ("the window helpers, which the files do not draw with", "windows/windows.h", [
            "cardfile/storage.cpp:1: cardfile/storage may not include windows/windows.h "
            "(windows)"]),
        ("a library it links privately", "support/objtext/objtext.h", []),
        ("what a library it links passes on", "<support/objtext/objtext.h>", []),
        ("downwards, beside it", "storage.h", []),
        ("a library's own header", "<vector>", []),
    ]

    def test_each_way_of_writing_an_include_is_checked(self):
        for name, target, expected in self.CASES:
            with self.subTest(name):
                self.assertEqual(check({
                    "cardfile/storage.h": [],
                    "cardfile/storage.cpp": [target],
                    "cardfile/edit.h": [],
                    "office/clock.h": [],
                    "windows/windows.h": [],
                    "support/objtext/objtext.h": [],
                }), (expected, bool(expected)))

    def test_links_reach_through_what_they_pass_on_and_no_further(self):
        # The shell reaches the card file and the office through the archive, the object texts
        # through the window helpers; the office does not pass its private window helpers on.
        graph = GRAPH + [library("orva", "main", "acc_office")]
        self.assertEqual(check({
            "shell/loop.cpp": ["cardfile/edit.h", "office/clock.h", "support/objtext/objtext.h"],
            "cardfile/edit.h": [],
            "office/clock.h": [],
            "support/objtext/objtext.h": [],
            "windows/windows.h": ["office/clock.h"],
            "main/main.cpp": ["office/clock.h", "windows/windows.h"],
        }, graph), (["windows/windows.h:1: windows may not include office/clock.h (office)",
                     "main/main.cpp:2: main may not include windows/windows.h (windows)"], True))

    def test_a_circle_in_the_links(self):
        graph = GRAPH + [library("acc_loop", "windows/loop", private=["acc_shell"])]
        graph[1] = library("acc_windows", "windows", "acc_objtext", "acc_loop")
        errors, failed = check({}, graph)
        self.assertTrue(failed)
        self.assertIn("layer table: circle cardfile -> windows -> windows/loop -> shell -> "
                      "cardfile", errors)

    def test_a_file_of_no_library_unless_another_configuration_builds_it(self):
        self.assertEqual(check({
            "packaging/icon.h": [],
            "host/front/web/CMakeLists.txt": [],
            "host/front/web/web.h": [],
            "shell/loop.cpp": ["host/front/web/web.h"],
        }), (["packaging/icon.h: belongs to no library of the build"], True))


class FolderCircles(unittest.TestCase):
    # The folders inside the card file's and the shell's folders belong to their libraries.
    def test_two_folders_that_include_each_other(self):
        self.assertEqual(check({
            "shell/windows/windows.h": ["shell/loop.h"],
            "shell/loop.h": [],
            "shell/loop.cpp": ["shell/windows/windows.h"],
        }), (["folders in a circle shell -> shell/windows -> shell: shell/loop.cpp:1 includes "
              "shell/windows/windows.h; shell/windows/windows.h:1 includes shell/loop.h"], True))

    def test_a_round_of_three_folders(self):
        errors, failed = check({
            "cardfile/a/a.h": ["cardfile/b/b.h"],
            "cardfile/b/b.h": ["cardfile/c/c.h"],
            "cardfile/c/c.h": ["cardfile/a/a.h"],
        })
        self.assertTrue(failed)
        self.assertEqual(len(errors), 1)
        self.assertIn("cardfile/a -> cardfile/b -> cardfile/c -> cardfile/a", errors[0])

    def test_a_folder_inside_the_one_that_includes_the_other(self):
        self.assertEqual(check({
            "shell/windows/windows.h": ["windows/windows.h"],
            "shell/loop.cpp": ["office/clock.h", "shell/windows/windows.h"],
            "office/clock.cpp": ["windows/windows.h"],
            "office/clock.h": [],
            "windows/windows.h": [],
        }), ([], False))


if __name__ == "__main__":
    unittest.main()
