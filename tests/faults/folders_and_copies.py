"""The data folder as the program shares it: one copy a folder (a second start hands over to the
running copy and leaves the files alone, a killed copy blocks nothing), only its own leftover
temporary files cleaned up, a save in a folder that refuses new files, a save that keeps extended
attributes, ACLs, mode and owner, root refused in a user's folder, and what is new made for the
user alone."""

import contextlib
import datetime
import os
import pwd
import re
import signal
import subprocess
import tempfile

import harness as h
import screen

def folder_state(folder):
    """Every entry under folder with its inode, times and, for a file, its bytes: a run that
    leaves this equal wrote, renamed, created and removed nothing."""
    state = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            st = os.lstat(path)
            content = None
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    content = f.read()
            state[os.path.relpath(path, folder)] = (st.st_ino, st.st_mode, st.st_mtime_ns,
                                                    st.st_ctime_ns, content)
    return state


def data_files_opened(strace_log):
    """The data files an strace log of open calls names, whatever their letter case."""
    with open(strace_log, errors="replace") as log:
        paths = re.findall(r'open(?:at2?)?\(.*?"([^"]*)"', log.read())
    return sorted({os.path.basename(p) for p in paths
                   if h.canonical(os.path.basename(p)) in h.DATA_NAMES})


def expect_none_opened(check, trace_log, trial):
    """The traced run opened no data file; the trace goes."""
    opened = data_files_opened(trace_log)
    os.unlink(trace_log)
    check.expect(not opened, "%s: opened %s" % (trial, opened))


def one_copy_a_folder(check, prog, old, new):
    folder = h.fresh_folder()
    h.write_files(folder, old)
    first = h.Started(prog, folder)
    try:
        if not first.wait_ready(idle_first=True):
            return check.fail("one copy: the first copy did not start")
        before = folder_state(folder)

        # The second start: it hands over to the running copy, and reads and writes nothing.
        trace_log = os.path.join(tempfile.gettempdir(), "vimtally-second-%d" % os.getpid())
        traced = check.can_strace()
        second = h.Started(prog, folder, strace=["-e", "trace=open,openat,openat2", "-o",
                                                 trace_log] if traced else None)
        if second.wait_ready(idle_first=True):
            check.fail("one copy: a second copy in the folder runs its window")
            os.kill(second.pid, signal.SIGTERM)
        outcome = second.wait()
        check.expect(outcome.status == 0 and outcome.messages == [],
                     "one copy: the second start gave status %d and %s" % (
                         outcome.status, outcome.messages))
        check.expect(folder_state(folder) == before,
                     "one copy: the second start changed the folder")
        if traced:
            expect_none_opened(check, trace_log, "one copy: the second start")

        # The first copy goes on as if alone.
        os.kill(first.pid, signal.SIGTERM)
        outcome = first.wait()
        check.expect(outcome.status == 0 and outcome.messages == [],
                     "one copy: the first copy closed with %d and %s" % (
                         outcome.status, outcome.messages))
        check.expect(h.snapshot(folder) == new, "one copy: the first copy did not save")

        # A copy killed outright leaves nothing that stops the next one.
        killed = h.Started(prog, folder)
        if check.expect(killed.wait_ready(idle_first=True), "kill -9: the copy did not start"):
            os.kill(killed.pid, signal.SIGKILL)
        killed.wait()
        outcome = h.run(prog, folder)
        check.expect(outcome.status == 0 and outcome.messages == [],
                     "kill -9: the next start gave status %d and %s" % (
                         outcome.status, outcome.messages))
        check.expect(h.snapshot(folder) == new, "kill -9: the next start did not save")
    finally:
        first.kill()
        h.remove_folder(folder)


# Where a user clicks Calculate on the Main page, in the window (1169 x 653).
CALCULATE = (588, 354)


def score_with_two_copies(check, prog, old, new):
    """What the lock is for: a week's score counted on a Sunday in one copy used to be lost when
    a second copy, started meanwhile in the same folder, closed after it."""
    sunday = h.on_date(check, datetime.date(2026, 12, 20))
    if sunday is None:
        return
    with screen.xvfb(check) as (server, display):
        if server is None:
            return
        folder = h.fresh_folder()
        try:
            h.write_files(folder, old)
            if closed_with_a_second_copy(check, prog, folder, display, sunday):
                files = h.snapshot(folder)
                weeks = files.get("cfig.vtz", b"").split(b"\r\n")
                known = new["cfig.vtz"].split(b"\r\n")
                check.expect(weeks[:len(known) - 1] == known[:-1] and len(weeks) == len(known) + 1,
                             "two copies: the week's score is not in cfig.vtz (%d lines, %d "
                             "before)" % (len(weeks) - 1, len(known) - 1))
                check.expect(files.get("tot.cfg") != new["tot.cfg"],
                             "two copies: the running total did not change")
        finally:
            h.remove_folder(folder)


def closed_with_a_second_copy(check, prog, folder, display, sunday):
    """Calculate in a first copy on screen while a second one starts; the first closes, then
    the second if it runs. False when no window showed."""
    first = h.Started(prog, folder, **screen.on_screen(display, **sunday))
    second = None
    try:
        window = screen.first_visible_window(display, "^Vimtally <Main Screen>$", first.pid)
        if not check.expect(window is not None, "two copies: no window shown"):
            return False
        second = h.Started(prog, folder, **sunday)
        second.wait_ready(idle_first=True)
        screen.click(display, window, *CALCULATE)
        first.wait_idle()
        os.kill(first.pid, signal.SIGTERM)
        first.wait()
        if not second.ended():
            os.kill(second.pid, signal.SIGTERM)
        second.wait()
        return True
    finally:
        first.kill()
        if second:
            second.kill()


# Files of the user's that merely look like temporary files, and the program's own leftovers:
# only regular files of that exact shape go.
USER_FILES = {".mem1.txt.backup": b"kept 1\n", ".TOT.CFG.before": b"kept 2\n",
              ".indsave.txt.sunday": b"kept 3\n", ".cfig.vtz.vimtally-tmp-AbC12": b"kept 4\n",
              "mem1.txt.vimtally-tmp-AbC123": b"kept 5\n"}
LEFTOVERS = {".mem1.txt.vimtally-tmp-AbC123": b"half a save",
             ".Hfood.txt.vimtally-tmp-x1Y2z3": b""}


def temporary_files(check, prog, old, new):
    folder = h.fresh_folder()
    h.write_files(folder, dict(old, **USER_FILES, **LEFTOVERS))
    # Entries of the exact shape that are no regular files are not the program's.
    os.mkdir(os.path.join(folder, ".mem2.txt.vimtally-tmp-Dir123"))
    os.symlink("mem3.txt", os.path.join(folder, ".mem3.txt.vimtally-tmp-Lnk123"))
    outcome = h.run(prog, folder)
    check.expect(outcome.messages == [], "temporary files: messages %s" % outcome.messages)
    check.expect(h.snapshot(folder) == new, "temporary files: the save did not happen")
    for name, content in USER_FILES.items():
        path = os.path.join(folder, name)
        if check.expect(os.path.isfile(path), "temporary files: %s was removed" % name):
            with open(path, "rb") as f:
                check.expect(f.read() == content, "temporary files: %s changed" % name)
    for name in LEFTOVERS:
        check.expect(not os.path.lexists(os.path.join(folder, name)),
                     "temporary files: the leftover %s is still there" % name)
    check.expect(os.path.isdir(os.path.join(folder, ".mem2.txt.vimtally-tmp-Dir123")),
                 "temporary files: a folder of a temporary file's name was removed")
    check.expect(os.path.islink(os.path.join(folder, ".mem3.txt.vimtally-tmp-Lnk123")),
                 "temporary files: a link of a temporary file's name was removed")
    h.remove_folder(folder)


def nobody():
    user = pwd.getpwnam("nobody")
    return user.pw_uid, user.pw_gid


def refusing_folders(check, prog, old, new):
    """Files the user may write in a folder where they may not make or replace files: written
    in place. Run as nobody, since root may do anything."""
    if not check.is_root("to give files to another user"):
        return
    prog = h.copy_for_other_users(prog)
    try:
        write_in_refusing_folders(check, prog, old, new)
    finally:
        h.remove_folder(os.path.dirname(prog))


def write_in_refusing_folders(check, prog, old, new):
    uid, gid = nobody()
    home = h.fresh_folder()
    os.chown(home, uid, gid)
    ways = [
        # (trial, folder mode, files' owner, files' mode, what the user is told)
        ("a folder of root's, 0755, the files nobody's", 0o755, (uid, gid), 0o644,
         [h.NO_BACKUP_FOLDER]),
        ("a sticky folder of root's, 1777, the files root's and writable", 0o1777, (0, 0),
         0o666, []),
    ]
    for trial, folder_mode, owner, mode, told in ways:
        folder = h.fresh_folder()
        h.write_files(folder, old)
        for name in old:
            os.chown(os.path.join(folder, name), *owner)
            os.chmod(os.path.join(folder, name), mode)
        os.chmod(folder, folder_mode)
        outcome = h.run(prog, folder, user=(uid, gid), env_extra={"HOME": home})
        check.expect(outcome.status == 0 and outcome.messages == told,
                     "%s: status %d, messages %s" % (trial, outcome.status, outcome.messages))
        files = h.snapshot(folder)
        check.expect(files == new, "%s: not saved: %s" % (
            trial, [n for n in h.WRITE_ORDER if files.get(n) != new[n]]))
        check.expect(not h.temp_files(folder), "%s: temporary files left: %s" % (
            trial, h.temp_files(folder)))
        kept = [(os.stat(os.path.join(folder, n)).st_uid, os.stat(os.path.join(folder, n)).st_gid,
                 os.stat(os.path.join(folder, n)).st_mode & 0o7777) for n in h.WRITE_ORDER]
        check.expect(kept == [owner + (mode,)] * len(kept),
                     "%s: owners and modes now %s" % (trial, kept))
        # A backup the save wrote through in place would hold the new bytes under today. The
        # machine is the one named in nobody's home.
        machine = h.machine_name(os.path.join(home, ".local", "state"))
        check.expect(machine is not None, "%s: no machine name kept in nobody's home" % trial)
        for day in backup_days(folder, machine or h.MACHINE):
            backup = h.snapshot(day)
            check.expect(backup == {n: old[n] for n in backup},
                         "%s: the day's backup in %s does not hold the old files" % (trial, day))
        h.remove_folder(folder)
    h.remove_folder(home)


def modes(check, prog):
    """The week is the user's alone: the files, the backups folder and what it holds are made for
    the user only, whatever the umask; what exists keeps the mode its owner gave it."""
    folder = h.fresh_folder()
    previous = os.umask(0o022)
    try:
        os.chmod(folder, 0o755)

        def mode(*path):
            return os.stat(os.path.join(folder, *path)).st_mode & 0o7777

        h.run(prog, folder)  # the first start, which makes the eight files
        got = {name: mode(name) for name in h.WRITE_ORDER if os.path.exists(
            os.path.join(folder, name))}
        check.expect(got == {name: 0o600 for name in h.WRITE_ORDER},
                     "modes: the new files have %s" % {n: oct(m) for n, m in got.items()})
        days = backup_days(folder)
        machine = h.backups(folder)
        check.expect(mode("vimtally-backups") == 0o700 and mode(machine) == 0o700 and
                     len(days) == 1 and mode(days[0]) == 0o700 and
                     mode(days[0], ".vimtally-backup") == 0o600,
                     "modes: the backups folder has %o, the machine's %o, its day folders %s" % (
                         mode("vimtally-backups"), mode(machine), [oct(mode(d)) for d in days]))

        os.chmod(os.path.join(folder, "mem1.txt"), 0o640)
        h.run(prog, folder)
        check.expect(mode("mem1.txt") == 0o640, "modes: mem1.txt now has %o, not the 640 its "
                     "owner gave it" % mode("mem1.txt"))
        check.expect(mode(".") == 0o755, "modes: the data folder now has %o" % mode("."))
    finally:
        os.umask(previous)
        h.remove_folder(folder)


def backup_days(folder, machine=h.MACHINE):
    root = h.backups(folder, machine)
    names = os.listdir(root) if os.path.isdir(root) else []
    return [os.path.join(root, n) for n in names if re.fullmatch(r"\d{4}-\d\d-\d\d", n)]


def takes_attributes(folder):
    """Whether files in folder take user attributes and ACLs."""
    probe = os.path.join(folder, "probe")
    open(probe, "wb").close()
    try:
        return all(subprocess.run(command + [probe], capture_output=True).returncode == 0
                   for command in (["setfattr", "-n", "user.probe", "-v", "1"],
                                   ["setfacl", "-m", "u:nobody:r"]))
    finally:
        os.unlink(probe)


@contextlib.contextmanager
def folder_with_attributes(check):
    """A fresh folder on a file system with user attributes and ACLs (a tmpfs of our own when
    the temporary folder has none); None when there is none."""
    folder = h.fresh_folder()
    mounted = False
    try:
        if not takes_attributes(folder) and check.is_root("to mount a tmpfs"):
            mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16m", "vimtally-faults",
                                      folder], capture_output=True).returncode == 0
        if takes_attributes(folder):
            yield folder
        else:
            check.lacks("a file system with user attributes and ACLs")
            yield None
    finally:
        if mounted:
            subprocess.run(["umount", folder])
        h.remove_folder(folder)


def kept_attributes(check, prog, old, new):
    if not (check.has_tool("setfacl") and check.has_tool("setfattr")):
        return
    with folder_with_attributes(check) as folder:
        if folder is None:
            return
        h.write_files(folder, old)
        path = {n: os.path.join(folder, n) for n in old}
        subprocess.run(["setfacl", "-m", "u:nobody:rw", path["mem1.txt"]], check=True)
        subprocess.run(["setfattr", "-n", "user.vimtally.test", "-v", "hello", path["mem2.txt"]],
                       check=True)
        os.chmod(path["tot.cfg"], 0o640)
        owner = nobody() if os.geteuid() == 0 else (os.getuid(), os.getgid())
        os.chown(path["tot.cfg"], *owner)
        outcome = h.run(prog, folder)
        check.expect(outcome.messages == [], "attributes: messages %s" % outcome.messages)
        check.expect(h.snapshot(folder) == new, "attributes: the files were not saved")
        acl = subprocess.run(["getfacl", "-c", path["mem1.txt"]], capture_output=True).stdout
        check.expect(b"user:nobody:rw-" in acl.split(b"\n"),
                     "attributes: mem1.txt's ACL is now %s" % acl)
        value = subprocess.run(["getfattr", "--only-values", "-n", "user.vimtally.test",
                                path["mem2.txt"]], capture_output=True).stdout
        check.expect(value == b"hello", "attributes: mem2.txt's attribute is now %r" % value)
        st = os.stat(path["tot.cfg"])
        check.expect((st.st_mode & 0o7777, st.st_uid, st.st_gid) == (0o640,) + owner,
                     "attributes: tot.cfg's mode and owner are now %o %d:%d" % (
                         st.st_mode & 0o7777, st.st_uid, st.st_gid))


ROOT_REFUSED = [b"Vimtally will not run as root in a folder that belongs to another user "
                b"(nobody); start it as that user."]


def root_in_a_users_folder(check, prog, old):
    """Root started in a user's folder (sudo in the data folder) would read what the user's links
    point to and leave root's files behind: it refuses, reading and writing nothing."""
    if not check.is_root("to run as root in another user's folder"):
        return
    folder = h.fresh_folder()
    secret = h.fresh_folder()
    try:
        h.write_files(folder, old)
        # The user's link to a file only root may read.
        h.write_files(secret, {"secret": b"root's own\n"})
        os.chmod(os.path.join(secret, "secret"), 0o600)
        os.unlink(os.path.join(folder, "mem2.txt"))
        os.symlink(os.path.join(secret, "secret"), os.path.join(folder, "mem2.txt"))
        for root, dirs, files in os.walk(folder):
            for name in [root] + [os.path.join(root, n) for n in dirs + files]:
                os.lchown(name, *nobody())
        before = folder_state(folder)
        trace_log = os.path.join(tempfile.gettempdir(), "vimtally-root-%d" % os.getpid())
        traced = check.can_strace()
        outcome = h.run(prog, folder, strace=["-e", "trace=open,openat,openat2", "-o", trace_log]
                        if traced else None)
        check.expect(outcome.status == 1 and outcome.messages == ROOT_REFUSED,
                     "root in a user's folder: status %d, messages %s" % (outcome.status,
                                                                          outcome.messages))
        check.expect(folder_state(folder) == before,
                     "root in a user's folder: the folder changed")
        if traced:
            expect_none_opened(check, trace_log, "root in a user's folder")
    finally:
        h.remove_folder(folder)
        h.remove_folder(secret)


def main(check, prog):
    old = h.stored_week()
    new = h.new_week(check, prog, old)
    one_copy_a_folder(check, prog, old, new)
    score_with_two_copies(check, prog, old, new)
    temporary_files(check, prog, old, new)
    refusing_folders(check, prog, old, new)
    kept_attributes(check, prog, old, new)
    modes(check, prog)
    root_in_a_users_folder(check, prog, old)


if __name__ == "__main__":
    h.main(main)
