"""A week done by ear: the real program read by the Orca screen reader, driven by a user's keys.

On a Sunday (libfaketime), in a D-Bus session of its own, Orca reads the program (orca_session)
and the script listens to what it says. It reviews the pages line by line with Orca's flat
review, arms a sheet and marks a cell by clicking them in flat review (KP_Divide), reads a cell
reached by a key, marks another cell through its accessible action (as a reader's "press" does),
presses Calculate, turns the pages and hears each one named, closes the program, and reads the
files it wrote. It then starts the program again on that week, as on the next Sunday's close:
Calculate and Delete are heard, a click on a tab names its page, and the marks are gone from the
sheet in flat review and from the files. A run takes about a minute.

    orca_test.py <path to vimtally>
"""

import contextlib
import datetime
import os
import re
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orca_session as orca  # noqa: E402
from stored_week import stored_week  # noqa: E402

h = orca.h
SUNDAY = datetime.date(2026, 12, 20)


# Two weekly totals before this Sunday's.
WEEK = stored_week(b"000100\r\n000200\r\n")

class Reader:
    """The user's keys and what Orca says to them, kept as a transcript."""

    def __init__(self, check, session):
        self.check = check
        self.session = session

    def say(self, keys, expect, what, timeout=15.0, settle=0.6):
        """Presses keys and waits for an utterance that expect (a regular expression or a
        callable) accepts; returns all that was said, or None (a failure) when it never came."""
        matcher = re.compile(expect) if isinstance(expect, str) else expect
        said = self.session.say_after(keys, matcher, timeout=timeout, settle=settle,
                                      label=" ".join(keys))
        heard = self.session.speech.transcript[-1][1]
        print("%-24s %s" % (" ".join(keys), " | ".join(repr(x) for x in heard)), flush=True)
        self.check.expect(said is not None, "%s: expected %s, heard %s" % (
            what, getattr(matcher, "pattern", "a match"), heard))
        return said or []

    def click(self, point, expect, what, timeout=15.0, settle=0.6):
        """As say, for a click at a point of the screen."""
        said = self.session.say_after_click(*point, re.compile(expect), timeout=timeout,
                                            settle=settle, label="click")
        heard = self.session.speech.transcript[-1][1]
        print("%-24s %s" % ("click", " | ".join(repr(x) for x in heard)), flush=True)
        self.check.expect(said is not None, "%s: expected %s, heard %s" % (what, expect, heard))
        return said or []

    def lines(self, expected, what):
        """Reads the next lines in flat review, one KP_Page_Up each, expecting each in turn."""
        for expect in expected:
            self.say(["KP_Page_Up"], expect, "%s: the line %s" % (what, expect))

    def page_named(self, heard, page, how):
        """Whether a page turn was heard with the page's name: said on its own as the focus
        enters the page, or as its tab when the tabs keep the focus."""
        named = re.compile(r"^%s(\.| page tab\.)?$" % re.escape(page))
        return self.check.expect(any(named.match(s) for s in heard),
                                 "%s names the page %s: %s" % (how, page, heard))


def find_cell(pyatspi, app, sheet_name, row, column):
    def tables(node, depth=0):
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is None or depth > 10:
                continue
            if child.getRole() == pyatspi.ROLE_TABLE:
                yield child
            else:
                yield from tables(child, depth + 1)
    for table in tables(app):
        if table.name == sheet_name:
            return table.queryTable().getAccessibleAt(row, column)
    return None


def find_named(pyatspi, node, role, name, depth=0):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None or depth > 10 or child.getRole() == pyatspi.ROLE_TABLE:
            continue
        if child.getRole() == role and child.name == name:
            return child
        found = find_named(pyatspi, child, role, name, depth + 1)
        if found is not None:
            return found
    return None


def tab_centre(pyatspi, app, label):
    """The middle of a page's tab on the screen."""
    tab = find_named(pyatspi, app, pyatspi.ROLE_PAGE_TAB, label)
    if tab is None:
        return None
    box = tab.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def press(node):
    actions = node.queryAction()
    names = [actions.getName(i).lower() for i in range(actions.nActions)]
    actions.doAction(names.index("press"))


def the_application(pyatspi, pid):
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.1)
    raise AssertionError("the program is not on the accessibility registry")


def main_page(read):
    read.say(["KP_Up"], r"^Main Healthy Food Indulgences Exercises Configure Help$",
             "Main page: the tabs")
    read.say(["KP_Page_Up"], r"^Vimtally$", "Main page: the title")
    score = read.say(["KP_Page_Up"], r"6 0 characters|000000", "Main page: the week score")
    read.check.expect(any("Week score" in s for s in score),
                      "the week score reads with its name: %s" % score)
    read.lines([r"^Calculate$", r"^Delete$", r"^https://", r"^Sunday\b"], "Main page")


def healthy_food_page(read):
    """The sheet line by line, the arm button, a cell clicked in flat review."""
    turned = read.say(["ctrl+Tab"], r"Healthy Food page tab", "Ctrl+Tab turns to Healthy Food")
    read.page_named(turned, "Healthy Food", "Ctrl+Tab from the tabs")
    read.say(["KP_Up"], r"^Main Healthy Food", "Healthy Food: the tabs")
    read.lines([r"^\s*MON TUE WED THU FRI SAT SUN$",
                r"^To Make a Selection Click on Maroon Button then Click into Cell",
                r"^Beans\s*$", r"^Salmon\s+Y\s*$"], "Healthy Food")
    # The bottom (Orca+KP_Page_Up), then one line up: the arm button above the status line.
    read.say(["KP_Insert+KP_Page_Up"], r"^Sunday\b.*Healthy Food",
             "Healthy Food: the status line at the bottom")
    read.say(["KP_Home"], r"Click Each Time to Select$", "Healthy Food: the arm button")
    read.say(["KP_Divide"], r"^slash", "the arm button clicked in flat review")
    # Flat review keeps the lines it read: leaving it (KP_Subtract) and coming back reads anew.
    read.say(["KP_Subtract"], r"Leaving flat review", "flat review left")
    read.say(["KP_Insert+KP_Page_Up"], r"^Sunday\b", "back at the bottom")
    armed = read.say(["KP_Home"], r"Click Each Time to Select", "the arm button's line again")
    read.check.expect(any(re.search(r"(?<!not )checked", s) for s in armed),
                      "the arm button says its sheet is armed: %s" % armed)
    # Beans, Tuesday: the second item right of the item's title, then clicked.
    read.say(["KP_Insert+KP_Home"], r"^Main Healthy Food", "Healthy Food: back to the top")
    read.lines([r"MON TUE", r"^To Make", r"^Beans"], "Healthy Food")
    read.say(["KP_Right"], r"^white space$", "Monday's cell, empty")
    read.say(["KP_Right"], r"^white space$", "Tuesday's cell, empty")
    read.say(["KP_Insert+KP_Begin"], r"Beans, TUE", "the cell read as an object has its item "
             "and day")
    read.say(["KP_Divide"], r"Beans, TUE, marked", "the click marks the cell, and says so",
             settle=1.5)
    read.say(["KP_Insert+KP_Home"], r"^Main Healthy Food", "Healthy Food: back to the top")
    read.lines([r"MON TUE", r"^To Make", r"^Beans\s+Y\s*$"], "Healthy Food, marked")
    # The keyboard's cursor went with the click: Right moves it to Wednesday, spoken with its day.
    read.say(["Right"], r"\bWED\b", "a cell reached by a key is spoken with its day")


def mark_by_action(read, pyatspi, app):
    """The reader's press on the Indulgences arm button, then on Cake's Monday cell."""
    # The keyboard is in the Healthy Food sheet now: it moves into the Indulgences sheet.
    turned = read.say(["ctrl+Tab"], r"table with", "Ctrl+Tab turns to Indulgences")
    read.page_named(turned, "Indulgences", "Ctrl+Tab from a page")
    arm = find_named(pyatspi, app, pyatspi.ROLE_PUSH_BUTTON, "Click Each Time to Select") or \
        find_named(pyatspi, app, pyatspi.ROLE_CHECK_BOX, "Click Each Time to Select")
    if not read.check.expect(arm is not None, "the Indulgences arm button is on the bus"):
        return
    press(arm)
    time.sleep(0.5)  # the button clicks after showing itself pressed a moment
    # The item list's first line heads the title row, so Cake is row 0's title; the first
    # row of cells is row 1 of the sheet, table row 0.
    cell = find_cell(pyatspi, app, "Indulgences", 0, 0)
    if read.check.expect(cell is not None, "Indulgences' first cell is on the bus"):
        press(cell)


def calculate(read):
    turned = read.say(["ctrl+shift+Tab", "ctrl+shift+Tab"], r"Calculate push button",
                      "Ctrl+Shift+Tab turns back to Main, onto Calculate")
    read.page_named(turned, "Main", "Ctrl+Shift+Tab")
    heard = read.say(["alt+c"], r"Delete push button", "Alt+C presses Calculate; the keyboard "
                     "moves on to Delete", settle=1.5)
    read.check.expect(any("Week score" in s and "000040" in s for s in heard),
                      "the new week score is announced: %s" % heard)
    read.say(["KP_Insert+KP_Home"], r"^Main Healthy Food", "Main page: back to the top")
    read.lines([r"^Vimtally$", r"4 0 characters\s*40|000040"], "Main page after Calculate")


def configure_and_help(read):
    # From Delete on the Main page, each page in turn takes the keyboard and is named.
    for page, focus in (("Healthy Food", r"table with"), ("Indulgences", r"table with"),
                        ("Exercises", r"table with"), ("Configure", r"^text\.$")):
        turned = read.say(["ctrl+Tab"], focus, "Ctrl+Tab turns to %s" % page, settle=0.3)
        read.page_named(turned, page, "Ctrl+Tab through the pages")
    read.say(["KP_Insert+KP_Home"], r"^Main Healthy Food", "Configure: the top")
    # As on the screen: the lists' items at the height of the weekly totals' entries beside them
    # (each line of an item list is shorter than an entry), then the running total and the chart.
    read.lines([r"^Cake Running 000100$", r"^Beans$", r"^000200$", r"^Salmon$", r"^000040$",
                r"^Running$", r"^\s*Total$", r"^Running total 001274$",
                r"^Last 3 weeks, newest 000040, avg 000113, highest 000200$", r"^Sunday\b"],
               "Configure")
    helped = read.say(["ctrl+Tab"], r"^Scroll speed 10 spin button", "Ctrl+Tab turns to Help, "
                      "onto the speed, named", settle=1.0)
    read.page_named(helped, "Help", "Ctrl+Tab onto the speed")
    read.say(["KP_Insert+KP_Home"], r"^Main Healthy Food", "Help: the top")
    # The whole text, its last line too, though only its first lines are scrolled into view.
    helped = read.say(["KP_Page_Up"], r"^Vimtally\n", "Help: the help text")
    read.check.expect(any("\nWe hope that Vimtally works well for you." in s for s in helped),
                      "Help: the whole help text, down to its last line")
    read.lines([r"^Fine Adjustment Coarse Adjustment$", r"^Scroll speed 10$",
                r"^Fine Adjustment Coarse Adjustment$"], "Help: the speed between its arrows")


def week_end(read, pyatspi, app):
    """The next close of the week: Calculate again (the same week, counted once), Delete, the
    marks gone from the sheet."""
    entered = read.say(["Tab"], r"Calculate push button", "Tab enters the Main page")
    read.page_named(entered, "Main", "Tab from the tabs")
    heard = read.say(["alt+c"], r"Delete push button", "Alt+C presses Calculate; the keyboard "
                     "moves on to Delete", settle=1.5)
    # The same week calculated again is counted once: its entry is replaced, the total stays.
    read.check.expect(any("Week score 000040" in s and "running total 001274" in s
                          for s in heard), "Calculate is heard: %s" % heard)
    heard = read.say(["space"], r"Marks deleted; week score 000000",
                     "Space presses Delete, which says so", settle=1.5)
    centre = tab_centre(pyatspi, app, "Healthy Food")
    if not read.check.expect(centre is not None, "the Healthy Food tab is on the bus"):
        return
    turned = read.click(centre, r"Healthy Food", "a click on the Healthy Food tab")
    read.page_named(turned, "Healthy Food", "A click on its tab")
    read.say(["KP_Insert+KP_Home"], r"^Main Healthy Food", "Healthy Food: the top")
    read.lines([r"MON TUE", r"^To Make", r"^Beans\s*$", r"^Salmon\s*$"],
               "Healthy Food after Delete, no marks")


def cells(sheet):
    return [line.split(b",") for line in sheet.split(b"\r\n")[2:]]


def marks(rows):
    """The (column, row) of each cell that holds the mark, quoted or not."""
    return [(c, r) for r, row in enumerate(rows) for c, cell in enumerate(row)
            if c > 0 and cell.strip(b'"') == b"Y"]


def inside_session(check, prog):
    try:
        import pyatspi
    except ImportError:
        check.lacks("pyatspi (package python3-pyatspi)")
        return
    faked = h.on_date(check, SUNDAY)
    if faked is None:
        return
    folder = h.fresh_folder()
    try:
        h.write_files(folder, WEEK)
        with orca.OrcaSession(check) as session:
            if session is None:
                return
            read = Reader(check, session)
            with heard_run(check, session, prog, folder, faked["env_extra"], "start") as started:
                main_page(read)
                healthy_food_page(read)
                mark_by_action(read, pyatspi, the_application(pyatspi, started.pid))
                calculate(read)
                configure_and_help(read)
            files = h.snapshot(folder)
            healthy = cells(files.get("Hfood.txt", b""))
            indulgences = cells(files.get("indsave.txt", b""))
            check.expect(len(healthy) > 2 and healthy[1][:3] == [b"Beans", b'" "', b"Y"],
                         "Beans, Tuesday is marked in the file: %s" % healthy[1:3])
            check.expect(len(indulgences) > 1 and indulgences[1][1] == b"Y",
                         "Indulgences' first cell is marked in the file: %s" % indulgences[1:2])
            check.expect(files.get("tot.cfg", b"").startswith(b"1274"),
                         "the running total grew by the week's 40: %r" % files.get("tot.cfg"))

            with heard_run(check, session, prog, folder, faked["env_extra"],
                           "its second start") as started:
                week_end(read, pyatspi, the_application(pyatspi, started.pid))
        files = h.snapshot(folder)
        for name in ("Hfood.txt", "indsave.txt"):
            rows = cells(files.get(name, b""))
            check.expect(len(rows) > 100 and marks(rows) == [],
                         "Delete leaves no mark in %s (%d rows): %s"
                         % (name, len(rows), marks(rows)))
        check.expect(files.get("tot.cfg", b"").startswith(b"1274"),
                     "the second Calculate counted the week once: %r" % files.get("tot.cfg"))
        check.expect(files.get("cfig.vtz") == b"000100\r\n000200\r\n000040\r\n",
                     "the week's entry was replaced, not added again: %r" % files.get("cfig.vtz"))
    finally:
        h.remove_folder(folder)


@contextlib.contextmanager
def heard_run(check, session, prog, folder, env_extra, when):
    """A run of the program in folder whose window Orca has heard take the focus; the block
    drives it, and its end closes the program (SIGTERM), which must close in order."""
    started = session.start(prog, folder, env_extra=env_extra)
    try:
        if started.ended() or session.window is None:
            check.stop("the program ended at %s: %s" % (when, started.wait()))
        session.speech.mark()
        session.focus()
        check.expect(session.speech.wait_for(re.compile(r"Main page tab list"), timeout=20),
                     "Orca speaks the window's focus at %s: %s"
                     % (when, session.speech.since_mark()))
        yield started
        os.kill(started.pid, signal.SIGTERM)
    except BaseException:
        started.kill()
        raise
    closes_in_order(check, started)


def closes_in_order(check, started):
    outcome = started.wait()
    check.expect(outcome.status == 0 and outcome.messages == [],
                 "the program closes in order: status %d, messages %s"
                 % (outcome.status, outcome.messages))


def body(check, prog):
    if os.environ.get(orca.INSIDE):
        inside_session(check, prog)
        return
    code = orca.in_own_session(check, __file__, [prog])
    if code is not None:
        sys.exit(code)


if __name__ == "__main__":
    h.main(body)
