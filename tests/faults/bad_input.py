"""Damaged and unusual data files through the real program: the message a user sees, no crash,
no hang, bounded memory, and no stored file overwritten with content it was not loaded from."""

import os
import stat
import sys

import harness as h

MB = 1024 * 1024
# The program reads at most 32 MiB and 1,048,576 lines a file: BIG is accepted, OVER is not.
BIG = 30 * MB
OVER = 32 * MB + 1
MAX_LINES = 1024 * 1024
BOM = b"\xef\xbb\xbf"


def base_week():
    """Small files that one start-and-exit writes back unchanged."""
    return {
        "indsave.txt": h.sheet_file(b"Cake", quotes=2, newline=b"\r\n"),
        "Hfood.txt": h.sheet_file(b"Salmon", quotes=2, newline=b"\r\n"),
        "EXEsave.txt": h.sheet_file(b"Run", quotes=2, newline=b"\r\n"),
        # Enough items to title every row, so a sheet written without its titles set again
        # (start-up stopped before that step) still comes back unchanged.
        "mem1.txt": h.item_list(b"Salmon", 110),
        "mem2.txt": h.item_list(b"Cake", 110),
        "mem3.txt": h.item_list(b"Run", 110),
        "tot.cfg": b"1234\r\nnote\r\n",
        "cfig.vtz": b"000450\r\n000300\r\n",
    }


def sheet_lines(rows, cols, row_lines, newline=b"\r\n"):
    return newline.join([rows, cols] + row_lines) + newline


def plain_sheet(rows=101, big_cell=None):
    lines = [b"Item%d,a,Y" % r for r in range(rows)]
    if big_cell is not None:
        lines[5] = b"Item5," + big_cell + b",Y"
    return sheet_lines(str(rows).encode(), b"8", lines)


def not_integer(text):
    shown = text if len(text) <= 4095 else text[:4095] + b"..."
    return b"'" + shown + b"' is not a valid integer value."


def lines_of(content):
    return content.replace(b"\r\n", b"\n").split(b"\n")


# Each row: name, files changed (None removes one), the messages expected, and for files that
# load, what each must hold after the exit (bytes, or a check taking the bytes).
# When a row has a message, start-up stopped at the first file of READ_ORDER it changed: that
# file and every file read after it must be left byte for byte as they were.
ROWS = [
    ("first start", {n: None for n in h.WRITE_ORDER}, [b"Cannot open file indsave.txt."], {}),
] + [
    ("missing %s" % name, {stored: None}, [b"Cannot open file %s." % name.encode()], {})
    for name, stored in [("indsave.txt", "indsave.txt"), ("hfood.txt", "Hfood.txt"),
                         ("EXEsave.txt", "EXEsave.txt"), ("mem3.txt", "mem3.txt"),
                         ("tot.cfg", "tot.cfg"), ("mem1.txt", "mem1.txt"),
                         ("mem2.txt", "mem2.txt"), ("cfig.vtz", "cfig.vtz")]
] + [
    ("empty sheet %s" % name, {name: b""}, [b"List index out of bounds (0)"], {})
    for name in ["indsave.txt", "Hfood.txt", "EXEsave.txt"]
] + [
    ("empty item list", {"mem1.txt": b""}, [], {"mem1.txt": b""}),
    ("empty running total", {"tot.cfg": b""}, [not_integer(b"")], {}),
    ("empty weekly totals", {"cfig.vtz": b""}, [], {"cfig.vtz": b""}),
    ("sheet of one count line", {"EXEsave.txt": b"101\r\n"}, [b"List index out of bounds (1)"],
     {}),
    ("sheet cut short", {"Hfood.txt": plain_sheet()[:200]},
     [b"List index out of bounds (%d)" % len(lines_of(plain_sheet()[:200]))], {}),
    ("row count not an integer", {"indsave.txt": plain_sheet().replace(b"101", b"1O1", 1)},
     [not_integer(b"1O1")], {}),
    ("column count with a trailing space",
     {"Hfood.txt": sheet_lines(b"101", b"8 ", [b"a"] * 101)}, [not_integer(b"8 ")], {}),
    ("row count 2147483647", {"indsave.txt": sheet_lines(b"2147483647", b"8", [b"a"])},
     [b"Sheet file indsave.txt has too many rows (2147483647; at most 10000)"], {}),
    ("column count 2147483647", {"EXEsave.txt": sheet_lines(b"101", b"2147483647", [b"a"])},
     [b"Sheet file EXEsave.txt has too many columns (2147483647; at most 100)"], {}),
    ("row count 2147483648", {"indsave.txt": sheet_lines(b"2147483648", b"8", [b"a"])},
     [not_integer(b"2147483648")], {}),
    # A count below 1 counts as 1; the window then shows (and writes) 101 rows.
    ("row count -5", {"indsave.txt": sheet_lines(b"-5", b"8", [b"Item0,a,Y"])}, [],
     {"indsave.txt": lambda got: got.startswith(b"101\r\n8\r\n") and
      len(lines_of(got)) == 104}),
    ("column count -5", {"Hfood.txt": sheet_lines(b"101", b"-5", [b"x,y"] * 101)}, [],
     {"Hfood.txt": lambda got: got.startswith(b"101\r\n1\r\n") and b"," not in got}),
    ("running total 2147483647", {"tot.cfg": b"2147483647\r\nnote\r\n"}, [],
     {"tot.cfg": b"2147483647\r\nnote\r\n"}),
    ("running total -5", {"tot.cfg": b"-5"}, [], {"tot.cfg": b"-5"}),
    ("running total in hexadecimal", {"tot.cfg": b"0x80000000\n"}, [],
     {"tot.cfg": b"-2147483648\r\n"}),
    ("running total 2147483648", {"tot.cfg": b"2147483648\r\n"}, [not_integer(b"2147483648")],
     {}),
] + [
    ("running total %r" % text, {"tot.cfg": text + b"\r\n"}, [not_integer(text)], {})
    for text in [b"12.5", b"1,000", b"\t5", b"5 ", b"abc", b"+-5", b"0x"]
] + [
    ("BOM before a row count", {"indsave.txt": BOM + plain_sheet()}, [not_integer(BOM + b"101")],
     {}),
    ("BOM before the running total", {"tot.cfg": BOM + b"12\r\n"}, [not_integer(BOM + b"12")],
     {}),
    ("BOM in an item list", {"mem1.txt": BOM + b"banana\r\napple\r\n"}, [],
     {"mem1.txt": lambda got: sorted(lines_of(got)) == sorted([BOM + b"banana", b"apple", b""])}),
    ("BOM in the weekly totals", {"cfig.vtz": BOM + b"000450\r\n"}, [],
     {"cfig.vtz": BOM + b"000450\r\n"}),
    ("NUL in an item list", {"mem1.txt": b"apple\r\nban\0ana\r\ncherry\r\n"}, [],
     {"mem1.txt": b"apple\r\nban\r\n"}),
    ("NUL in a row line", {"Hfood.txt": plain_sheet().replace(b"Item50,", b"Item\0")},
     [b"List index out of bounds (53)"], {}),
    ("NUL after the running total", {"tot.cfg": b"77\0\r\n99\r\n"}, [], {"tot.cfg": b"77"}),
    ("NUL in the weekly totals", {"cfig.vtz": b"000100\r\n\0\r\n000200\r\n"}, [],
     {"cfig.vtz": b"000100\r\n"}),
    ("LF CR in an item list", {"mem2.txt": b"b\n\ra\n"}, [], {"mem2.txt": b"\r\na\r\nb\r\n"}),
    ("LF CR in the running total", {"tot.cfg": b"5\n\rx\n"}, [], {"tot.cfg": b"5\r\n\r\nx\r\n"}),
    ("LF CR in a sheet", {"EXEsave.txt": plain_sheet().replace(b"\r\n", b"\n\r")},
     [not_integer(b"")], {}),
    ("30 MB cell in a sheet", {"Hfood.txt": plain_sheet(big_cell=b"b" * BIG)}, [],
     {"Hfood.txt": lambda got: len(got) > BIG and b"b" * BIG in got}),
    ("30 MB row count", {"indsave.txt": sheet_lines(b"1" * BIG, b"8", [])},
     [not_integer(b"1" * BIG)], {}),
    ("30 MB item", {"mem1.txt": b"apple\r\n" + b"c" * BIG + b"\r\n"}, [],
     {"mem1.txt": b"apple\r\n" + b"c" * BIG + b"\r\n"}),
    ("30 MB running total", {"tot.cfg": b"9" * BIG + b"\r\n"}, [not_integer(b"9" * BIG)], {}),
    ("30 MB note after the running total", {"tot.cfg": b"12\r\n" + b"n" * BIG}, [],
     {"tot.cfg": b"12\r\n" + b"n" * BIG}),
    ("30 MB weekly total", {"cfig.vtz": b"w" * BIG + b"\r\n"}, [],
     {"cfig.vtz": b"w" * BIG + b"\r\n"}),
] + [
    # Past the bounds: the read fails at once, naming the file and the bound, and start-up stops
    # there, so the file is left as it was.
    ("sheet over 32 MiB", {"Hfood.txt": plain_sheet(big_cell=b"b" * OVER)},
     [b"File hfood.txt is too large (over 32 MiB)"], {}),
    ("item list over 32 MiB", {"mem1.txt": b"c" * OVER + b"\r\n"},
     [b"File mem1.txt is too large (over 32 MiB)"], {}),
    ("running total file over 32 MiB", {"tot.cfg": b"12\r\n" + b"n" * OVER},
     [b"File tot.cfg is too large (over 32 MiB)"], {}),
    ("weekly totals over 32 MiB", {"cfig.vtz": b"w" * OVER},
     [b"File cfig.vtz is too large (over 32 MiB)"], {}),
    ("item list of 1048577 lines", {"mem3.txt": b"\n" * (MAX_LINES + 1)},
     [b"File mem3.txt has too many lines (over 1048576)"], {}),
    ("sheet of 1048577 lines", {"EXEsave.txt": plain_sheet() + b"\r\n" * MAX_LINES},
     [b"File EXEsave.txt has too many lines (over 1048576)"], {}),
    ("item list of 100000 lines",
     {"mem3.txt": b"\n".join(b"run %06d" % ((i * 7919) % 100000) for i in range(100000))}, [],
     {"mem3.txt": b"".join(b"run %06d\r\n" % i for i in range(100000))}),
]

TIMEOUT = 120.0
# A changed item list gives its sheet new row titles.
TITLES = {"mem1.txt": "Hfood.txt", "mem2.txt": "indsave.txt", "mem3.txt": "EXEsave.txt"}


def same_week_file(written, stored):
    """Whether a file came back as it was. The corner of a sheet, above the items and left of the
    days, is blank whatever the list: start-up leaves it empty, which a file keeps as an empty
    first field and reads back as a single space, so a sheet read but not titled again (start-up
    stopped after it) writes it back as the space, quoted."""
    if written is None or written == stored:
        return written is not None
    lines = written.split(b"\r\n")
    if len(lines) > 2 and lines[2].startswith(b'" ",'):
        lines[2] = lines[2][3:]
    return b"\r\n".join(lines) == stored


def rss_bound_kb(changes, base_rss_kb):
    """The program may hold a few copies of what it reads (bytes, lines, cells, the text to
    write); more than that, or growth with a count instead of the data, is a fault."""
    data = sum(len(c) for c in changes.values() if c)
    return base_rss_kb + 8 * data // 1024 + 64 * 1024


def failing_file(changes, messages):
    """Start-up stops at the first file read that the row changed, when it says anything."""
    if not messages:
        return None
    return next(n for n in h.READ_ORDER if h.canonical(n) in changes)


def main(check, prog):
    only = sys.argv[2] if len(sys.argv) > 2 else None
    # The peak resident size comes from /usr/bin/time (see harness.run).
    measure = check.has_tool("/usr/bin/time")

    folder = h.fresh_folder()
    h.write_files(folder, base_week())
    h.run(prog, folder)
    base = h.snapshot(folder)
    settle = h.run(prog, folder, measure_rss=measure)
    check.expect(settle.messages == [] and h.snapshot(folder) == base,
                 "the base week is not written back unchanged")
    base_rss = settle.peak_rss_kb
    h.remove_folder(folder)

    slowest = (0.0, "")
    for name, changes, messages, after in ROWS:
        if only and only not in name:
            continue
        folder = h.fresh_folder()
        files = dict(base)
        for file, content in changes.items():
            if content is None:
                files.pop(file, None)
            else:
                files[file] = content
        h.write_files(folder, files)
        try:
            outcome = h.run(prog, folder, timeout=TIMEOUT, measure_rss=measure)
        except h.Hang as hang:
            check.fail("%s: %s" % (name, hang))
            h.remove_folder(folder)
            continue
        slowest = max(slowest, (outcome.seconds, name))
        check.expect(outcome.status == 0, "%s: exit status %d, stderr %s" % (
            name, outcome.status, outcome.stderr[-500:]))
        shown = [m if len(m) < 200 else m[:60] + b"...(%d bytes)" % len(m)
                 for m in outcome.messages]
        check.expect(outcome.messages == messages, "%s: messages %s" % (name, shown))
        bound = rss_bound_kb(changes, base_rss)
        if measure:
            check.expect(outcome.peak_rss_kb <= bound, "%s: peak RSS %d MB, bound %d MB" % (
                name, outcome.peak_rss_kb // 1024, bound // 1024))

        written = h.snapshot(folder)
        check.expect(not h.temp_files(folder), "%s: temporary files left" % name)
        failed = failing_file(changes, messages)
        unread = h.READ_ORDER[h.READ_ORDER.index(failed):] if failed else []
        for file in h.READ_ORDER:
            stored = h.canonical(file)
            if stored not in files:
                check.expect(stored in written, "%s: %s was not created" % (name, stored))
            elif file in unread:
                check.expect(written.get(stored) == files[stored],
                             "%s: %s was overwritten though it was not loaded" % (name, stored))
            elif stored in after:
                want = after[stored]
                got = written.get(stored, b"")
                ok = want(got) if callable(want) else got == want
                check.expect(ok, "%s: %s holds %r" % (name, stored, got[:80]))
            elif stored not in changes and not any(TITLES.get(c) == stored for c in changes):
                check.expect(same_week_file(written.get(stored), files[stored]),
                             "%s: %s changed" % (name, stored))
        h.remove_folder(folder)
    print("bad input: %d rows; base peak RSS %d MB; slowest %.1f s (%s)" % (
        len(ROWS), base_rss // 1024, slowest[0], slowest[1]))
    if not only:
        not_regular_files(check, prog, base)


def not_regular_files(check, prog, base):
    """A FIFO blocked start-up for ever and a link to /dev/zero ate the memory: each is refused
    as a file that cannot be opened, and left where it is."""
    ways = [("FIFO", "mem1.txt", lambda path: os.mkfifo(path),
             lambda path: stat.S_ISFIFO(os.lstat(path).st_mode)),
            ("link to /dev/zero", "mem2.txt", lambda path: os.symlink("/dev/zero", path),
             lambda path: os.readlink(path) == "/dev/zero")]
    for what, name, make, still in ways:
        folder = h.fresh_folder()
        h.write_files(folder, {n: c for n, c in base.items() if n != name})
        path = os.path.join(folder, name)
        make(path)
        try:
            outcome = h.run(prog, folder, timeout=30.0)
        except h.Hang as hang:
            check.expect(False, "%s as %s: %s" % (what, name, hang))
            h.remove_folder(folder)
            continue
        check.expect(outcome.messages == [b"Cannot open file %s." % name.encode()],
                     "%s as %s: messages %s" % (what, name, outcome.messages))
        check.expect(still(path), "%s as %s: not left as it was" % (what, name))
        h.remove_folder(folder)
    print("not regular files: %d kinds tried" % len(ways))


if __name__ == "__main__":
    h.main(main)
