#!/usr/bin/env python3
"""Checks that the code's #include lines follow the layers ARCHITECTURE.md draws.

The drawing (the first code block under "## Layers") is a set of chains, one a line:
    app/  ──►  ui/pages/, ui/accessibility/  ──►  ui/{sheet,controls}/  ──►  record/
A folder may include its own headers and those of any folder to its right on a line it stands
on; nothing else. The table under the drawing names the same folders, each with the folders it
may include, and must agree with the drawing. The core folders include no Qt header.

    scripts/check-layers.py [project root]
"""

import itertools
import os
import re
import sys

ARROW = "──►"
SOURCE = re.compile(r"\.(cpp|h)$")
LOCAL_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
QT_INCLUDE = re.compile(r"^\s*#\s*include\s+<Q", re.M)
CORE = ("record/", "storage/")
CHECKED_TREES = ("app", "record", "storage", "ui")


def expand(group):
    """'ui/{sheet,chart}/' -> ['ui/sheet/', 'ui/chart/']; a comma list of such names."""
    folders = []
    for name in re.findall(r"[\w/]+(?:\{[\w,]+\}[\w/]*)?", group):
        match = re.match(r"(.*)\{([\w,]+)\}(.*)", name)
        parts = [match.group(1) + p + match.group(3) for p in match.group(2).split(",")] \
            if match else [name]
        folders += [p if p.endswith("/") else p + "/" for p in parts]
    return folders


def read_drawing(text):
    section = text.split("## Layers", 1)[1]
    block = section.split("```", 2)[1]
    allowed = {}
    for line in block.splitlines()[1:]:
        if ARROW not in line:
            continue
        groups = [expand(g) for g in line.split(ARROW)]
        for i, group in enumerate(groups):
            for folder in group:
                rights = allowed.setdefault(folder, set())
                for later in groups[i + 1:]:
                    rights.update(later)
    return allowed


def read_table(text):
    """{folder: set of folders it may include} from the table's first and last columns."""
    section = text.split("## Layers", 1)[1].split("\n## ", 1)[0]
    table = {}
    for row in section.splitlines():
        cells = [c.strip() for c in row.strip().strip("|").split("|")]
        if len(cells) < 3 or not cells[0].startswith("`"):
            continue
        folders = [f for f in re.findall(r"`([\w/]+)`", cells[0])]
        may = {f for f in re.findall(r"`([\w/]+)`", cells[-1])}
        for folder in folders:
            table[folder] = may
    return table


def folder_of(path, folders):
    """The deepest drawn folder holding a file, or None."""
    best = None
    for folder in folders:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    with open(os.path.join(root, "ARCHITECTURE.md"), encoding="utf-8") as f:
        text = f.read()
    allowed = read_drawing(text)
    table = read_table(text)
    problems = []

    # The table and the drawing say the same: for each folder, what lies to its right in the
    # drawing, less what lies to the right of those (the table names direct neighbours and may
    # name more); every folder in one is in the other.
    if set(table) != set(allowed):
        problems.append("the table names %s, the drawing %s" % (
            sorted(set(table) - set(allowed)), sorted(set(allowed) - set(table))))
    for folder, may in table.items():
        drawn = allowed.get(folder, set())
        if not may <= drawn:
            problems.append("the table lets %s include %s, which the drawing does not" % (
                folder, sorted(may - drawn)))
        beyond = drawn - may - set(itertools.chain.from_iterable(
            allowed.get(m, set()) for m in may))
        if beyond:
            problems.append("the drawing lets %s include %s, which the table does not" % (
                folder, sorted(beyond)))

    sources = []
    for tree in CHECKED_TREES:
        for dirpath, _, files in os.walk(os.path.join(root, tree)):
            sources += [os.path.relpath(os.path.join(dirpath, f), root).replace(os.sep, "/")
                        for f in files if SOURCE.search(f)]
    for path in sorted(sources):
        home = folder_of(path, allowed)
        if home is None:
            problems.append("%s lies in no folder the drawing names" % path)
            continue
        with open(os.path.join(root, path), encoding="utf-8") as f:
            code = f.read()
        if home in CORE and QT_INCLUDE.search(code):
            problems.append("%s is in the core but includes Qt" % path)
        for included in LOCAL_INCLUDE.findall(code):
            if "/" not in included:
                continue  # a generated file of its own target (moc, resources)
            target = folder_of(included, allowed)
            if target is None:
                problems.append("%s includes %s, in no folder the drawing names" % (
                    path, included))
            elif target != home and target not in allowed[home]:
                problems.append("%s includes %s: %s may not include %s" % (
                    path, included, home, target))

    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("%d files follow the layers drawn in ARCHITECTURE.md" % len(sources))
    return 0


if __name__ == "__main__":
    sys.exit(main())
