"""Data files that other programs change while the program runs, or that sit beside a name in
another letter case: the close leaves a file it did not change as the other program made it,
writes the files it read where it cannot put the two together, keeps that outside version under
vimtally-backups/<machine> and names it in one error box, and leaves the other spelling alone."""

import os
import re
import signal
import tempfile
import time

import harness as h


def kept_as(name):
    """The message of an outside version kept, in this machine's day folder."""
    return re.compile(rb"^%s was changed by another program while Vimtally was open; that "
                      rb"version is kept as (vimtally-backups/%s/(\d{4}-\d\d-\d\d)/%s"
                      rb"\.changed-outside-\d{6}(?:-\d+)?)\.$" % (
                          re.escape(name), re.escape(h.MACHINE.encode()), re.escape(name)))


REMOVED = b"tot.cfg was removed by another program while Vimtally was open; it is written again."


def boxes_opened(strace_log, log_path):
    """How many texts went to the error log: each box opens it once."""
    with open(strace_log, errors="replace") as log:
        return sum(1 for line in log if '"%s"' % log_path in line and " = -1 " not in line)


# Sheets that are no sheets any more cannot be put together with the week's: one rewritten in
# place (EXEsave.txt), one replaced by another file (indsave.txt). A list the week did not
# change (mem1.txt) is left as the other program wrote it, and a file removed (tot.cfg) is
# written again.
OUTSIDE = {"EXEsave.txt": b"written in place by another program\n",
           "indsave.txt": b"put in place by another program\n"}
LIST_WRITTEN_OUTSIDE = b"Rye\nOats\n"


def change_outside(folder):
    for name, content in (("EXEsave.txt", OUTSIDE["EXEsave.txt"]),
                          ("mem1.txt", LIST_WRITTEN_OUTSIDE)):
        with open(os.path.join(folder, name), "r+b") as f:
            f.write(content)
            f.truncate()
    h.write_files(folder, {"indsave.txt.new": OUTSIDE["indsave.txt"]})
    os.rename(os.path.join(folder, "indsave.txt.new"), os.path.join(folder, "indsave.txt"))
    os.unlink(os.path.join(folder, "tot.cfg"))


def run_and_change(check, prog, folder):
    """Starts the program, changes files once it runs, and closes it: the outcome, the dates
    the close may have taken, and how many error boxes it opened (None untraced)."""
    fd, log_path = tempfile.mkstemp(prefix="vimtally-log-")
    os.close(fd)
    strace_log = log_path + ".strace"
    traced = check.can_strace()
    started = h.Started(prog, folder, log_path=log_path,
                        strace=["-e", "trace=open,openat", "-o", strace_log] if traced else None)
    try:
        if not check.expect(started.wait_ready(idle_first=True),
                            "outside changes: the program did not start"):
            return None, None, None
        dates = {time.strftime("%Y-%m-%d", time.gmtime())}
        change_outside(folder)
        os.kill(started.pid, signal.SIGTERM)
        outcome = started.wait()
        dates.add(time.strftime("%Y-%m-%d", time.gmtime()))
        return outcome, dates, boxes_opened(strace_log, log_path) if traced else None
    finally:
        started.kill()
        for path in (log_path, strace_log):
            if os.path.exists(path):
                os.unlink(path)


def changed_while_open(check, prog, old, new):
    folder = h.fresh_folder()
    try:
        h.write_files(folder, old)
        outcome, dates, boxes = run_and_change(check, prog, folder)
        if outcome is not None:
            check_close(check, folder, new, outcome, dates, boxes)
    finally:
        h.remove_folder(folder)


def check_close(check, folder, new, outcome, dates, boxes):
    check.expect(outcome.status == 0, "outside changes: exit status %d" % outcome.status)
    messages = list(outcome.messages)
    check.expect(REMOVED in messages, "outside changes: no word of the removed tot.cfg in %s" %
                 messages)
    for name, content in OUTSIDE.items():
        said = [m for m in (kept_as(name.encode()).match(m) for m in messages) if m]
        if not check.expect(len(said) == 1, "outside changes: %s not named once in %s" % (
                name, messages)):
            continue
        path, date = said[0].group(1).decode(), said[0].group(2).decode()
        check.expect(date in dates, "outside changes: %s kept under %s" % (name, date))
        kept = os.path.join(folder, path)
        if check.expect(os.path.isfile(kept), "outside changes: %s is not there" % path):
            with open(kept, "rb") as f:
                check.expect(f.read() == content,
                             "outside changes: %s does not hold the outside version" % path)
    check.expect(len(messages) == 3, "outside changes: messages %s" % messages)
    check.expect(boxes in (None, 1), "outside changes: %d error boxes, not one" % (boxes or 0))
    files = h.snapshot(folder)
    expected = dict(new, **{"mem1.txt": LIST_WRITTEN_OUTSIDE})
    check.expect(files == expected, "outside changes: not saved as expected: %s" % [
        n for n in h.WRITE_ORDER if files.get(n) != expected[n]])


def names_in_two_cases(check, prog, old, new):
    """hfood.txt is the name read: it is the one written, and Hfood.txt is another file."""
    folder = h.fresh_folder()
    other = h.sheet_file(b"Other", rows=5)
    h.write_files(folder, {n: c for n, c in old.items() if n != "Hfood.txt"})
    h.write_files(folder, {"hfood.txt": old["Hfood.txt"], "Hfood.txt": other})
    untouched = os.stat(os.path.join(folder, "Hfood.txt"))
    outcome = h.run(prog, folder)
    check.expect(outcome.messages == [], "two cases: messages %s" % outcome.messages)
    with open(os.path.join(folder, "hfood.txt"), "rb") as f:
        check.expect(f.read() == new["Hfood.txt"], "two cases: hfood.txt, the file read, was "
                     "not written")
    after = os.stat(os.path.join(folder, "Hfood.txt"))
    with open(os.path.join(folder, "Hfood.txt"), "rb") as f:
        check.expect(f.read() == other and (after.st_ino, after.st_mtime_ns) == (
            untouched.st_ino, untouched.st_mtime_ns), "two cases: Hfood.txt was written")
    h.remove_folder(folder)


def main(check, prog):
    old = h.stored_week()
    new = h.new_week(check, prog, old)
    changed_while_open(check, prog, old, new)
    names_in_two_cases(check, prog, old, new)


if __name__ == "__main__":
    h.main(main)
