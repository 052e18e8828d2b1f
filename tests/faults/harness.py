"""Runs the real program in a data folder and checks what it leaves on disk.

Every run is unattended: the error box is skipped and its texts go to a log file, so a test
reads the messages a user would have seen.
"""

import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

SKIP = 77

# Start-up reads them in this order; shut-down writes them in the other order below.
READ_ORDER = ["indsave.txt", "hfood.txt", "EXEsave.txt", "mem3.txt", "tot.cfg",
              "mem1.txt", "mem2.txt", "cfig.vtz"]
WRITE_ORDER = ["cfig.vtz", "mem1.txt", "mem2.txt", "mem3.txt", "tot.cfg",
               "Hfood.txt", "indsave.txt", "EXEsave.txt"]
DATA_NAMES = set(WRITE_ORDER)
TEMP_NAME = re.compile(r"^\.(.+)\.[A-Za-z0-9]{6}$")


def program_path():
    if len(sys.argv) < 2:
        sys.exit("usage: %s <path to vimtally>" % sys.argv[0])
    return os.path.abspath(sys.argv[1])


def skip(reason):
    print("SKIP:", reason)
    sys.exit(SKIP)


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
    """Every regular file of the folder, by its canonical data-file name."""
    files = {}
    for entry in os.scandir(folder):
        if entry.is_file(follow_symlinks=False):
            with open(entry.path, "rb") as f:
                files[canonical(entry.name)] = f.read()
    return files


def temp_files(folder):
    return sorted(n for n in os.listdir(folder) if TEMP_NAME.match(n))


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


def item_list(stem, count=4200):
    rng = random.Random(stem)
    names = [b"%s %05d" % (stem, i) for i in range(count)]
    rng.shuffle(names)
    return b"\n".join(names) + b"\n"


def stored_week():
    return {
        "indsave.txt": sheet_file(b"Cake"),
        "Hfood.txt": sheet_file(b"Salmon"),
        "EXEsave.txt": sheet_file(b"Run"),
        "mem1.txt": item_list(b"Salmon"),
        "mem2.txt": item_list(b"Cake"),
        "mem3.txt": item_list(b"Run"),
        "tot.cfg": b"1234\n" + b"\n".join(b"note %d" % i for i in range(4200)) + b"\n",
        "cfig.vtz": b"\n".join(b"%06d" % (i * 10) for i in range(4200)) + b"\n",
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


def traced_child(tracer_pid, deadline):
    path = "/proc/%d/task/%d/children" % (tracer_pid, tracer_pid)
    while time.monotonic() < deadline:
        try:
            with open(path) as f:
                children = f.read().split()
            if children:
                return int(children[0])
        except OSError:
            pass
        time.sleep(0.002)
    raise AssertionError("the traced program did not start")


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


def run(prog, folder, *, quit_signal=signal.SIGTERM, idle_first=False, after_signal=None,
        closer=None, strace=None, timeout=60.0, env_extra=None, log_path=None):
    """Starts the program in folder, asks it to close with quit_signal once it can take one,
    and waits. after_signal(pid) runs right after the signal is sent (to kill it, say); a
    closer(pid) closes it some other way instead of the signal.
    strace: a list of strace options to run the program under."""
    own_log = log_path is None
    if own_log:
        fd, log_path = tempfile.mkstemp(prefix="vimtally-log-")
        os.close(fd)
    env = base_environment(log_path)
    env.update(env_extra or {})
    command = [prog]
    if strace is not None:
        command = ["strace", "-f", "-qq"] + strace + ["--", prog]
    err = tempfile.TemporaryFile()
    started = time.monotonic()
    deadline = started + timeout
    process = subprocess.Popen(command, cwd=folder, env=env, stdout=subprocess.DEVNULL,
                               stderr=err)
    try:
        pid = process.pid if strace is None else traced_child(process.pid, deadline)
        while not catches_sigterm(pid):
            if process.poll() is not None or time.monotonic() > deadline:
                break
            time.sleep(0.002)
        if idle_first:
            quiet = 0
            while quiet < 3 and process.poll() is None and time.monotonic() < deadline:
                quiet = quiet + 1 if waits_in_event_loop(pid) else 0
                time.sleep(0.01)
        if closer and process.poll() is None:
            closer(pid)
        elif quit_signal is not None and process.poll() is None:
            os.kill(pid, quit_signal)
            if after_signal:
                after_signal(pid)
        while True:
            waited, status, usage = os.wait4(process.pid, os.WNOHANG)
            if waited:
                break
            if time.monotonic() > deadline:
                process.kill()
                os.wait4(process.pid, 0)
                raise Hang("no exit within %.0f s in %s" % (timeout, folder))
            time.sleep(0.005)
        process.returncode = 0  # reaped here; keeps Popen from waiting again
    finally:
        if process.returncode is None:
            process.kill()
            process.wait()
    seconds = time.monotonic() - started
    code = os.waitstatus_to_exitcode(status)
    err.seek(0)
    with open(log_path, "rb") as log:
        messages = log.read().splitlines()
    if own_log:
        os.unlink(log_path)
    return Outcome(pid, code, usage.ru_maxrss, seconds, messages, err.read())


class Checker:
    """Collects failures so that one run of a script reports all of them."""

    def __init__(self):
        self.failures = []

    def expect(self, condition, what):
        if not condition:
            self.failures.append(what)
            print("FAIL:", what, flush=True)
        return condition

    def finish(self):
        if self.failures:
            print("%d check(s) failed" % len(self.failures))
            sys.exit(1)
        print("all checks passed")
        sys.exit(0)


def check_old_or_new(check, trial, folder, old, new):
    """Each data file holds exactly its old or its new content, and nothing else is there."""
    files = snapshot(folder)
    check.expect(not temp_files(folder), "%s: temporary files left: %s" % (trial, temp_files(folder)))
    for name in WRITE_ORDER:
        got = files.get(name)
        if got is None:
            check.expect(False, "%s: %s is missing" % (trial, name))
        elif got != old.get(name) and got != new.get(name):
            check.expect(False, "%s: %s is neither old nor new (%d bytes; old %d, new %d)" % (
                trial, name, len(got), len(old.get(name, b"")), len(new.get(name, b""))))
    return files


def fresh_folder(parent=None):
    return tempfile.mkdtemp(prefix="vimtally-faults-", dir=parent)


def remove_folder(folder):
    shutil.rmtree(folder, ignore_errors=True)
