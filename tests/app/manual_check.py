"""The manual page and the completion for bash name every option that --help names, for the
program and for each command, with its value; the completion offers what each value is (a word
of its list, a file, a folder, nothing for a typed value) and nothing --help does not name;
groff reads the page without a warning.

usage: manual_check.py ORVA MAN_PAGE COMPLETION
"""
import os
import re
import subprocess
import sys
import tempfile

ORVA, MAN_PAGE, COMPLETION = map(os.path.abspath, sys.argv[1:4])
failures = []
OPTION_LINE = re.compile(r"^  (?:-(\w), |    )(--[\w-]+)(?: (\S+))?")


def check(condition, what):
    if not condition:
        failures.append(what)


def help_of(words):
    return subprocess.run([ORVA] + words + ["--help"], capture_output=True, text=True,
                          check=True).stdout


def options_of(words):
    """(letter or None, --name, value or None) of each option the help lists."""
    return [m.groups() for m in map(OPTION_LINE.match, help_of(words).splitlines()) if m]


def commands():
    """Every command line's leading words: [], ["cards", "export"], ..., ["sync"]."""
    found = [[]]
    for line in help_of([]).splitlines():
        m = re.match(r"^(?:Usage:)?\s+orva (\w+) (COMMAND|\[OPTION\])", line)
        if not m:
            continue
        if m.group(2) != "COMMAND":
            found.append([m.group(1)])
            continue
        for sub in help_of([m.group(1)]).splitlines():
            n = re.match(r"^(?:Usage:)?\s+orva %s (\w+)" % m.group(1), sub)
            if n and n.group(1) != "COMMAND":
                found.append([m.group(1), n.group(1)])
    return found


def man_sections():
    """The rendered page by heading: "OPTIONS", "orva cards export", ..."""
    warnings = subprocess.run(["groff", "-man", "-ww", "-z", MAN_PAGE], capture_output=True,
                              text=True)
    check(warnings.returncode == 0 and warnings.stderr == "", "groff: " + warnings.stderr)
    text = subprocess.run(["groff", "-man", "-Tascii", "-P-cbou", "-rLL=250n", MAN_PAGE],
                          capture_output=True, text=True, check=True).stdout
    sections, heading = {}, ""
    for line in text.splitlines():
        if re.match(r"^(\S.*|   \S.*)$", line) and not line.startswith("ORVA(1)"):
            heading = line.strip()
            sections.setdefault(heading, "")
        else:
            sections[heading] = sections.get(heading, "") + line.strip() + "\n"
    return sections


def complete(words, cwd):
    """What the completion offers for the last of words, the word being typed."""
    script = 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _orva; ' \
             'printf "%s\\n" "${COMPREPLY[@]}"'
    run = subprocess.run(["bash", "-c", script, "bash", COMPLETION, "orva"] + words,
                         capture_output=True, text=True, cwd=cwd)
    check(run.returncode == 0 and run.stderr == "", "completing %s: %s" % (words, run.stderr))
    return set(line for line in run.stdout.splitlines() if line)


def value_offers(value):
    """What the completion must offer for a value, in a folder holding probe.txt and probe-dir."""
    if "|" in value and value == value.lower():
        return set(value.split("|"))
    if any(kind in value for kind in ("FILE", "SET", "SOURCE")):
        return {"probe.txt", "probe-dir"}
    if value == "DIR":
        return {"probe-dir"}
    return set()


sections = man_sections()
with tempfile.TemporaryDirectory() as probe:
    open(os.path.join(probe, "probe.txt"), "w").close()
    os.mkdir(os.path.join(probe, "probe-dir"))
    for words in commands():
        name = " ".join(["orva"] + words)
        section = sections.get(name if words else "OPTIONS", "")
        check(section, "the manual has no section %s" % name)
        options = options_of(words)
        check(options, "%s --help names no option" % name)
        offered = complete(words + ["-"], probe)
        named = set()
        for letter, option, value in options:
            tag = ("-%s, " % letter if letter else "") + option + (" " + value if value else "")
            check(re.search(r"^%s(\s|$)" % re.escape(tag), section, re.M),
                  "the manual's %s does not name %s" % (name, tag))
            named |= {option} | ({"-" + letter} if letter else set())
            if value:
                got = complete(words + [option, ""], probe)
                check(got == value_offers(value),
                      "%s %s completes to %s" % (name, option, sorted(got)))
        check(offered == named, "%s - completes to %s, its help names %s"
              % (name, sorted(offered), sorted(named)))
    check(complete([""], probe) == {"cards", "days", "sync"}, "orva's commands")
    check(complete(["cards", "ex"], probe) == {"export"}, "orva cards ex")
    check(complete(["cards", "export", "--format", "=", "vc"], probe) == {"vcard", "vcard3"},
          "--format=vc")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
