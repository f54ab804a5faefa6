"""cmake --install into a fresh prefix after building only the program, as ./run does: the
program, its desktop entry and its icons are where a desktop's menu looks for them, and they fit
together, with the autostart entry of the background mode beside them; the manual page is where man looks for it and the completion where bash's does.

usage: install_check.py CMAKE BUILD_DIR
"""
import configparser
import os
import shutil
import struct
import subprocess
import sys
import tempfile

CMAKE, BUILD = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


# What the build makes for the install alone goes, and building the program makes it again.
shutil.rmtree(os.path.join(BUILD, "packaging", "icons"))
for made in ("orva.1.gz", "orva.bash"):
    os.remove(os.path.join(BUILD, "manual", made))
build = subprocess.run([CMAKE, "--build", BUILD, "--target", "orva"], capture_output=True)
check(build.returncode == 0, "building orva: %s" % build.stdout.decode()[-2000:])

with tempfile.TemporaryDirectory() as prefix:
    run = subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix], capture_output=True)
    check(run.returncode == 0, "cmake --install: %s" % run.stderr.decode())
    program = os.path.join(prefix, "bin", "orva")
    check(os.access(program, os.X_OK), "bin/orva is not there or cannot run")
    version = subprocess.run([program, "--version"], capture_output=True)
    check(version.stdout.startswith(b"orva "), "bin/orva --version: %r" % version.stdout)

    entry_path = os.path.join(prefix, "share", "applications", "orva.desktop")
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    check(entry.read(entry_path, encoding="utf-8") == [entry_path], "no desktop entry")
    if entry.has_section("Desktop Entry"):
        e = entry["Desktop Entry"]
        check(e.get("Type") == "Application", "Type %r" % e.get("Type"))
        check(e.get("Exec", "").split()[0] == "orva", "Exec %r" % e.get("Exec"))
        check(e.get("Terminal") == "false", "Terminal %r" % e.get("Terminal"))
        check(e.get("Categories", "").endswith(";"), "Categories %r" % e.get("Categories"))
        icon = e.get("Icon")
        for size in (32, 48, 64, 128, 256):
            png = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                               "%s.png" % icon)
            if not os.path.exists(png):
                failures.append("no icon %s" % png)
                continue
            head = open(png, "rb").read(33)
            check(head[:8] == b"\x89PNG\r\n\x1a\n", "%s is no PNG" % png)
            width, height = struct.unpack(">II", head[16:24])
            check((width, height) == (size, size), "%s is %dx%d" % (png, width, height))

    # The autostart entry a person copies into ~/.config/autostart starts the background mode.
    autostart_path = os.path.join(prefix, "share", "orva", "orva-background.desktop")
    autostart = configparser.ConfigParser(interpolation=None)
    autostart.optionxform = str
    check(autostart.read(autostart_path, encoding="utf-8") == [autostart_path],
          "no autostart entry")
    if autostart.has_section("Desktop Entry"):
        a = autostart["Desktop Entry"]
        check((a.get("Type"), a.get("Exec")) == ("Application", "orva --background"),
              "autostart entry: %r" % dict(a))
        check(a.get("Icon") == entry.get("Desktop Entry", "Icon", fallback=None),
              "the autostart entry's icon is not the program's")

    man = subprocess.run(["gzip", "-dc", os.path.join(prefix, "share", "man", "man1", "orva.1.gz")],
                         capture_output=True)
    check(man.stdout.startswith(b".\\\"") and b".TH ORVA 1" in man.stdout, "no manual page")
    completion = os.path.join(prefix, "share", "bash-completion", "completions", "orva")
    check(os.path.exists(completion) and "complete -F _orva orva" in open(completion).read(),
          "no completion for bash")

for f in failures:
    print("FAIL:", f)
print("%d passed, %d failed" % (1 if not failures else 0, 1 if failures else 0))
sys.exit(1 if failures else 0)
