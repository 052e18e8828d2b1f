"""The program read through the accessibility bus (AT-SPI), as a screen reader reads it.

On a Sunday (libfaketime), in a D-Bus session and on an Xvfb screen of its own, the real program
runs over a stored week with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, and a client of the bus finds it
on the registry and reads: the week score and the Calculate and Delete buttons on the Main page;
a marked cell of the Healthy Food sheet with its day and item headers; the running total on the
Configure page; the speed adjustor on the Help page, its value and its arrows. Then it works the
program through the bus: it sets the speed, presses Calculate and Delete, and hears the score,
the running total, the buttons and the cleared cell announce their changes, and it asks the
sheet and the Main page's title what lies out of range or at the end. The pages are chosen
with their tabs' press actions, so each is built as a click would build it.

The script starts itself again inside dbus-run-session, under a Python that has pyatspi (the
Debian package's, which may not be the one running the tests).

    atspi_test.py <path to vimtally>
"""

import datetime
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "faults"))
import harness as h  # noqa: E402
import screen  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stored_week import stored_week  # noqa: E402

INSIDE = "VIMTALLY_ATSPI_SESSION"
SUNDAY = datetime.date(2026, 12, 20)
BUS_SERVICE = "/usr/share/dbus-1/services/org.a11y.Bus.service"


# One mark, on Wednesday's Salmon: the week scores 30.
WEEK = stored_week(b"000100\r\n")


def marked(sheet):
    """Whether any cell of a sheet file holds the mark "Y", quoted or not."""
    return any(cell.strip(b'"') == b"Y" for line in sheet.split(b"\r\n")[2:]
               for cell in line.split(b","))


def python_with_pyatspi():
    for python in (sys.executable, "/usr/bin/python3"):
        if python and os.path.exists(python) and subprocess.run(
                [python, "-c", "import pyatspi"], capture_output=True).returncode == 0:
            return python
    return None


def start_session(check, prog):
    """Runs this script again inside a D-Bus session of its own; returns its exit code."""
    if not check.has_tool("dbus-run-session"):
        return None
    if not os.path.exists(BUS_SERVICE):
        check.lacks("the accessibility bus (package at-spi2-core)")
        return None
    python = python_with_pyatspi()
    if python is None:
        check.lacks("pyatspi (package python3-pyatspi)")
        return None
    inner = subprocess.run(["dbus-run-session", "--", python, os.path.abspath(__file__), prog],
                           env=dict(os.environ, **{INSIDE: "1"}))
    return inner.returncode


# ---------------------------------------------------------------------------------------------
# Reading the tree


def wait_for(what, find, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.05)
    raise AssertionError("timed out after %gs waiting for %s" % (timeout, what))


def descendants(pyatspi, node):
    """Every node below, a table's cells left out: a table is read through its table
    interface, as a screen reader does, not child by child."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        if child.getRole() != pyatspi.ROLE_TABLE:
            yield from descendants(pyatspi, child)


def find_all(pyatspi, root, role, name=None):
    return [n for n in descendants(pyatspi, root)
            if n.getRole() == role and (name is None or n.name == name)]


def find_one(pyatspi, root, role, name=None):
    found = find_all(pyatspi, root, role, name)
    return found[0] if len(found) == 1 else None


def enabled(pyatspi, node):
    states = node.getState()
    return states.contains(pyatspi.STATE_ENABLED) and states.contains(pyatspi.STATE_SENSITIVE)


def press(node, action="Press"):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        raise AssertionError("%s %r has no %s action (%s)" % (node.getRoleName(), node.name,
                                                             action, names))
    actions.doAction(names.index(action))


def show_page(pyatspi, app, label):
    press(wait_for("the %s tab" % label,
                   lambda: find_one(pyatspi, app, pyatspi.ROLE_PAGE_TAB, label)))


def the_application(pyatspi, pid):
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Vimtally" and app.get_process_id() == pid:
                return app
        return None
    return wait_for("the program on the accessibility registry", find)


class Announcements:
    """What the program tells a listening reader, as (event type, source role, source name,
    detail) once the bus has delivered it."""

    TYPES = ["object:property-change:accessible-name", "object:property-change:accessible-value",
             "object:state-changed:enabled"]

    def __init__(self, pyatspi):
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.heard = []
        pyatspi.Registry.registerEventListener(self.hear, *self.TYPES)

    def hear(self, event):
        try:
            self.heard.append((event.type, event.source.getRole(), event.source.name,
                               event.detail1))
        except Exception as error:  # noqa: BLE001 - a source gone meanwhile is not ours to judge
            self.heard.append((event.type, None, repr(error), event.detail1))

    def pump(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while self.context.iteration(False):
                pass
            time.sleep(0.01)

    def wait(self, what, match, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.pump(0.05)
            if any(match(*entry) for entry in self.heard):
                return True
        return False

    def close(self):
        self.pyatspi.Registry.deregisterEventListener(self.hear, *self.TYPES)


# ---------------------------------------------------------------------------------------------


def read_main_page(check, pyatspi, app):
    score = find_all(pyatspi, app, pyatspi.ROLE_LABEL, "Week score 000000")
    check.expect(len(score) == 1, "the week score reads 000000 (labels named so: %d)"
                 % len(score))
    calculate = find_one(pyatspi, app, pyatspi.ROLE_PUSH_BUTTON, "Calculate")
    delete = find_one(pyatspi, app, pyatspi.ROLE_PUSH_BUTTON, "Delete")
    if not check.expect(calculate is not None and delete is not None,
                        "push buttons named Calculate and Delete"):
        return None, None
    check.expect(enabled(pyatspi, calculate), "Calculate is enabled on a Sunday")
    check.expect(not enabled(pyatspi, delete), "Delete is disabled at start")
    links = find_all(pyatspi, app, pyatspi.ROLE_LINK)
    check.expect(len(links) == 1 and links[0].name.startswith("https://"),
                 "one link, named by its web address: %s" % [n.name for n in links])
    check.expect(find_one(pyatspi, app, pyatspi.ROLE_LABEL, "Sunday") is not None,
                 "the status bar names the day, Sunday")
    return calculate, delete


def read_sheet(check, pyatspi, app):
    show_page(pyatspi, app, "Healthy Food")
    sheet = wait_for("the Healthy Food sheet",
                     lambda: find_one(pyatspi, app, pyatspi.ROLE_TABLE, "Healthy Food"))
    table = sheet.queryTable()
    check.expect((table.nRows, table.nColumns) == (100, 7),
                 "the sheet has 100 rows of items and 7 days: %d x %d"
                 % (table.nRows, table.nColumns))
    # Wednesday's Salmon: sheet column 3, row 2, below and right of the titles.
    cell = table.getAccessibleAt(1, 2)
    check.expect(cell.getRole() == pyatspi.ROLE_TABLE_CELL and cell.name == "Y",
                 "the marked cell reads Y: %s %r" % (cell.getRoleName(), cell.name))
    # A cell left empty in the file reads back as one blank, which is what it holds.
    above = table.getAccessibleAt(0, 2)
    check.expect(above.name == " ", "the cell above it is blank: %r" % above.name)
    day = table.getColumnHeader(2)
    item = table.getRowHeader(1)
    check.expect(day is not None and day.name == "WED" and
                 day.getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER,
                 "its column header is WED: %r" % (day and day.name))
    check.expect(item is not None and item.name == "Salmon" and
                 item.getRole() == pyatspi.ROLE_TABLE_ROW_HEADER,
                 "its row header is Salmon: %r" % (item and item.name))
    return table


def read_running_total(check, pyatspi, app):
    show_page(pyatspi, app, "Configure")
    check.expect(wait_for("the running total",
                          lambda: find_one(pyatspi, app, pyatspi.ROLE_LABEL,
                                           "Running total 001234")),
                 "the running total reads 001234")


def read_speed(check, pyatspi, app):
    show_page(pyatspi, app, "Help")
    adjustor = wait_for("the speed adjustor",
                        lambda: find_one(pyatspi, app, pyatspi.ROLE_SPIN_BUTTON))
    check.expect(adjustor.name == "Scroll speed",
                 "the speed adjustor's name: %r" % adjustor.name)
    value = adjustor.queryValue()
    check.expect((value.currentValue, value.minimumValue, value.maximumValue,
                  value.minimumIncrement) == (10, 10, 100, 5),
                 "the speed is 10, from 10 to 100 in steps of 5: %s" % [
                     value.currentValue, value.minimumValue, value.maximumValue,
                     value.minimumIncrement])
    arrows = sorted((n.name, n.description, enabled(pyatspi, n))
                    for n in find_all(pyatspi, adjustor, pyatspi.ROLE_PUSH_BUTTON))
    check.expect(arrows == [("Coarse Adjustment", "Down", False),
                            ("Coarse Adjustment", "Up", True),
                            ("Fine Adjustment", "Down", False),
                            ("Fine Adjustment", "Up", True)],
                 "the adjustor's arrows, named by their hints: %s" % arrows)
    helps = [n for n in find_all(pyatspi, app, pyatspi.ROLE_LABEL)
             if n.name.startswith("Vimtally\n")]
    check.expect(len(helps) == 1 and "&" not in helps[0].name and
                 len(helps[0].name.split("\n")) == 92,
                 "the help text reads as its 92 lines without their codes")
    return adjustor


def work_through_the_bus(check, pyatspi, app, calculate, delete, adjustor, table):
    """Changes made through the bus, and what the program announces of them."""
    heard = Announcements(pyatspi)
    heard.pump(0.5)  # the program learns that a reader listens
    value = adjustor.queryValue()
    value.currentValue = 25
    check.expect(heard.wait("the new speed", lambda kind, role, name, detail:
                            kind.endswith("accessible-value") and
                            role == pyatspi.ROLE_SPIN_BUTTON),
                 "a new speed is announced")
    check.expect(value.currentValue == 25, "the speed set through the bus is 25")

    press(calculate)
    check.expect(heard.wait("the week score", lambda kind, role, name, detail:
                            kind.endswith("accessible-name") and name == "Week score 000030"),
                 "the week score announces 000030 after Calculate; heard last: %s"
                 % heard.heard[-6:])
    check.expect(heard.wait("the running total", lambda kind, role, name, detail:
                            kind.endswith("accessible-name") and name == "Running total 001264"),
                 "the running total announces 001264")
    check.expect(heard.wait("Calculate disabled", lambda kind, role, name, detail:
                            kind.endswith("enabled") and name == "Calculate" and detail == 0),
                 "Calculate announces it is disabled")
    check.expect(heard.wait("Delete enabled", lambda kind, role, name, detail:
                            kind.endswith("enabled") and name == "Delete" and detail == 1),
                 "Delete announces it is enabled")

    press(delete)
    # A cell that shows nothing reads as one blank.
    check.expect(heard.wait("the cleared cell", lambda kind, role, name, detail:
                            kind.endswith("accessible-name") and
                            role == pyatspi.ROLE_TABLE_CELL and name == " "),
                 "the marked cell announces it is cleared")
    check.expect(table.getAccessibleAt(1, 2).name == " ", "the marked cell reads blank")
    heard.close()


INT_MIN, INT_MAX = -2 ** 31, 2 ** 31 - 1


def running(pid):
    """Whether the process still runs, without reaping it: a crashed one is a zombie."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def ask_table_out_of_range(table):
    """Every query of a table, at rows, columns and indexes out of range; an error reply is an
    answer too."""
    rows, columns = table.nRows, table.nColumns
    places = [(-1, -1), (INT_MIN, 0), (0, INT_MAX), (rows, 0), (0, columns), (rows + 1, columns + 1)]
    for row, column in places:
        for name in ("isSelected", "getRowExtentAt", "getColumnExtentAt", "getAccessibleAt",
                     "getIndexAt"):
            try:
                getattr(table, name)(row, column)
            except Exception:
                pass
    for index in (-1, INT_MIN, INT_MAX, rows * columns, rows * columns + 1):
        for name in ("getRowColumnExtentsAtIndex", "getRowAtIndex", "getColumnAtIndex",
                     "getRowDescription", "getColumnDescription", "getRowHeader",
                     "getColumnHeader", "isRowSelected", "isColumnSelected"):
            try:
                getattr(table, name)(index)
            except Exception:
                pass


def ask_out_of_range(check, pyatspi, app, table, pid):
    """A reader's queries out of range: the program answers them as it can, and goes on answering.
    The bridge reads the cell at a row and column without a check (IsSelected, GetRowExtentAt,
    GetColumnExtentAt, GetRowColumnExtentsAtIndex), and the toolkit's own word and sentence at
    the end of a text never returned."""
    rows, columns = table.nRows, table.nColumns
    ask_table_out_of_range(table)
    check.expect(running(pid), "the program lives after a sheet's queries out of range")
    show_page(pyatspi, app, "Configure")
    totals = wait_for("the weekly totals list",
                      lambda: find_one(pyatspi, app, pyatspi.ROLE_LIST))
    ask_table_out_of_range(totals.queryTable())
    check.expect(running(pid), "the program lives after a list's queries out of range")
    # An item list after typing, through the bus: its last word and sentence.
    lists = find_all(pyatspi, app, pyatspi.ROLE_TEXT)
    if check.expect(len(lists) == 3, "three item lists: %d" % len(lists)):
        typed = lists[0].queryText()
        lists[0].queryEditableText().insertText(typed.characterCount, "Eat peas. Fresh fish", 20)
        end = typed.characterCount
        read = [tuple(typed.getTextAtOffset(offset, boundary)) for offset in (-1, end)
                for boundary in (pyatspi.TEXT_BOUNDARY_WORD_START,
                                 pyatspi.TEXT_BOUNDARY_SENTENCE_START)]
        check.expect(read == [("fish", end - 4, end), ("Fresh fish", end - 10, end)] * 2,
                     "the typed list's last word and sentence: %s" % read)

    show_page(pyatspi, app, "Main")
    title = wait_for("the Main page's title",
                     lambda: find_one(pyatspi, app, pyatspi.ROLE_LABEL, "Vimtally"))
    text = title.queryText()
    read = [text.getTextAtOffset(offset, boundary)
            for offset in (-1, text.characterCount)
            for boundary in (pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_SENTENCE_START)]
    check.expect(all(tuple(r) == ("Vimtally", 0, 8) for r in read),
                 "the title's last word and sentence read Vimtally: %s" % read)
    check.expect((table.nRows, table.nColumns) == (rows, columns),
                 "the sheet still answers after queries out of range")


def inside_session(check, prog):
    try:
        import pyatspi
    except ImportError:
        check.lacks("pyatspi (package python3-pyatspi)")
        return
    faked = h.on_date(check, SUNDAY)
    if faked is None:
        return
    pyatspi.Registry.getDesktop(0)  # starts the accessibility bus, which the program looks for
    with screen.xvfb(check) as (server, display):
        if server is None:
            return
        folder = h.fresh_folder()
        try:
            h.write_files(folder, WEEK)
            how = screen.on_screen(display, env_extra=dict(
                faked["env_extra"], QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
            started = h.Started(prog, folder, **how)
            try:
                if not started.wait_ready(idle_first=True):
                    check.stop("the program ended at start: %s" % started.wait())
                app = the_application(pyatspi, started.pid)
                calculate, delete = read_main_page(check, pyatspi, app)
                table = read_sheet(check, pyatspi, app)
                read_running_total(check, pyatspi, app)
                adjustor = read_speed(check, pyatspi, app)
                if calculate is not None:
                    work_through_the_bus(check, pyatspi, app, calculate, delete, adjustor, table)
                ask_out_of_range(check, pyatspi, app, table, started.pid)
                os.kill(started.pid, signal.SIGTERM)
            except BaseException:
                started.kill()
                raise
            outcome = started.wait()
            check.expect(outcome.status == 0 and outcome.messages == [],
                         "the program closes in order: status %d, messages %s"
                         % (outcome.status, outcome.messages))
            written = h.snapshot(folder).get("Hfood.txt", b"")
            check.expect(written and not marked(written),
                         "the cleared sheet is written without its mark")
        finally:
            h.remove_folder(folder)


def body(check, prog):
    if os.environ.get(INSIDE):
        inside_session(check, prog)
        return
    code = start_session(check, prog)
    if code is not None:
        # The session's script reported its own checks; its result is ours.
        sys.exit(code)


if __name__ == "__main__":
    h.main(body)
