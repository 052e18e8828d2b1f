"""Journals of writes in place: synced before the file is written; at the next start, a file
the user wrote after the kill (an edit, an older day's backup restored with cp, which writes in
place) keeps the user's text, and the journal's text is kept and named."""

import os
import re
import signal

import harness as h
import syscall_trace as trace

CUT_SHORT = re.compile(rb"^mem3\.txt was changed by another program after Vimtally's save of it "
                       rb"was cut short; that version is left as it is, and the text the save "
                       rb"was writing is kept in (/.*/mem3\.txt\.cut-short-save)\.$")

EDITED = b"Running\r\nYoga\r\n"


def write_in_place(path, data):
    with open(path, "r+b") as f:
        f.write(data)
        f.truncate()


def edited_after_a_kill(check, prog):
    """Killed at the cut of mem3.txt to its length: the save of mem3.txt is half done and its
    journal whole. The user then writes mem3.txt in place; the next start leaves that text."""
    if not check.is_root("to run the program as another user") or not check.can_strace():
        return
    places = h.RefusingFolders(prog)
    try:
        old = h.stored_week()
        folder = places.folder(old)
        places.run(folder)
        new = h.snapshot(folder)
        h.remove_folder(folder)

        folder = places.folder(old)
        cut = h.WRITE_ORDER.index("mem3.txt") + 1
        outcome = places.run(folder, strace=[
            "-e", "trace=ftruncate", "-e", "inject=ftruncate:signal=SIGKILL:when=%d" % cut])
        if not check.expect(outcome.status == -signal.SIGKILL,
                            "the kill missed: status %d" % outcome.status):
            return
        check.expect(places.left_in_home() != [], "the kill left no journal")
        # An older day's backup: the day before's would be the old text, which the kill may leave.
        for how, text in (("an edit", EDITED), ("an older backup restored", b"Cycling\nYoga\n")):
            if how != "an edit":
                folder = places.folder(old)
                outcome = places.run(folder, strace=[
                    "-e", "trace=ftruncate",
                    "-e", "inject=ftruncate:signal=SIGKILL:when=%d" % cut])
                check.expect(outcome.status == -signal.SIGKILL,
                             "%s: the kill missed: status %d" % (how, outcome.status))
            write_in_place(os.path.join(folder, "mem3.txt"), text)
            outcome = places.run(folder)
            kept = [CUT_SHORT.match(m) for m in outcome.messages]
            check.expect(outcome.status == 0 and len(kept) == 1 and all(kept),
                         "%s: status %d, messages %s" % (how, outcome.status, outcome.messages))
            after = h.snapshot(folder)
            check.expect(all(line in after["mem3.txt"].split(b"\r\n")
                             for line in text.replace(b"\r\n", b"\n").split(b"\n") if line),
                         "%s: the user's text is gone: %r" % (how, after["mem3.txt"][:200]))
            if kept and kept[0]:
                with open(kept[0].group(1), "rb") as f:
                    check.expect(f.read() == new["mem3.txt"],
                                 "%s: the kept text is not the save's" % how)
                os.unlink(kept[0].group(1))
            check.expect(not places.left_in_home(),
                         "%s: left %s" % (how, places.left_in_home()))
            h.remove_folder(folder)
    finally:
        places.close()


def journal_synced_first(check, prog):
    """In a folder without write bits (which root honours too, so this needs no other user) each
    file is written in place: its journal and the journal's folder are synced before the file is,
    and the journal's removal after."""
    if not check.can_strace():
        return
    old = h.stored_week()
    folder = h.fresh_folder()
    try:
        h.write_files(folder, old)
        os.chmod(folder, 0o555)
        log = folder + ".strace"
        outcome = h.run(prog, folder, strace=trace.IN_PLACE_LOGGED + ["-o", log])
        calls = trace.parse_in_place(log, outcome.pid, folder)
        os.unlink(log)
        check.expect(outcome.status == 0, "in place: status %d, messages %s" % (
            outcome.status, outcome.messages))
        steps = [(c.file, c.step) for c in calls]
        want = [(n, s) for n in h.WRITE_ORDER for s in ("journal", "journal-dir", "fsync",
                                                         "removed")]
        check.expect(steps == want, "in place: the syncs are [%s], expected [%s]" % (
            trace.steps_text(steps), trace.steps_text(want)))
    finally:
        os.chmod(folder, 0o755)
        h.remove_folder(folder)


def main(check, prog):
    edited_after_a_kill(check, prog)
    journal_synced_first(check, prog)


if __name__ == "__main__":
    h.main(main)
