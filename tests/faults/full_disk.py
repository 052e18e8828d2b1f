"""A full disk, or a failed fsync or rename, at every write of the shut-down: each data file
keeps its old content or gets its new one whole, a file that fails costs no other file its
save, each failure has its message and the exit status says the week was not saved whole, no
temporary file is left, and the next start reads them all without a message. The failed syncs
again in a folder that refuses new files, where every file is written in place."""

import os
import subprocess
import time

import harness as h
import syscall_trace as trace

PAGE = 4096


def states(files, old, new):
    return ["new" if files.get(n) == new[n] and files.get(n) != old[n] else "old"
            for n in h.WRITE_ORDER]


def stream_write_error(name):
    """The message of a text not written whole, as the error box shows it (no full stop after a
    parenthesis)."""
    return b"Stream write error (%s)" % name.encode()


def pages(size):
    return (size + PAGE - 1) // PAGE


def tiny_tmpfs_sweep(check, prog, old, new):
    """Leaves just too few free pages on a tmpfs for each file in turn: a file's new copy needs
    its pages while the old one still holds its own, until the rename frees them."""
    needed, growth = [], 0
    for name in h.WRITE_ORDER:
        needed.append(pages(len(new[name])) + growth)
        growth += pages(len(new[name])) - pages(len(old[name]))
    # The stored week's files grow so that this holds; new sizes that break it come from a
    # program that writes them differently.
    if not check.expect(needed == sorted(set(needed)),
                        "free pages needed for the new files do not rise file by file: %s "
                        "(new sizes %s)" % (needed, [len(new[n]) for n in h.WRITE_ORDER])):
        return
    if not (check.is_root("to mount a tmpfs") and check.has_tool("mount")):
        return
    size = (sum(pages(len(new[n])) for n in h.WRITE_ORDER) + growth + 16) * PAGE
    mount_point = h.fresh_folder()
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d,mode=0755" % size,
                              "vimtally-faults", mount_point], capture_output=True)
    if mounted.returncode != 0:
        h.remove_folder(mount_point)
        check.lacks("tmpfs mount (%s)" % mounted.stderr.decode().strip())
        return
    started = time.monotonic()
    state = h.fresh_folder()
    trials = [(n - 1, k) for k, n in enumerate(needed)] + [(needed[-1], len(needed))]
    try:
        # A folder the program has run in, so that whatever it keeps beside the data files
        # already takes its room when the disk is filled.
        folder = os.path.join(mount_point, "week")
        os.mkdir(folder)
        # No backups here (a file stands in the backups folder's place): the save would take
        # the room they hold, and the disk would not be full where this fills it.
        h.write_files(folder, dict(old, **{"vimtally-backups": b"no backups\n"}))
        # That no backup is kept is told at this first close of the day alone.
        remembered = {"env_extra": {"XDG_STATE_HOME": state}}
        first = h.run(prog, folder, **remembered)
        check.expect(first.messages == [b"Today's backup of the files could not be kept "
                                        b"(vimtally-backups is not a folder)"],
                     "tmpfs, the first close: messages %s" % first.messages)
        for free, fails_at in trials:
            trial = "tmpfs with %d free pages" % free
            h.write_files(folder, old)
            filler = os.path.join(mount_point, "filler")
            stat = os.statvfs(mount_point)
            with open(filler, "wb") as f:
                f.write(b"\0" * ((stat.f_bavail - free) * stat.f_frsize))
            check.expect(os.statvfs(mount_point).f_bavail == free, "%s: filler is off" % trial)

            outcome = h.run(prog, folder, **remembered)
            files = h.check_old_or_new(check, trial, folder, old, new)
            got = states(files, old, new)
            # The files before the first that no longer fits are new; that one is old. Those after
            # it are each written when they fit in what it left free.
            want = ["new"] * fails_at + ["old"] * (fails_at < len(got))
            check.expect(got[:fails_at + 1] == want, "%s: files %s, expected %s first" % (
                trial, got, want))
            failed = [n for n, state in zip(h.WRITE_ORDER, got) if state == "old"]
            check.expect(outcome.messages == [stream_write_error(n) for n in failed],
                         "%s: messages %s for %s" % (trial, outcome.messages, failed))
            check.expect(outcome.status == (1 if failed else 0),
                         "%s: exit status %d" % (trial, outcome.status))
            os.unlink(filler)
            h.expect_recovery(check, prog, trial, folder, new, **remembered)
    finally:
        subprocess.run(["umount", mount_point])
        h.remove_folder(mount_point)
        h.remove_folder(state)
    print("tmpfs: %d trials in %.1f s, the disk full at each of the 8 files and at none" % (
        len(trials), time.monotonic() - started))


def expected_after(call, old, new):
    """What an injected failure at this call leaves: every other file new, its own file new
    only when the rename was done; and the message shown."""
    renamed = call.step == "dirsync"
    files = {n: (new if n != call.file or renamed else old)[n] for n in h.WRITE_ORDER}
    message = (b"Cannot create file %s." % call.file.encode() if call.step == "rename"
               else stream_write_error(call.file))
    return files, message


def strace_sweep(check, prog, old, new, reference_calls, injection, steps):
    """Injects `injection` into each data-file call of the given steps, one trial per call."""
    targets = [c for c in reference_calls if c.step in steps]

    def struck(target, outcome, calls, folder):
        injected = [c for c in calls if c.injected]
        if len(injected) != 1 or injected[0].step != target.step \
                or injected[0].file != target.file:
            return False
        trial = "%s at %s of %s" % (injection, target.step, target.file)
        files = h.check_old_or_new(check, trial, folder, old, new)
        want, message = expected_after(injected[0], old, new)
        check.expect(all(files.get(n) == want[n] for n in h.WRITE_ORDER),
                     "%s: files %s" % (trial, states(files, old, new)))
        check.expect(outcome.messages == [message],
                     "%s: messages %s" % (trial, outcome.messages))
        check.expect(outcome.status == 1, "%s: exit status %d" % (trial, outcome.status))
        h.expect_recovery(check, prog, trial, folder, new)
        return True

    hit = trace.strike_each(prog, old, targets, lambda target: injection, struck)
    missed = {(t.step, t.file) for t in targets} - hit
    check.expect(not missed, "%s: calls never hit: %s" % (injection, sorted(missed)))
    return len(hit)


def in_place_fsync_sweep(check, prog, old, new):
    """In a folder that refuses new files every file is written in place, after its text was
    kept in a journal: a failed sync of the journal (or of its folder) leaves the file as it was,
    a failed sync of the file itself says so, and the next start completes it from the journal."""
    if not check.is_root("to run the program as another user"):
        return
    places = h.RefusingFolders(prog)
    try:
        reference = places.folder(old)
        log = reference + ".strace"
        outcome = places.run(reference, strace=trace.IN_PLACE_LOGGED + ["-o", log])
        calls = trace.parse_in_place(log, outcome.pid, reference)
        h.remove_folder(reference)
        os.unlink(log)
        check.expect(outcome.messages == [h.NO_BACKUP_FOLDER] and outcome.status == 0,
                     "in place, reference run: status %d, messages %s" % (outcome.status,
                                                                          outcome.messages))
        steps = [(c.file, c.step) for c in calls]
        want = [(n, s) for n in h.WRITE_ORDER for s in ("journal", "journal-dir", "fsync",
                                                         "removed")]
        check.expect(steps == want, "in place: the syncs are [%s], expected [%s]" % (
            trace.steps_text(steps), trace.steps_text(want)))

        def struck(target, outcome, calls, folder):
            injected = [c for c in calls if c.injected]
            if len(injected) != 1 or injected[0].step != target.step or \
                    injected[0].file != target.file:
                return False
            trial = "fsync:error=EIO at %s of %s, in place" % (target.step, target.file)
            # A failed sync of the file leaves its text in place, though not safe on disk; one of
            # the folder once the journal is gone fails nothing; every other file is written.
            kept_old = target.step in ("journal", "journal-dir")
            files = h.check_old_or_new(check, trial, folder, old, new)
            want = ["old" if kept_old and n == target.file else "new" for n in h.WRITE_ORDER]
            check.expect(states(files, old, new) == want,
                         "%s: files %s" % (trial, states(files, old, new)))
            said = [] if target.step == "removed" else [stream_write_error(target.file)]
            check.expect(outcome.messages == said + [h.NO_BACKUP_FOLDER],
                         "%s: messages %s" % (trial, outcome.messages))
            check.expect(outcome.status == (1 if said else 0),
                         "%s: exit status %d" % (trial, outcome.status))
            outcome = places.run(folder)
            check.expect(outcome.messages == [] and h.snapshot(folder) == new,
                         "%s: the next start and exit did not give the new files" % trial)
            check.expect(not places.left_in_home(), "%s: left %s" % (trial, places.left_in_home()))
            return True

        hit = trace.strike_each(places.prog, old, calls, lambda target: "fsync:error=EIO", struck,
                                make_folder=places.folder, parse_log=trace.parse_in_place,
                                logged=trace.IN_PLACE_LOGGED, **places.how)
        missed = {(c.step, c.file) for c in calls} - hit
        check.expect(not missed, "in place: syncs never hit: %s" % sorted(missed))
        print("fsync:error=EIO in place: %d syncs hit" % len(hit))
    finally:
        places.close()


def main(check, prog):
    old = h.stored_week()
    new = h.new_week(check, prog, old)
    tiny_tmpfs_sweep(check, prog, old, new)
    if not check.can_strace():
        return
    calls = trace.shutdown_calls(check, prog, old)
    for injection, steps in [("write:error=ENOSPC", {"write"}),
                             ("fsync:error=EIO", {"fsync", "dirsync"}),
                             ("rename:error=EIO", {"rename"})]:
        started = time.monotonic()
        count = strace_sweep(check, prog, old, new, calls, injection, steps)
        print("%s: %d calls hit in %.1f s" % (injection, count, time.monotonic() - started))
    in_place_fsync_sweep(check, prog, old, new)


if __name__ == "__main__":
    h.main(main)
