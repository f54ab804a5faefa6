#!/usr/bin/env python3
"""Fails for a for loop that counts in 16 bits up to a bound held in a variable.

A card set holds up to 32767 cards, records and index slots, and a 16-bit counter never passes
32767: `k <= card_count` with an int16_t k runs for ever on a full set, and `k < n` wraps when
n is wider than the counter. So a loop whose counter is 16 bits wide may run only up to a
constant (a number, or a name in upper case or of the form kName); every other loop counts in
32 bits or more. Usage: check_counters.py ROOT [FOLDER...]; with no folder, the whole tree
but build/.
"""
import pathlib
import re
import sys

SIXTEEN_BITS = r"(?:int16_t|uint16_t|short|unsigned\s+short|WORD|UWORD)"
# for (TYPE name = ...; condition; ...)
LOOP = re.compile(r"\bfor\s*\(\s*(?:const\s+)?" + SIXTEEN_BITS + r"\s+(\w+)\s*=[^;]*;([^;]*);")
NUMBER = r"(?:0[xX][0-9a-fA-F]+|\d+)[uUlL]*"
CONSTANT = r"(?:[A-Z][A-Z0-9_]*|k[A-Z]\w*)"
TERM = r"(?:" + NUMBER + "|" + CONSTANT + r")"
# A bound made of constants: a term, or terms joined by + - * /, perhaps in parentheses.
BOUND = re.compile(r"^\(?\s*" + TERM + r"(?:\s*[-+*/]\s*" + TERM + r")*\s*\)?$")
SOURCES = {".c", ".cpp", ".h", ".hpp", ".cc"}


def comparisons(condition, name):
    """The bounds the counter is compared with in the loop's condition."""
    pattern = re.compile(r"\b" + re.escape(name) + r"\s*(<=|<|!=|>=|>)\s*([^&|]+)")
    return [(op, bound.strip()) for op, bound in pattern.findall(condition)]


def loop_problems(text):
    """(line, message) for each loop of text that breaks the rule."""
    problems = []
    for match in LOOP.finditer(text):
        name, condition = match.group(1), match.group(2)
        line = text.count("\n", 0, match.start()) + 1
        found = comparisons(condition, name)
        for op, bound in found:
            if op != "<=" or BOUND.match(bound):
                continue
            problems.append((line, f"16-bit counter {name} runs up to '{bound}': a bound "
                                   f"held in a variable may reach 32767, count in int32_t"))
    return problems


def sources(root, folders):
    tops = [root / f for f in folders] if folders else [root]
    for top in tops:
        for path in sorted(top.rglob("*")):
            parts = path.relative_to(root).parts
            if path.suffix in SOURCES and path.is_file() and parts[0] != "build":
                yield path


def main(argv):
    if len(argv) < 2:
        print("usage: check_counters.py ROOT [FOLDER...]", file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1]).resolve()
    failures = 0
    for path in sources(root, argv[2:]):
        text = path.read_text(encoding="utf-8", errors="replace")
        for line, message in loop_problems(text):
            print(f"{path.relative_to(root)}:{line}: {message}")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
