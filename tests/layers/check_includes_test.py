"""check_includes.py on small trees: includes that cross a layer, however they are written, and
the folder check (a circle of two folders, a longer round, and a folder whose unit sits below
the folder around it)."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402


def errors_of(check, files):
    """check over a tree of files: {path: [its include lines' names, "<x>" or plain "x"]}."""
    with tempfile.TemporaryDirectory() as root:
        for path, targets in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.writelines(f'#include {t}\n' if t.startswith("<") else f'#include "{t}"\n'
                             for t in targets)
        return check(root)


def folder_errors(files):
    return errors_of(check_includes.folder_errors, files)


class CrossingIncludes(unittest.TestCase):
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
        ("downwards, beside it", "storage.h", []),
        ("a library's own header", "<vector>", []),
    ]

    def test_each_way_of_writing_an_include_is_checked(self):
        for name, target, expected in self.CASES:
            with self.subTest(name):
                errors = errors_of(check_includes.include_errors, {
                    "cardfile/storage.h": [],
                    "cardfile/storage.cpp": [target],
                    "cardfile/edit.h": [],
                    "office/clock.h": [],
                })
                self.assertEqual(errors, expected)


class FolderCircles(unittest.TestCase):
    def test_two_folders_that_include_each_other(self):
        errors = folder_errors({
            "shell/windows.h": [],
            "shell/loop.cpp": ["office/clock.h", "shell/windows.h"],
            "office/clock.h": [],
            "office/clock.cpp": ["office/clock.h", "shell/windows.h"],
        })
        self.assertEqual(errors, [
            "folders in a circle office -> shell -> office: office/clock.cpp:2 includes "
            "shell/windows.h; shell/loop.cpp:1 includes office/clock.h"])

    def test_a_round_of_three_folders(self):
        errors = folder_errors({
            "cardfile/a.h": ["office/b.h"],
            "office/b.h": ["support/calendar/c.h"],
            "support/calendar/c.h": ["cardfile/a.h"],
        })
        self.assertEqual(len(errors), 1)
        self.assertIn("cardfile -> office -> support/calendar -> cardfile", errors[0])

    def test_a_folder_inside_the_one_that_includes_the_other(self):
        self.assertEqual(folder_errors({
            "shell/windows/windows.h": ["support/calendar/calendar.h"],
            "shell/loop.cpp": ["office/clock.h", "shell/windows/windows.h"],
            "office/clock.cpp": ["shell/windows/windows.h", "support/calendar/calendar.h"],
            "office/clock.h": [],
            "support/calendar/calendar.h": [],
        }), [])


if __name__ == "__main__":
    unittest.main()
