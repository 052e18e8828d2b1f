"""A new user's first month, through the real program on a screen of its own, a day at a time by
libfaketime: items typed into the empty lists of the first week, marks by the maroon button, an
item removed mid-week, Calculate on a Saturday night that turns into Sunday and again after a
new start, Delete, and the weekly totals list cleared by mistake and taken back. The week is read
from the files each close leaves."""

import os
import shutil
import time

import harness as h
import screen

# Where a user clicks, in the window (1169 x 653).
TABS = {"Main": (31, 17), "Healthy Food": (128, 17), "Configure": (472, 17)}
CALCULATE = (588, 352)
DELETE = (588, 400)
ARM_BUTTON = (345, 530)
FIRST_LIST = (100, 100)
WEEKLY_TOTALS = (850, 300)


def day_cell(column, row):
    """The centre of a day cell of a sheet scrolled to its top: column 1 is Monday."""
    return 344 + 72 * (column - 1), 48 + 26 * row


def first_week(prog):
    """The files the launcher gives a new data folder, made at build time."""
    return os.path.join(os.path.dirname(prog), "..", "packaging", "first-week")


class Day(screen.ShownProgram):
    """One start of the program on a day, from 09:00 (or at) by the system clock."""

    def __init__(self, check, prog, folder, display, date, at="09:00:00"):
        super().__init__(check, prog, folder, display, date, h.on_date(check, date, at))

    def mark(self, column, row):
        """Arms the Healthy Food sheet and presses a cell, as the page says."""
        self.click(ARM_BUTTON)
        self.click(day_cell(column, row))

    def answer_question(self, key):
        box = screen.first_visible_window(self.display, "^Vimtally$", self.started.pid, 10)
        if self.check.expect(box is not None, "%s: no question asked" % self.what):
            self.keys(key)


def rows(folder):
    """The Healthy Food sheet's rows as its file holds them, each a list of cells."""
    with open(os.path.join(folder, "Hfood.txt"), "rb") as f:
        lines = f.read().split(b"\r\n")
    return [line.split(b",") for line in lines[2:-1]]


def marks(folder):
    """Each mark as (item, day column)."""
    return sorted((row[0], col) for row in rows(folder) for col in range(1, 8)
                  if len(row) > col and row[col] == b"Y")


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def main(check, prog):
    with screen.xvfb(check) as (server, display):
        if server is None or not h.on_date(check, "2026-11-30"):
            return
        folder = h.fresh_folder()
        try:
            shutil.copytree(first_week(prog), folder, dirs_exist_ok=True)
            month(check, prog, folder, display)
        finally:
            h.remove_folder(folder)


def month(check, prog, folder, display):
    def day(date, at="09:00:00"):
        return Day(check, prog, folder, display, date, at)

    # Monday: the first week's lists are empty; the user types three items, one of them "Y".
    with day("2026-11-30") as d:
        d.click(TABS["Configure"])
        d.click(FIRST_LIST)
        screen.type_text(display, "Porridge")
        d.keys("Return")
        screen.type_text(display, "Broccoli")
        d.keys("Return", "Y")
    check.expect(read(folder, "mem1.txt") == b"Porridge\r\nBroccoli\r\nY",
                 "mem1.txt: %r" % read(folder, "mem1.txt"))

    # Tuesday: the sorted list titles rows 1 to 3, the first item included; a press on a row
    # without an item marks nothing.
    with day("2026-12-01") as d:
        d.click(TABS["Healthy Food"])
        d.mark(1, 1)
        d.mark(2, 1)
        d.mark(3, 2)
        d.mark(1, 5)
    check.expect(rows(folder)[0][0] == b"" and [r[0] for r in rows(folder)[1:4]] ==
                 [b"Broccoli", b"Porridge", b"Y"], "titles: %r" % rows(folder)[:4])
    check.expect(marks(folder) == [(b"Broccoli", 1), (b"Broccoli", 2), (b"Porridge", 3)],
                 "marks after Tuesday: %r" % marks(folder))

    # Wednesday: Broccoli leaves the list. Thursday: its marks are still Broccoli's.
    with day("2026-12-02") as d:
        d.click(TABS["Configure"])
        d.click(FIRST_LIST)
        d.keys("ctrl+Home", "shift+End", "Delete", "Delete")
    check.expect(read(folder, "mem1.txt") == b"Porridge\r\nY\r\n",
                 "mem1.txt: %r" % read(folder, "mem1.txt"))
    with day("2026-12-03"):
        pass
    check.expect([r[0] for r in rows(folder)[:4]] == [b"", b"Porridge", b"Y", b"Broccoli"],
                 "titles after Broccoli left: %r" % rows(folder)[:4])
    check.expect(marks(folder) == [(b"Broccoli", 1), (b"Broccoli", 2), (b"Porridge", 3)],
                 "marks after Broccoli left: %r" % marks(folder))

    # Saturday night: past midnight the window offers Calculate. The item named "Y" scores
    # nothing: 3 marks, 90.
    with day("2026-12-05", "23:59:58") as d:
        d.click(TABS["Main"])
        time.sleep(5)
        d.keys("alt+c")
    check.expect(read(folder, "cfig.vtz") == b"000090\r\n" and read(folder, "tot.cfg") == b"90",
                 "after the Saturday night: %r, %r" % (read(folder, "cfig.vtz"),
                                                      read(folder, "tot.cfg")))

    # Sunday, started again: one more mark, and Calculate replaces the week's entry.
    with day("2026-12-06") as d:
        d.click(TABS["Healthy Food"])
        d.mark(7, 1)
        d.click(TABS["Main"])
        d.click(CALCULATE)
    check.expect(read(folder, "cfig.vtz") == b"000120\r\n" and read(folder, "tot.cfg") == b"120",
                 "after Sunday's Calculate: %r, %r" % (read(folder, "cfig.vtz"),
                                                      read(folder, "tot.cfg")))

    # Sunday evening: Calculate once more, then Delete: the marks go, the item "Y" stays, and
    # the week is still counted once.
    with day("2026-12-06", "20:00:00") as d:
        d.click(CALCULATE)
        d.click(DELETE)
    check.expect(marks(folder) == [], "marks after Delete: %r" % marks(folder))
    check.expect(rows(folder)[2][0] == b"Y", "the item Y lost its name: %r" % rows(folder)[2])
    check.expect(read(folder, "cfig.vtz") == b"000120\r\n", "weekly totals after Delete: %r"
                 % read(folder, "cfig.vtz"))
    check.expect(not os.path.exists(os.path.join(folder, ".vimtally-week")),
                 "the week's entry outlived Delete")

    # Monday: the list's Clear asks, No by default; Yes clears, and Ctrl+Z brings it back.
    with day("2026-12-07") as d:
        d.click(TABS["Configure"])
        d.click(WEEKLY_TOTALS, button=3)
        d.click((WEEKLY_TOTALS[0] + 40, WEEKLY_TOTALS[1] + 12))
        d.answer_question("Return")
        d.click(WEEKLY_TOTALS, button=3)
        d.click((WEEKLY_TOTALS[0] + 40, WEEKLY_TOTALS[1] + 12))
        d.answer_question("alt+y")
        d.click(WEEKLY_TOTALS)
        d.keys("ctrl+z")
    check.expect(read(folder, "cfig.vtz") == b"000120\r\n" and read(folder, "tot.cfg") == b"120",
                 "after a Clear taken back: %r, %r" % (read(folder, "cfig.vtz"),
                                                      read(folder, "tot.cfg")))


if __name__ == "__main__":
    h.main(main)
