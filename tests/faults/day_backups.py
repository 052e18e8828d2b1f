"""The day's backup under vimtally-backups/<machine>: the first close of a day keeps the files as
they were, later closes that day add nothing, the newest 30 of the program's day folders stay and
no folder of the user's goes, whatever the clock did; two machines that keep one folder each keep
their own backups, and day folders of the old layout are left; a backup wherever it fits, never at the cost
of the save; copies of files with other names, and the bytes a symbolic link leads to; a backup
that cannot be kept told once a day. The program
reads the date from the system clock, which libfaketime sets."""

import contextlib
import datetime
import os
import signal
import subprocess

import harness as h

MARKER = ".vimtally-backup"
KEPT_DAYS = 30


def make_folder(root, name, marked, files=()):
    path = os.path.join(root, name)
    os.makedirs(path)
    if marked:
        h.write_files(path, {MARKER: b"made by an earlier close\n"})
    h.write_files(path, {f: b"kept\n" for f in files})


def tree(root):
    """Every entry under root, with its bytes for a file."""
    found = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs:
            found[os.path.relpath(os.path.join(folder, name), root)] = None
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                found[os.path.relpath(os.path.join(folder, name), root)] = f.read()
    return found


# Folders of earlier closes, marked and dated, more than the program keeps.
EARLIER = [str(datetime.date(2026, 10, 1) + datetime.timedelta(days=i)) for i in range(35)]
# The user's: a dated folder without the marker, a marked one without a date, and the oldest of
# the marked dated ones holding a file the program never puts there.
USERS = ["2026-09-29", "notes", "2026-09-30"]
# Day folders of closes before backups went into a machine's folder, right in vimtally-backups:
# one of the date of the first close below, and more of them than are kept.
OLD_LAYOUT = [str(datetime.date(2026, 11, 1) + datetime.timedelta(days=i)) for i in range(33)] + [
    "2026-12-15"]


def earlier_backups(root):
    for name in EARLIER:
        make_folder(root, name, marked=True, files=["mem1.txt"])
    make_folder(root, USERS[0], marked=False, files=["mem1.txt"])
    make_folder(root, USERS[1], marked=True)
    make_folder(root, USERS[2], marked=True, files=["mem1.txt", "shopping.txt"])
    return {u: tree(os.path.join(root, u)) for u in USERS}


def two_days(check, prog, old, new):
    first, second = datetime.date(2026, 12, 15), datetime.date(2026, 12, 16)
    days = [h.on_date(check, d) for d in (first, second)]
    if None in days:
        return
    folder = h.fresh_folder()
    try:
        h.write_files(folder, old)
        closes_on_two_days(check, prog, folder, old, new, days, (str(first), str(second)))
    finally:
        h.remove_folder(folder)


def closes_on_two_days(check, prog, folder, old, new, days, names):
    root = h.backups(folder)
    users = earlier_backups(root)
    top = os.path.join(folder, "vimtally-backups")
    for name in OLD_LAYOUT:
        make_folder(top, name, marked=True, files=["mem1.txt"])
    old_layout = {n: tree(os.path.join(top, n)) for n in OLD_LAYOUT}

    def expect_folders(trial, ours):
        got = set(os.listdir(root))
        want = set(ours) | set(USERS)
        check.expect(got == want, "%s: backup folders %s, missing %s" % (
            trial, sorted(got - want), sorted(want - got)))
        for user in USERS:
            check.expect(tree(os.path.join(root, user)) == users[user],
                         "%s: the user's folder %s changed" % (trial, user))
        check.expect(set(os.listdir(top)) == set(OLD_LAYOUT) | {h.MACHINE} and
                     {n: tree(os.path.join(top, n)) for n in OLD_LAYOUT} == old_layout,
                     "%s: the old layout's folders changed: %s" % (trial, sorted(os.listdir(top))))

    # The first close of a day keeps the files as they were; the oldest folders go.
    outcome = h.run(prog, folder, **days[0])
    check.expect(outcome.messages == [], "first day: messages %s" % outcome.messages)
    check.expect(h.snapshot(folder) == new, "first day: the files were not saved")
    today = os.path.join(root, names[0])
    if check.expect(os.path.isfile(os.path.join(today, MARKER)), "first day: no backup"):
        check.expect(h.snapshot(today) == old, "first day: the backup does not hold the files "
                     "as they were before the close")
    expect_folders("first day", EARLIER[-(KEPT_DAYS - 1):] + [names[0]])
    kept = tree(root)

    # A second close that day changes nothing there, though the files it replaces differ.
    h.write_files(folder, {"mem3.txt": b"Swim\n"})
    outcome = h.run(prog, folder, **days[0])
    check.expect(outcome.messages == [], "first day again: messages %s" % outcome.messages)
    check.expect(h.snapshot(folder).get("mem3.txt") == b"Swim\r\n", "first day again: not saved")
    check.expect(tree(root) == kept, "first day again: the backups changed")

    files = h.snapshot(folder)
    outcome = h.run(prog, folder, **days[1])
    check.expect(outcome.messages == [], "second day: messages %s" % outcome.messages)
    tomorrow = os.path.join(root, names[1])
    if check.expect(os.path.isdir(tomorrow), "second day: no backup"):
        check.expect(h.snapshot(tomorrow) == files,
                     "second day: the backup does not hold the first day's files")
    check.expect(os.path.isdir(today) and h.snapshot(today) == old,
                 "second day: the first day's backup changed")
    expect_folders("second day", EARLIER[-(KEPT_DAYS - 2):] + list(names))


def small_week():
    return {"cfig.vtz": b"100\n", "mem1.txt": b"Salmon\n", "mem2.txt": b"Cake\n",
            "mem3.txt": b"Run\n", "tot.cfg": b"100\n", "Hfood.txt": h.sheet_file(b"Salmon", rows=5),
            "indsave.txt": h.sheet_file(b"Cake", rows=5),
            "EXEsave.txt": h.sheet_file(b"Run", rows=5)}


def our_days(root):
    return sorted(n for n in os.listdir(root) if os.path.isfile(os.path.join(root, n, MARKER)))


def only_day(folder):
    root = h.backups(folder)
    days = our_days(root) if os.path.isdir(root) else []
    return os.path.join(root, days[0]) if len(days) == 1 else None


def linked_elsewhere(check, prog, old):
    """indsave.txt has a second name outside the data folder (a hard link), through which another
    program writes while the window is open, text that is no sheet, so that the close cannot put
    it together with the week's: the day's backup and the outside version kept are copies, which
    keep what they hold when that name is written again."""
    top = h.fresh_folder()
    try:
        folder, elsewhere = os.path.join(top, "week"), os.path.join(top, "elsewhere")
        os.mkdir(folder)
        os.mkdir(elsewhere)
        h.write_files(folder, old)
        other = os.path.join(elsewhere, "indsave also.txt")
        os.link(os.path.join(folder, "indsave.txt"), other)
        started = h.Started(prog, folder)
        try:
            if not check.expect(started.wait_ready(idle_first=True), "linked: no start"):
                return
            outside = b"written through another name\n"
            with open(other, "r+b") as f:
                f.write(outside)
                f.truncate()
            os.kill(started.pid, signal.SIGTERM)
            outcome = started.wait()
        finally:
            started.kill()
        check.expect(len(outcome.messages) == 1 and b"kept as" in outcome.messages[0],
                     "linked: messages %s" % outcome.messages)
        day = only_day(folder)
        if not check.expect(day is not None, "linked: no backup"):
            return
        kept = [os.path.join(day, n) for n in os.listdir(day) if ".changed-outside-" in n]
        with open(other, "r+b") as f:
            f.write(b"and again\n")
        for path in [os.path.join(day, "indsave.txt")] + kept:
            with open(path, "rb") as f:
                check.expect(f.read() == outside and not os.path.samefile(path, other),
                             "linked: %s changed with the other name" % os.path.relpath(path, top))
        check.expect(len(kept) == 1, "linked: outside versions kept: %s" % kept)
    finally:
        h.remove_folder(top)


def pages(size):
    return (size + 4095) // 4096


@contextlib.contextmanager
def small_disk(check, size):
    """A tmpfs of size bytes; None when there is none."""
    if not (check.is_root("to mount a tmpfs") and check.has_tool("mount")):
        yield None
        return
    mount_point = h.fresh_folder()
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % size, "vimtally-faults",
                              mount_point], capture_output=True)
    try:
        if mounted.returncode != 0:
            check.lacks("tmpfs mount (%s)" % mounted.stderr.decode().strip())
            yield None
        else:
            yield mount_point
    finally:
        if mounted.returncode == 0:
            subprocess.run(["umount", mount_point])
        h.remove_folder(mount_point)


def little_room(check, prog, old, new):
    """Links take no room until the save puts new files in the old ones' place, and the save
    takes that room back should it need it. With room for the save beside the links, though less
    than the files' size and a megabyte, the day's backup is kept whole; with room for the save
    alone, the files are saved all the same, and whatever the backup keeps holds the old bytes."""
    small = small_week()
    _, small_new = h.start_and_exit(prog, small)
    # The save needs the new files' pages, and room for the largest beside its old copy.
    just_the_save = 4096 * (sum(pages(len(c)) for c in new.values())
                            + max(pages(len(c)) for c in new.values()) + 64)
    for trial, week, saved, size, whole in [("room for links", small, small_new, 256 << 10, True),
                                            ("room for the save alone", old, new, just_the_save,
                                             False)]:
        with small_disk(check, size) as disk:
            if disk is None:
                return
            h.write_files(disk, week)
            free = os.statvfs(disk).f_bavail * 4096
            check.expect(free < sum(len(c) for c in week.values()) + (1 << 20),
                         "%s: the tmpfs has a megabyte to spare (%d bytes free)" % (trial, free))
            outcome = h.run(prog, disk)
            day = only_day(disk)
            told = [] if whole else [b"Backups in %s were given up to make room for saving the "
                                     b"files." % os.path.relpath(day, disk).encode()]
            check.expect(outcome.messages == told, "%s: messages %s" % (trial, outcome.messages))
            check.expect(h.snapshot(disk) == saved, "%s: the files were not saved" % trial)
            kept = h.snapshot(day) if day else {}
            check.expect(kept == (week if whole else {n: week[n] for n in kept}),
                         "%s: the backup holds %s" % (trial, {
                             n: "old" if c == week[n] else "other" for n, c in kept.items()}))


def told_once_a_day(check, prog, old):
    """A day's backup that cannot be kept is told at the day's first close alone, and told again
    the next day; a folder whose backup is kept hears nothing."""
    days = [h.on_date(check, datetime.date(2026, 12, d)) for d in (15, 15, 16, 16)]
    if None in days:
        return
    state = h.fresh_folder()
    folder, kept = h.fresh_folder(), h.fresh_folder()
    h.write_files(folder, dict(old, **{"vimtally-backups": b"a file of the user's\n"}))
    h.write_files(kept, old)
    not_kept = b"Today's backup of the files could not be kept (vimtally-backups is not a folder)"
    for day, told in zip(days, [[not_kept], [], [not_kept], []]):
        how = dict(day, env_extra=dict(day["env_extra"], XDG_STATE_HOME=state))
        outcome = h.run(prog, folder, **how)
        check.expect(outcome.messages == told and outcome.status == 0,
                     "no backup on %s: status %d, messages %s, not %s" % (
                         day["env_extra"]["FAKETIME"], outcome.status, outcome.messages, told))
        outcome = h.run(prog, kept, **how)
        check.expect(outcome.messages == [],
                     "a backup kept on %s: messages %s" % (day["env_extra"]["FAKETIME"],
                                                           outcome.messages))
    for path in (state, folder, kept):
        h.remove_folder(path)


def clock_moved(check, prog):
    """A clock that runs a year ahead for a while and is then set right: the backups of the days
    the program ran after it was set right stay, and the ones of the wrong year go first, as they
    were made first."""
    ahead = [datetime.date(2027, 1, 1) + datetime.timedelta(days=i) for i in range(33)]
    right = [datetime.date(2026, 6, 1) + datetime.timedelta(days=i) for i in range(3)]
    dates = [h.on_date(check, d) for d in ahead + right]
    if None in dates:
        return
    folder = h.fresh_folder()
    try:
        h.write_files(folder, small_week())
        root = h.backups(folder)
        for day, date in zip(ahead + right, dates):
            outcome = h.run(prog, folder, **date)
            check.expect(outcome.messages == [], "clock on %s: messages %s" % (day,
                                                                               outcome.messages))
            if day == ahead[-1]:
                check.expect(our_days(root) == [str(d) for d in ahead[-KEPT_DAYS:]],
                             "clock ahead: backups of %s" % our_days(root))
        want = sorted([str(d) for d in ahead[-(KEPT_DAYS - len(right)):]] +
                      [str(d) for d in right])
        check.expect(our_days(root) == want, "clock set right: backups of %s, missing %s" % (
            our_days(root), sorted(set(want) - set(our_days(root)))))
    finally:
        h.remove_folder(folder)


def two_machines(check, prog):
    """One folder kept on two machines by a sync tool, each closing on each of three days, in
    turns at coming first: each machine makes its own name once and keeps it, keeps a backup of
    its own every day though the other's folder of that date is there, and holds the files as
    they were before its own close."""
    dates = [datetime.date(2026, 12, 14) + datetime.timedelta(days=i) for i in range(3)]
    runs = [h.on_date(check, d) for d in dates]
    if None in runs:
        return
    states = [h.fresh_folder(), h.fresh_folder()]
    folder = h.fresh_folder()
    try:
        h.write_files(folder, small_week())
        names, kept = [None, None], {}
        for day, (date, run) in enumerate(zip(dates, runs)):
            for machine in (day % 2, 1 - day % 2):
                trial = "machine %d on %s" % (machine, date)
                h.write_files(folder, {"mem3.txt": b"%s\n" % trial.encode()})
                before = h.snapshot(folder)
                env = dict(run["env_extra"], XDG_STATE_HOME=states[machine])
                outcome = h.run(prog, folder, env_extra=env)
                check.expect(outcome.messages == [], "%s: messages %s" % (trial, outcome.messages))
                name = h.machine_name(states[machine])
                check.expect(name is not None and h.MADE_MACHINE_NAME.match(name) and
                             names[machine] in (None, name),
                             "%s: the machine is called %r, before %r" % (trial, name,
                                                                         names[machine]))
                names[machine] = name
                kept[(machine, str(date))] = before
        check.expect(names[0] != names[1], "two machines: both are called %s" % names[0])
        check.expect(sorted(os.listdir(os.path.join(folder, "vimtally-backups"))) ==
                     sorted(names), "two machines: backup folders %s" % os.listdir(
                         os.path.join(folder, "vimtally-backups")))
        for (machine, date), before in sorted(kept.items()):
            day = os.path.join(h.backups(folder, names[machine]), date)
            check.expect(os.path.isfile(os.path.join(day, MARKER)) and h.snapshot(day) == before,
                         "two machines: %s does not hold the files before machine %d's close" % (
                             os.path.relpath(day, folder), machine))
    finally:
        for path in states + [folder]:
            h.remove_folder(path)


def symlinked_file(check, prog, old, new):
    """tot.cfg is a symbolic link to a file elsewhere: the day's backup holds the bytes it
    pointed to before the close, not a link that now leads to the new file or nowhere."""
    top = h.fresh_folder()
    try:
        folder, elsewhere = os.path.join(top, "week"), os.path.join(top, "elsewhere")
        os.mkdir(folder)
        os.mkdir(elsewhere)
        h.write_files(folder, {n: c for n, c in old.items() if n != "tot.cfg"})
        h.write_files(elsewhere, {"tot.cfg": old["tot.cfg"]})
        os.symlink("../elsewhere/tot.cfg", os.path.join(folder, "tot.cfg"))
        outcome = h.run(prog, folder)
        check.expect(outcome.messages == [], "symlinked: messages %s" % outcome.messages)
        with open(os.path.join(elsewhere, "tot.cfg"), "rb") as f:
            check.expect(f.read() == new["tot.cfg"], "symlinked: not saved where the link leads")
        day = only_day(folder)
        kept = os.path.join(day, "tot.cfg") if day else None
        if check.expect(kept and os.path.isfile(kept) and not os.path.islink(kept),
                        "symlinked: no file tot.cfg in the day's backup"):
            with open(kept, "rb") as f:
                check.expect(f.read() == old["tot.cfg"],
                             "symlinked: the backup does not hold the old bytes")
    finally:
        h.remove_folder(top)


def main(check, prog):
    old = h.stored_week()
    new = h.new_week(check, prog, old)
    two_days(check, prog, old, new)
    little_room(check, prog, old, new)
    linked_elsewhere(check, prog, old)
    told_once_a_day(check, prog, old)
    clock_moved(check, prog)
    two_machines(check, prog)
    symlinked_file(check, prog, old, new)


if __name__ == "__main__":
    h.main(main)
