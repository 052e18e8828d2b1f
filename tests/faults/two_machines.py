"""One data folder kept on two machines by Syncthing, each machine with its own home, screen and
copy of the real program: what one machine changes reaches the other and survives the other's
close; a mark, an item or a week is never lost to the other machine's unchanged copy; a cell
changed on both keeps this machine's and the other's in this machine's backups; a conflict copy
Syncthing leaves is merged at the next start and moved into the backups; each machine keeps its
own 30 days of backups, in a folder of its own. Every trial ends with both folders in sync and
checks both."""

import csv
import datetime
import os
import re
import shutil
import signal
import time
import traceback

import first_month as month
import harness as h
import screen
import syncthing_pair

# A week from Monday to Sunday; the trials that need no Sunday run on its Wednesday.
WEDNESDAY, SUNDAY = "2026-12-16", "2026-12-20"
ITEMS = [b"Broccoli", b"Salmon"]  # the Healthy Food rows 1 and 2
SUNDAY_COLUMN = 7
CONFLICT_COPY = re.compile(r"^(.*)\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]{7}(\.[^.]*)?$")
KEPT_DAYS = 30
WEEK_ENTRY = ".vimtally-week"


def changed_outside(name, machine):
    """The message that names the other machine's version of name, kept in machine's backups."""
    return re.compile(rb"^%s was changed by another program while Vimtally was open; that "
                      rb"version is kept as (vimtally-backups/%s/(\d{4}-\d\d-\d\d)/%s"
                      rb"\.changed-outside-\d{6}(?:-\d+)?)\.?$" % (
                          re.escape(name), re.escape(machine), re.escape(name)))


# ---------------------------------------------------------------------------------------------
# Reading the files

def read(folder, name):
    try:
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def lines(content):
    return [line for line in (content or b"").replace(b"\r\n", b"\n").split(b"\n") if line]


def sheet_rows(content):
    """A sheet file's rows below its day names, each a list of cells."""
    return list(csv.reader(content.decode("latin-1").replace("\r\n", "\n").split("\n")[3:]))


def sheet_titles(content):
    return [row[0].encode("latin-1") for row in sheet_rows(content) if row]


def sheet_cells(content):
    """A sheet file's day cells that hold anything, as {(item, day column): text}."""
    rows = sheet_rows(content)
    return {(row[0].encode("latin-1"), col): row[col].encode("latin-1")
            for row in rows for col in range(1, min(len(row), 8)) if row[col].strip()}


def conflict_copies(folder):
    return sorted(n for n in os.listdir(folder) if CONFLICT_COPY.match(n))


def stamps(folder):
    """Each data file's (and the week's entry's) inode, change time and bytes: a file written
    again shows it."""
    found = {}
    for name in os.listdir(folder):
        if h.canonical(name) in h.DATA_NAMES or name == WEEK_ENTRY:
            st = os.stat(os.path.join(folder, name))
            found[name] = (st.st_ino, st.st_mtime_ns, read(folder, name))
    return found


def files_under(top):
    """Every file under top, by its path from top."""
    found = {}
    for root, dirs, files in os.walk(top):
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, top)] = f.read()
    return found


# ---------------------------------------------------------------------------------------------
# The machines

class Machine:
    """A user's machine: a home and state folder of its own, which names the machine, and a
    screen of its own."""

    def __init__(self, root, name, display):
        self.name, self.display = name, display
        self.home = os.path.join(root, name + "-home")
        self.state = os.path.join(self.home, ".local", "state")
        os.makedirs(os.path.join(self.state, "vimtally"))
        with open(os.path.join(self.state, "vimtally", "machine-name"), "w") as f:
            f.write(name)

    def machine_name(self):
        """The name the program keeps for this machine (ours unless it chose another)."""
        with open(os.path.join(self.state, "vimtally", "machine-name")) as f:
            return f.read().strip() or self.name

    def how(self, check, date, at="09:00:00"):
        faked = h.on_date(check, date, at)
        return {"env_extra": dict(faked["env_extra"], HOME=self.home,
                                  XDG_STATE_HOME=self.state)}

    def run(self, check, prog, folder, date):
        """Starts the program off screen and closes it."""
        return h.run(prog, folder, **self.how(check, date))

    def backups(self, folder):
        return os.path.join(folder, "vimtally-backups", self.machine_name())


class Window(screen.ShownProgram):
    """The program shown on a machine's screen on a day; closed by close(), or at the end of
    the with block, which leaves the outcome for the trial to judge."""

    def __init__(self, check, prog, machine, folder, date, at="09:00:00"):
        super().__init__(check, prog, folder, machine.display, "%s on %s" % (machine.name, date),
                         machine.how(check, date, at))
        self.outcome = None

    def mark(self, column, row):
        """Marks a Healthy Food day cell as the page says: the maroon button, then the cell."""
        self.click(month.TABS["Healthy Food"])
        self.click(month.ARM_BUTTON)
        self.click(month.day_cell(column, row))

    def write_cell(self, column, row, text):
        """Types text into a Healthy Food day cell through the sheet's own editor, which a
        double click opens on the cell."""
        self.click(month.TABS["Healthy Food"])
        self.click(month.day_cell(column, row), times=2)
        screen.type_text(self.display, text)
        self.keys("Return")

    def add_item(self, text):
        """Types a line at the end of the Healthy Food list on the Configure page, after the
        list's last line break."""
        self.click(month.TABS["Configure"])
        self.click(month.FIRST_LIST)
        self.keys("ctrl+End")
        screen.type_text(self.display, text)
        self.settle()

    def calculate(self):
        self.click(month.TABS["Main"])
        self.click(month.CALCULATE)

    def close(self):
        os.kill(self.started.pid, signal.SIGTERM)
        self.outcome = self.started.wait()
        self.check.expect(self.outcome.status == 0, "%s: exit status %d" % (
            self.what, self.outcome.status))
        return self.outcome

    def __exit__(self, kind, value, trace):
        if kind is not None:
            self.started.kill()
        elif self.outcome is None:
            self.close()
        return False


class Trial:
    """One trial's pair of data folders, shared between the machines under a folder id of its
    own, starting from the common week, in sync."""

    def __init__(self, check, pair, root, name, week):
        self.check, self.pair, self.name = check, pair, name
        self.a, self.b = os.path.join(root, name, "a"), os.path.join(root, name, "b")
        os.makedirs(self.a)
        os.makedirs(self.b)
        h.write_files(self.a, week)
        pair.share(name, self.a, self.b)
        self.sync()
        self.at_start = {self.a: stamps(self.a), self.b: stamps(self.b)}

    def sync(self):
        self.pair.wait_in_sync(self.name)

    def expect(self, condition, what):
        return self.check.expect(condition, "%s: %s" % (self.name, what))

    def expect_written(self, who, folder, before, allowed):
        """A close writes only the data files its run changed: another machine's version of
        the rest stays as it came."""
        written = sorted(n for n, s in stamps(folder).items() if before.get(n) != s)
        self.expect(set(written) <= set(allowed), "%s's close wrote %s, not only %s" % (
            who, written, sorted(allowed)))

    def close_unchanged(self, who, window, folder):
        """A machine open all along that changed nothing closes once the other's change has
        reached it: it writes nothing and says nothing."""
        self.sync()
        before = stamps(folder)
        window.close()
        self.expect(window.outcome.messages == [], "%s said %s" % (who, window.outcome.messages))
        self.expect_written(who, folder, before, set())

    def end(self):
        """Both folders in sync, neither with a conflict copy of Syncthing's."""
        self.sync()
        for side, folder in self.both():
            self.expect(conflict_copies(folder) == [], "%s: conflict copies left: %s" % (
                side, conflict_copies(folder)))
        self.pair.unshare(self.name)

    def both(self):
        return (("machine-a's folder", self.a), ("machine-b's folder", self.b))


# ---------------------------------------------------------------------------------------------

def common_week(check, prog, root):
    """The week both machines start each trial from, as the program itself writes it: two
    Healthy Food items, an item in each other list, an earlier week's total and the running
    total.
    The lock file the program makes in a folder it has used is there too, so that two machines
    never make it at once."""
    folder = os.path.join(root, "common-week")
    shutil.copytree(month.first_week(prog), folder)
    h.write_files(folder, {"mem1.txt": b"\n".join(ITEMS), "mem2.txt": b"Cake",
                           "mem3.txt": b"Run", "cfig.vtz": b"000100\n", "tot.cfg": b"100"})
    outcome = h.run(prog, folder, **h.on_date(check, "2026-12-07"))
    if outcome.status != 0 or outcome.messages:
        check.stop("the common week: status %d, messages %s" % (outcome.status,
                                                               outcome.messages))
    week = {n: read(folder, n) for n in os.listdir(folder)
            if os.path.isfile(os.path.join(folder, n))}
    titles = sheet_titles(week["Hfood.txt"])[:len(ITEMS)]
    if titles != ITEMS or sheet_cells(week["Hfood.txt"]):
        check.stop("the common week's sheet: rows %s, cells %s" % (
            titles, sheet_cells(week["Hfood.txt"])))
    return week


def unchanged_other(check, prog, pair, root, week, a, b):
    """B is open and changes nothing while A marks a cell and closes: A's mark reaches B, and
    B's close writes nothing over it and says nothing."""
    t = Trial(check, pair, root, "unchanged-other", week)
    with Window(check, prog, b, t.b, WEDNESDAY) as on_b:
        with Window(check, prog, a, t.a, WEDNESDAY) as on_a:
            on_a.mark(SUNDAY_COLUMN, 1)
        t.expect(on_a.outcome.messages == [], "A said %s" % on_a.outcome.messages)
        t.expect_written("A", t.a, t.at_start[t.a], {"Hfood.txt"})
        marked = read(t.a, "Hfood.txt")
        t.expect(sheet_cells(marked) == {(ITEMS[0], SUNDAY_COLUMN): b"Y"},
                 "A's close left the marks %s" % sheet_cells(marked))
        t.close_unchanged("B", on_b, t.b)
    t.end()
    for side, folder in t.both():
        t.expect(read(folder, "Hfood.txt") == marked, "%s: Hfood.txt is not A's: marks %s" % (
            side, sheet_cells(read(folder, "Hfood.txt"))))


def different_cells(check, prog, pair, root, week, a, b):
    """Both mark, different cells; A closes first and its sheet reaches B while B is open: both
    marks are in both folders, and nobody hears of an outside change."""
    t = Trial(check, pair, root, "different-cells", week)
    with Window(check, prog, b, t.b, WEDNESDAY) as on_b:
        on_b.mark(2, 2)
        with Window(check, prog, a, t.a, WEDNESDAY) as on_a:
            on_a.mark(1, 1)
        t.expect_written("A", t.a, t.at_start[t.a], {"Hfood.txt"})
        t.sync()
        before = stamps(t.b)
        on_b.close()
    for side, outcome in (("A", on_a.outcome), ("B", on_b.outcome)):
        t.expect(outcome.messages == [], "%s said %s" % (side, outcome.messages))
    t.expect_written("B", t.b, before, {"Hfood.txt"})
    t.end()
    want = {(ITEMS[0], 1): b"Y", (ITEMS[1], 2): b"Y"}
    for side, folder in t.both():
        got = sheet_cells(read(folder, "Hfood.txt"))
        t.expect(got == want, "%s: marks %s, not %s" % (side, got, want))


def same_cell(check, prog, pair, root, week, a, b):
    """A marks a cell and B types another text into the same cell: B's close keeps B's text,
    keeps A's sheet in B's backups and names it; both folders end alike."""
    t = Trial(check, pair, root, "same-cell", week)
    cell = (ITEMS[0], 3)
    with Window(check, prog, b, t.b, WEDNESDAY) as on_b:
        on_b.write_cell(3, 1, "done")
        with Window(check, prog, a, t.a, WEDNESDAY) as on_a:
            on_a.mark(3, 1)
        theirs = read(t.a, "Hfood.txt")
        t.expect(sheet_cells(theirs) == {cell: b"Y"},
                 "A's close left the cells %s" % sheet_cells(theirs))
        t.sync()
        before = stamps(t.b)
        on_b.close()
    t.expect_written("B", t.b, before, {"Hfood.txt"})
    t.expect(on_a.outcome.messages == [], "A said %s" % on_a.outcome.messages)
    told = [m for m in (changed_outside(b"Hfood.txt", b.machine_name().encode()).match(m)
                        for m in on_b.outcome.messages) if m]
    t.expect(len(told) == 1 and len(on_b.outcome.messages) == 1,
             "B's messages %s do not name A's Hfood.txt once in B's backups" %
             on_b.outcome.messages)
    t.end()
    for side, folder in t.both():
        got = sheet_cells(read(folder, "Hfood.txt"))
        t.expect(got == {cell: b"done"}, "%s: Hfood.txt holds %s, not B's text" % (side, got))
        day = os.path.join(b.backups(folder), WEDNESDAY)
        kept = sorted(n for n in (os.listdir(day) if os.path.isdir(day) else [])
                      if n.startswith("Hfood.txt.changed-outside-"))
        if t.expect(len(kept) == 1, "%s: A's sheet kept in B's backups of the day as %s" % (
                side, kept)):
            t.expect(read(day, kept[0]) == theirs, "%s: %s is not A's sheet" % (side, kept[0]))
            if told:
                t.expect(os.path.basename(told[0].group(1).decode()) == kept[0],
                         "%s: the message names %s, not %s" % (side, told[0].group(1), kept[0]))


def items_on_both(check, prog, pair, root, week, a, b):
    """A adds Apple and B adds Kale to the Healthy Food list: both lists hold both, once."""
    t = Trial(check, pair, root, "items-on-both", week)
    with Window(check, prog, b, t.b, WEDNESDAY) as on_b:
        on_b.add_item("Kale")
        with Window(check, prog, a, t.a, WEDNESDAY) as on_a:
            on_a.add_item("Apple")
        t.expect(read(t.a, "mem1.txt") == b"\r\n".join(ITEMS + [b"Apple"]),
                 "A's close left mem1.txt %r" % read(t.a, "mem1.txt"))
        # The sheet's row titles follow the list.
        t.expect_written("A", t.a, t.at_start[t.a], {"mem1.txt", "Hfood.txt"})
        t.sync()
        before = stamps(t.b)
        on_b.close()
    t.expect_written("B", t.b, before, {"mem1.txt", "Hfood.txt"})
    for side, outcome in (("A", on_a.outcome), ("B", on_b.outcome)):
        t.expect(outcome.messages == [], "%s said %s" % (side, outcome.messages))
    t.end()
    want = sorted([b"Apple", b"Kale"] + ITEMS)
    for side, folder in t.both():
        got = sorted(lines(read(folder, "mem1.txt")))
        t.expect(got == want, "%s: mem1.txt holds %s, not %s" % (side, got, want))


def week_calculated(check, prog, pair, root, week, a, b):
    """On Sunday A marks and Calculates while B is open: A's entry in the weekly totals, its
    running total and its week's entry reach both folders, and B's close leaves them."""
    t = Trial(check, pair, root, "week-calculated", week)
    names = ("cfig.vtz", "tot.cfg", WEEK_ENTRY)
    with Window(check, prog, b, t.b, SUNDAY) as on_b:
        with Window(check, prog, a, t.a, SUNDAY) as on_a:
            on_a.mark(SUNDAY_COLUMN, 1)
            on_a.calculate()
        t.expect(on_a.outcome.messages == [], "A said %s" % on_a.outcome.messages)
        ours = {n: read(t.a, n) for n in names}
        t.expect(len(lines(ours["cfig.vtz"])) == len(lines(week["cfig.vtz"])) + 1 and
                 ours["tot.cfg"] != week["tot.cfg"] and ours[WEEK_ENTRY] is not None,
                 "A's Calculate left %s" % ours)
        t.expect_written("A", t.a, t.at_start[t.a], {"Hfood.txt", "cfig.vtz", "tot.cfg",
                                                     WEEK_ENTRY})
        t.close_unchanged("B", on_b, t.b)
    t.end()
    for side, folder in t.both():
        got = {n: read(folder, n) for n in names}
        t.expect(got == ours, "%s: %s, not A's %s" % (side, got, ours))


def conflict_copy(check, prog, pair, root, week, a, b):
    """Both machines offline mark different cells of the sheet; connected again, Syncthing
    leaves a conflict copy. A's next start merges it: both marks in the sheet, one message, the
    copy moved into A's backups, none left beside the data files."""
    t = Trial(check, pair, root, "conflict-copy", week)
    pair.pause()
    try:
        with Window(check, prog, a, t.a, WEDNESDAY) as on_a:
            on_a.mark(1, 1)
        with Window(check, prog, b, t.b, WEDNESDAY) as on_b:
            on_b.mark(2, 2)
        pair.scan(t.name)
    finally:
        pair.resume()
    for side, outcome in (("A", on_a.outcome), ("B", on_b.outcome)):
        t.expect(outcome.messages == [], "%s offline said %s" % (side, outcome.messages))
    t.sync()
    copies = [n for n in conflict_copies(t.a) if CONFLICT_COPY.match(n).group(1) == "Hfood"]
    if not t.expect(copies, "Syncthing left no conflict copy of Hfood.txt: %s" %
                    sorted(os.listdir(t.a))):
        t.end()
        return
    kept = {n: read(t.a, n) for n in conflict_copies(t.a)}
    outcome = a.run(check, prog, t.a, "2026-12-17")
    t.expect(len(outcome.messages) == 1, "A's start after the conflict said %s" %
             outcome.messages)
    t.end()
    want = {(ITEMS[0], 1): b"Y", (ITEMS[1], 2): b"Y"}
    for side, folder in t.both():
        got = sheet_cells(read(folder, "Hfood.txt"))
        t.expect(got == want, "%s: marks %s, not %s" % (side, got, want))
        backed_up = files_under(a.backups(folder)) if os.path.isdir(a.backups(folder)) else {}
        for name, content in kept.items():
            t.expect([p for p, c in backed_up.items() if "sync-conflict" in os.path.basename(p)
                      and c == content], "%s: %s is not in A's backups %s" % (
                          side, name, sorted(backed_up)))


def backups_of_35_days(check, prog, pair, root, week, a, b):
    """Each machine opens and closes once a day for 35 days, the folders synced in between:
    each machine's folder of backups holds its own 30 newest days, whatever the other pruned."""
    t = Trial(check, pair, root, "backups-of-35-days", week)
    days = [datetime.date(2026, 11, 1) + datetime.timedelta(days=i) for i in range(35)]
    for day in days:
        for machine, folder in ((a, t.a), (b, t.b)):
            outcome = machine.run(check, prog, folder, str(day))
            t.expect(outcome.status == 0 and outcome.messages == [], "%s on %s: status %d, "
                     "messages %s" % (machine.name, day, outcome.status, outcome.messages))
            t.sync()
    t.end()
    want = [str(d) for d in days[-KEPT_DAYS:]]
    for side, folder in t.both():
        for machine in (a, b):
            top = machine.backups(folder)
            got = sorted(n for n in (os.listdir(top) if os.path.isdir(top) else [])
                         if os.path.isdir(os.path.join(top, n)))
            t.expect(got == want, "%s: %s's backups hold %d days (%s), not the %d from %s to %s"
                     % (side, machine.name, len(got), ", ".join(got[:2] + ["..."] + got[-2:])
                        if len(got) > 4 else ", ".join(got), len(want), want[0], want[-1]))
        top = os.path.join(folder, "vimtally-backups")
        others = sorted(set(os.listdir(top) if os.path.isdir(top) else []) -
                        {a.machine_name(), b.machine_name()})
        t.expect(others == [], "%s: vimtally-backups holds more than the machines' folders: %s"
                 % (side, others[:5]))


TRIALS = [unchanged_other, different_cells, same_cell, items_on_both, week_calculated,
          conflict_copy, backups_of_35_days]


def main(check, prog):
    if not check.has_tool("syncthing") or h.on_date(check, WEDNESDAY) is None:
        return
    with screen.xvfb(check) as (server_a, display_a), screen.xvfb(check) as (server_b, display_b):
        if server_a is None or server_b is None:
            return
        root = h.fresh_folder()
        pair = syncthing_pair.SyncthingPair(root)
        try:
            pair.start()
            week = common_week(check, prog, root)
            a = Machine(root, syncthing_pair.NAMES[0], display_a)
            b = Machine(root, syncthing_pair.NAMES[1], display_b)
            for trial in TRIALS:
                began = time.monotonic()
                try:
                    trial(check, prog, pair, root, week, a, b)
                except Exception:  # noqa: BLE001 - one trial's fault must not hide the others'
                    traceback.print_exc()
                    check.fail("%s: stopped by %s" % (trial.__name__, traceback.format_exc(
                    ).strip().splitlines()[-1]))
                for left in list(pair.folders):
                    pair.unshare(left)
                print("%s: %.0f s" % (trial.__name__, time.monotonic() - began), flush=True)
        finally:
            pair.stop()
            h.remove_folder(root)


if __name__ == "__main__":
    h.main(main)
