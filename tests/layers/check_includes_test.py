"""The folder check of check_includes.py on small trees: a circle of two folders, a longer
round, and a folder whose unit sits below the folder around it."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402


def folder_errors(files):
    """The folder check over a tree of files: {path: [the paths it includes]}."""
    with tempfile.TemporaryDirectory() as root:
        for path, targets in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.writelines(f'#include "{target}"\n' for target in targets)
        return check_includes.folder_errors(root)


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
