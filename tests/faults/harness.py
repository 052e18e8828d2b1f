"""Runs the real program in a data folder and checks what it leaves on disk.

Every run is unattended: the error box is skipped and its texts go to a log file, so a test
reads the messages a user would have seen.
"""

import glob
import os
import pwd
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
from dataclasses import dataclass, field
from functools import lru_cache

# ctest counts this exit code as skipped (SKIP_RETURN_CODE).
SKIPPED = 77

# Start-up reads them in this order; shut-down writes them in the other order below.
READ_ORDER = ["indsave.txt", "hfood.txt", "EXEsave.txt", "mem3.txt", "tot.cfg",
              "mem1.txt", "mem2.txt", "cfig.vtz"]
WRITE_ORDER = ["cfig.vtz", "mem1.txt", "mem2.txt", "mem3.txt", "tot.cfg",
               "Hfood.txt", "indsave.txt", "EXEsave.txt"]
DATA_NAMES = set(WRITE_ORDER)
# Where the folder refuses the backups folder: the user hears it at the first close of a day.
NO_BACKUP_FOLDER = (b"Today's backup of the files could not be kept "
                    b"(Cannot make the folder vimtally-backups: Permission denied)")
# The program's temporary files: ".<data file>.vimtally-tmp-" and six letters or digits.
TEMP_NAME = re.compile(r"^\.(.+)\.vimtally-tmp-[A-Za-z0-9]{6}$")
# A script's runs are all on one machine: each state folder a run is given afresh holds this name,
# as the machine's own state folder would, so that its backups stay in one machine's folder.
MACHINE = "faults-%08x" % random.SystemRandom().getrandbits(32)
# The name the program makes: the reduced host name, '-' and 8 random hex digits.
MADE_MACHINE_NAME = re.compile(r"^[A-Za-z0-9-]{1,32}-[0-9a-f]{8}$")


def in_ci():
    return os.environ.get("CI", "").lower() not in ("", "0", "false", "no")


def canonical(name):
    """The name a data file goes by, whatever its letter case on disk."""
    for known in DATA_NAMES:
        if known.lower() == name.lower():
            return known
    return name


def write_files(folder, files):
    for name, content in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(content)


def snapshot(folder):
    """The data files of the folder, by canonical name. Other files the program may keep there
    (a lock, say) are not data and are left out."""
    files = {}
    for entry in os.scandir(folder):
        name = canonical(entry.name)
        if name in DATA_NAMES and entry.is_file(follow_symlinks=False):
            with open(entry.path, "rb") as f:
                files[name] = f.read()
    return files


def temp_target(name):
    """The data file that a temporary file of this name is written for, or None: the one place
    that knows how the program names its temporary files (TEMP_NAME)."""
    match = TEMP_NAME.match(name)
    if not match:
        return None
    target = canonical(match.group(1))
    return target if target in DATA_NAMES else None


def temp_files(folder):
    return sorted(n for n in os.listdir(folder) if temp_target(n))


def give_machine_name(state_home, name=MACHINE):
    """Makes state_home ($XDG_STATE_HOME) the state folder of the machine of that name."""
    state = os.path.join(state_home, "vimtally")
    os.makedirs(state, exist_ok=True)
    os.chmod(state, 0o700)
    with open(os.path.join(state, "machine-name"), "w") as f:
        f.write(name + "\n")


def machine_name(state_home):
    """The name the program keeps in state_home ($XDG_STATE_HOME); None when it keeps none."""
    try:
        with open(os.path.join(state_home, "vimtally", "machine-name")) as f:
            return f.read().rstrip("\n")
    except FileNotFoundError:
        return None


def backups(folder, machine=MACHINE):
    """The machine's own folder of backups in the data folder."""
    return os.path.join(folder, "vimtally-backups", machine)


# ---------------------------------------------------------------------------------------------
# A stored week whose every file changes on its first start-and-exit cycle (line breaks become
# CR LF, empty cells become " ", quotes get doubled, lists get sorted), so "old" and "new" can
# be told apart for each file, and each file grows by at least a page of 4096 bytes.

def sheet_file(first_item, rows=101, cols=8, quotes=600, newline=b"\n"):
    lines = [str(rows).encode(), str(cols).encode()]
    days = [b"", b"Monday", b"Tuesday", b"Wednesday", b"Thursday", b"Friday", b"Saturday",
            b"Sunday"]
    lines.append(b",".join(days[:cols]))
    for r in range(1, rows):
        # A bare cell full of double quotes is written back quoted, each quote doubled.
        cells = [b"%s%d" % (first_item, r), b"", b"Y", b"", b"x" + b'"' * quotes, b"", b"Y", b""]
        lines.append(b",".join(cells[:cols]))
    return newline.join(lines) + newline


def item_list(stem, count):
    rng = random.Random(stem)
    names = [b"%s %05d" % (stem, i) for i in range(count)]
    rng.shuffle(names)
    return b"\n".join(names) + b"\n"


def stored_week():
    # Sizes rise along the write order by more than the growth before them, so a disk with a
    # given number of free pages fills up at each file in turn.
    return {
        "cfig.vtz": b"\n".join(b"%06d" % (i * 10) for i in range(4200)) + b"\n",
        "mem1.txt": item_list(b"Salmon", 5000),
        "mem2.txt": item_list(b"Cake", 7000),
        "mem3.txt": item_list(b"Run", 9000),
        "tot.cfg": b"1234\n" + b"\n".join(b"note %05d" % i for i in range(11000)) + b"\n",
        "Hfood.txt": sheet_file(b"Salmon", quotes=1000),
        "indsave.txt": sheet_file(b"Cake", quotes=1700),
        "EXEsave.txt": sheet_file(b"Run", quotes=2800),
    }


# ---------------------------------------------------------------------------------------------

def base_environment(log_path):
    env = dict(os.environ)
    env.update({"QT_QPA_PLATFORM": "offscreen", "LC_ALL": "C.UTF-8", "TZ": "UTC",
                "VIMTALLY_NO_ERROR_BOX": "1", "VIMTALLY_ERROR_LOG": log_path})
    return env


def catches_sigterm(pid):
    """True once the program has its signal handlers: from then on SIGTERM closes in order."""
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("SigCgt:"):
                    return bool(int(line.split()[1], 16) & (1 << (signal.SIGTERM - 1)))
    except OSError:
        pass
    return False


def waits_in_event_loop(pid):
    """True when the main thread sleeps in poll: start-up is over and the window is running."""
    try:
        with open("/proc/%d/syscall" % pid) as f:
            number = f.read().split()[0]
    except (OSError, IndexError):
        return False
    return number in ("7", "271")  # poll, ppoll on x86-64


def ended(process):
    """Whether the process (a Popen, or the pid of a child) has exited, without reaping it
    (wait4 below reads its usage)."""
    pid = getattr(process, "pid", process)
    return os.waitid(os.P_PID, pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None


def traced_child(wrapper, prog, deadline):
    """The program's process under strace or time (strace forks short-lived probes first);
    None when it ended before it was seen."""
    wrapper_pid = wrapper.pid
    path = "/proc/%d/task/%d/children" % (wrapper_pid, wrapper_pid)
    while time.monotonic() < deadline and not ended(wrapper):
        try:
            with open(path) as f:
                children = [int(c) for c in f.read().split()]
        except OSError:
            children = []
        for child in children:
            try:
                with open("/proc/%d/cmdline" % child, "rb") as f:
                    if f.read().split(b"\0")[0] == prog.encode():
                        return child
            except OSError:
                pass
        time.sleep(0.002)
    if not ended(wrapper):
        raise AssertionError("the program did not start under %d" % wrapper_pid)
    return None


@dataclass
class Outcome:
    pid: int
    status: int  # exit code, or minus the signal number
    peak_rss_kb: int
    seconds: float
    messages: list = field(default_factory=list)
    stderr: bytes = b""


class Hang(AssertionError):
    pass


@lru_cache(maxsize=None)
def sanitizer_runtime(prog):
    """The AddressSanitizer runtime the program links, or None. A library preloaded into a
    sanitized program must come after it, or the runtime refuses to start."""
    listed = subprocess.run(["ldd", prog], capture_output=True, text=True).stdout
    found = re.search(r"libasan\.so\S* => (\S+)", listed)
    return found.group(1) if found else None


def on_date(check, date, at="09:00:00"):
    """run() options that start the program at 09:00 (or at) on that day (a datetime.date) by
    the system clock, through libfaketime, which lets the clock run on from there; None without
    it."""
    found = sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1"))
    if not found:
        check.lacks("libfaketime (package faketime)")
        return None
    return {"env_extra": {"LD_PRELOAD": found[0], "FAKETIME": "@%s %s" % (date, at),
                          "FAKETIME_DONT_FAKE_MONOTONIC": "1"}}


class Started:
    """One start of the program in folder, which the test closes when it likes; run() below
    starts, closes and waits in one call.
    strace: a list of strace options to run the program under. measure_rss: take the peak
    resident size from /usr/bin/time, which starts the program from a small process (a fork of
    this script would count the script's own size). user: (uid, gid) to run it as, with no
    other groups (root only). args: the program's command line."""

    def __init__(self, prog, folder, *, strace=None, timeout=60.0, env_extra=None,
                 log_path=None, measure_rss=False, user=None, args=()):
        self.folder = folder
        self.own_log = log_path is None
        if self.own_log:
            fd, log_path = tempfile.mkstemp(prefix="vimtally-log-")
            os.close(fd)
        self.log_path = log_path
        as_user = {}
        if user is not None:
            os.chown(log_path, *user)
            as_user = {"user": user[0], "group": user[1], "extra_groups": []}
        env = base_environment(log_path)
        env.update(env_extra or {})
        # What the program remembers about a folder between runs (today's backup warning, the
        # journals of writes in place) starts afresh in each run, unless the test names a home;
        # the machine stays the same one.
        self.own_state = None
        if "HOME" not in (env_extra or {}) and "XDG_STATE_HOME" not in (env_extra or {}):
            self.own_state = fresh_folder()
            give_machine_name(self.own_state)
            env["XDG_STATE_HOME"] = self.own_state
        runtime = sanitizer_runtime(prog)
        if runtime:
            if env.get("LD_PRELOAD"):
                env["LD_PRELOAD"] = runtime + " " + env["LD_PRELOAD"]
            # On an X server libxkbcommon strndup()s atom names that are not NUL-terminated,
            # which is sound, but strict string checks read such a string to its end.
            env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":strict_string_checks=0"
        command = [prog, *args]
        if strace is not None:
            command = ["strace", "-f", "-qq"] + strace + ["--", prog]
        self.rss_path = None
        if measure_rss:
            fd, self.rss_path = tempfile.mkstemp(prefix="vimtally-rss-")
            os.close(fd)
            command = ["/usr/bin/time", "-f", "%M", "-o", self.rss_path] + command
        self.err = tempfile.TemporaryFile()
        self.started = time.monotonic()
        self.timeout = timeout
        self.deadline = self.started + timeout
        self.process = subprocess.Popen(command, cwd=folder, env=env,
                                        stdout=subprocess.DEVNULL, stderr=self.err, **as_user)
        try:
            wrapped = strace is not None or measure_rss
            self.pid = traced_child(self.process, prog, self.deadline) if wrapped \
                else self.process.pid
        except BaseException:
            self.kill()
            raise

    def ended(self):
        return ended(self.process)

    def wait_ready(self, idle_first=False):
        """Waits until the program takes SIGTERM as a close and, with idle_first, until its
        start-up is over and it waits for input; False when it ended (or never showed) first."""
        while self.pid is not None and not catches_sigterm(self.pid):
            if self.ended() or time.monotonic() > self.deadline:
                break
            time.sleep(0.002)
        if idle_first and self.pid is not None:
            self.wait_idle()
        return self.pid is not None and not self.ended()

    def wait_idle(self):
        """Waits until the program sleeps in its event loop: what input it had is handled."""
        quiet = 0
        while quiet < 3 and not self.ended() and time.monotonic() < self.deadline:
            quiet = quiet + 1 if waits_in_event_loop(self.pid) else 0
            time.sleep(0.01)

    def kill(self):
        if self.process.returncode is None:
            self.process.kill()
            self.process.wait()

    def wait(self):
        """Waits for the exit and returns its outcome."""
        try:
            while True:
                waited, status, usage = os.wait4(self.process.pid, os.WNOHANG)
                if waited:
                    break
                if time.monotonic() > self.deadline:
                    self.kill()
                    raise Hang("no exit within %.0f s in %s" % (self.timeout, self.folder))
                time.sleep(0.005)
            self.process.returncode = 0  # reaped here; keeps Popen from waiting again
        finally:
            self.kill()
        seconds = time.monotonic() - self.started
        code = os.waitstatus_to_exitcode(status)
        self.err.seek(0)
        with open(self.log_path, "rb") as log:
            messages = log.read().splitlines()
        if self.own_log:
            os.unlink(self.log_path)
        if self.own_state:
            remove_folder(self.own_state)
        peak = usage.ru_maxrss
        if self.rss_path:
            with open(self.rss_path) as f:
                peak = int(f.read().split()[-1])
            os.unlink(self.rss_path)
        return Outcome(self.pid, code, peak, seconds, messages, self.err.read())


def kill_after(delay):
    """For run()'s after_signal: kills the program (SIGKILL) delay seconds after the SIGTERM."""
    def kill_later(pid):
        time.sleep(delay)
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    return kill_later


def run(prog, folder, *, quit_signal=signal.SIGTERM, idle_first=False, after_signal=None,
        closer=None, **how):
    """Starts the program in folder (how: the options of Started), asks it to close with
    quit_signal once it can take one, and waits. after_signal(pid) runs right after the signal
    is sent (to kill it, say); a closer(pid) closes it some other way instead of the signal."""
    started = Started(prog, folder, **how)
    try:
        started.wait_ready(idle_first)
        pid = started.pid
        if pid is None or started.ended():
            pass
        elif closer:
            closer(pid)
        elif quit_signal is not None:
            os.kill(pid, quit_signal)
            if after_signal:
                after_signal(pid)
    except BaseException:
        started.kill()
        raise
    return started.wait()


class Checker:
    """The one record of a script's results, so that one run reports all of them.

    A failure always fails the script. A part that cannot run for want of something the
    machine lacks (a tool, root, a mount) is skipped, and the script counts as skipped when
    nothing failed; in CI, which installs everything these tests use, it is a failure."""

    def __init__(self):
        self.failures = []
        self.skipped = []

    def expect(self, condition, what):
        if not condition:
            self.fail(what)
        return condition

    def fail(self, what):
        self.failures.append(what)
        print("FAIL:", what, flush=True)
        return False

    def lacks(self, capability):
        """Records that a part could not run without capability; returns False."""
        if in_ci():
            return self.fail("CI lacks %s" % capability)
        self.skipped.append(capability)
        print("SKIP: no %s" % capability, flush=True)
        return False

    def has_tool(self, name):
        return shutil.which(name) is not None or self.lacks("%s installed" % name)

    def is_root(self, why):
        return os.geteuid() == 0 or self.lacks("root (%s)" % why)

    def can_strace(self):
        """strace is there and may trace here (a container can forbid ptrace)."""
        if not self.has_tool("strace"):
            return False
        probe = subprocess.run(["strace", "-f", "-qq", "-e", "trace=none", "--",
                                sys.executable, "-c", ""], capture_output=True)
        return probe.returncode == 0 or self.lacks(
            "ptrace for strace (%s)" % probe.stderr.decode(errors="replace").strip())

    def stop(self, what):
        """A failure the rest of the script cannot go on from."""
        self.fail(what)
        self.finish()

    def finish(self):
        if self.failures:
            print("%d check(s) failed" % len(self.failures), flush=True)
            sys.exit(1)
        if self.skipped:
            print("all checks that ran passed; skipped for want of: %s" % "; ".join(
                self.skipped), flush=True)
            sys.exit(SKIPPED)
        print("all checks passed", flush=True)
        sys.exit(0)


def main(body):
    """Runs body(check, prog) on the program named on the command line and exits with its
    result; an exception is a failure like any other."""
    if len(sys.argv) < 2:
        sys.exit("usage: %s <path to vimtally>" % sys.argv[0])
    prog = os.path.abspath(sys.argv[1])
    # Stopped from outside, the script still unmounts and removes what it made on the way out.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    check = Checker()
    try:
        body(check, prog)
    except Exception:  # noqa: BLE001 - reported as a failure with its traceback
        traceback.print_exc()
        check.fail("stopped by %s" % traceback.format_exc().strip().splitlines()[-1])
    check.finish()


def check_old_or_new(check, trial, folder, old, new):
    """Each data file holds exactly its old or its new content, and no temporary file is left."""
    files = snapshot(folder)
    left = temp_files(folder)
    check.expect(not left, "%s: temporary files left: %s" % (trial, left))
    for name in WRITE_ORDER:
        got = files.get(name)
        if got is None:
            check.fail("%s: %s is missing" % (trial, name))
        elif got != old.get(name) and got != new.get(name):
            check.fail("%s: %s is neither old nor new (%d bytes; old %d, new %d)" % (
                trial, name, len(got), len(old.get(name, b"")), len(new.get(name, b""))))
    return files


def expect_recovery(check, prog, trial, folder, new, **how):
    """The next start reads what the fault left without a message, and its exit writes the new
    files."""
    outcome = run(prog, folder, **how)
    check.expect(outcome.messages == [], "%s: next start said %s" % (trial, outcome.messages))
    files = snapshot(folder)
    check.expect(all(files.get(n) == new[n] for n in WRITE_ORDER),
                 "%s: the next start-and-exit did not give the new files" % trial)


def new_week(check, prog, old):
    """The files one start-and-exit makes of the stored week (old)."""
    folder = fresh_folder()
    write_files(folder, old)
    outcome = run(prog, folder)
    new = snapshot(folder)
    check.expect(outcome.messages == [], "reference run said %s" % outcome.messages)
    # Each file changes on its first cycle (see stored_week), or old and new cannot be told
    # apart below: a program that writes one back unchanged has lost a rule.
    same = [n for n in WRITE_ORDER if new.get(n, b"") == old[n]]
    if same:
        check.stop("the first start-and-exit leaves %s unchanged" % ", ".join(same))
    # The new files are what the program makes of themselves: recovery ends there.
    again = run(prog, folder)
    check.expect(again.messages == [] and snapshot(folder) == new,
                 "the new files are not read and written back unchanged")
    remove_folder(folder)
    return new


def start_and_exit(prog, files, **how):
    """Runs the program once in a fresh folder holding files; returns the outcome and the
    files it left."""
    folder = fresh_folder()
    try:
        write_files(folder, files)
        outcome = run(prog, folder, **how)
        return outcome, snapshot(folder)
    finally:
        remove_folder(folder)


def copy_for_other_users(prog):
    """A copy of the program that any user may run, in a folder of its own (remove it with
    remove_folder(os.path.dirname(copy))): the checkout it was built in may lie under a folder
    that other users cannot enter."""
    folder = fresh_folder()
    os.chmod(folder, 0o755)
    copy = os.path.join(folder, os.path.basename(prog))
    shutil.copy2(prog, copy)
    os.chmod(copy, 0o755)
    return copy


def nobody():
    user = pwd.getpwnam("nobody")
    return user.pw_uid, user.pw_gid


class RefusingFolders:
    """Folders of root's (0755) whose files nobody may write, where nobody's saves go in place,
    and nobody's home, where it keeps what it keeps outside the data folder."""

    def __init__(self, prog):
        self.prog = copy_for_other_users(prog)
        self.user = nobody()
        self.home = fresh_folder()
        # One machine all along, named from the start as in a home that ran Vimtally before: no
        # run makes the name, so traced runs all count the same calls.
        give_machine_name(os.path.join(self.home, ".local", "state"))
        for place, _, _ in os.walk(self.home):
            os.chown(place, *self.user)
        os.chown(os.path.join(self.home, ".local", "state", "vimtally", "machine-name"),
                 *self.user)
        self.how = {"user": self.user, "env_extra": {"HOME": self.home}}

    def folder(self, files):
        folder = fresh_folder()
        write_files(folder, files)
        for name in files:
            os.chown(os.path.join(folder, name), *self.user)
        os.chmod(folder, 0o755)
        return folder

    def run(self, folder, **how):
        return run(self.prog, folder, **dict(self.how, **how))

    def left_in_home(self):
        """Journals of writes in place left in nobody's home."""
        return [os.path.relpath(os.path.join(root, n), self.home)
                for root, dirs, files in os.walk(self.home) for n in files if "journal" in n]

    def close(self):
        remove_folder(os.path.dirname(self.prog))
        remove_folder(self.home)


def fresh_folder(parent=None):
    return tempfile.mkdtemp(prefix="vimtally-faults-", dir=parent)


def remove_folder(folder):
    shutil.rmtree(folder, ignore_errors=True)
