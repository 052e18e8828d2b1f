"""Finds, in an strace log of one run, the calls of the shut-down that write the data files,
and which of them an injection hit; aims an injection at each of them in turn."""

import os
import re
import tempfile
from dataclasses import dataclass

import harness as h
from harness import canonical, temp_target

# 12345 fsync(7</tmp/d/.cfig.vtz.vimtally-tmp-AbC123>) = 0
# 12345 rename("./.cfig.vtz.vimtally-tmp-AbC123", "cfig.vtz") = -1 EIO (Input/output error) (INJECTED)
CALL = re.compile(r"^(\d+)\s+(write|fsync|rename|renameat|renameat2)\((.*)$")
FD_PATH = re.compile(r"^\d+<([^>]*)>")
RESUMED = re.compile(r"^(\d+)\s+<\.\.\. (\w+) resumed>")
QUOTED = re.compile(r'"([^"]*)"')

# Options that make strace log what parse() reads; add -o <log> and the injection.
LOGGED = ["-y", "-s", "0", "-e", "trace=write,fsync,rename,renameat,renameat2"]


@dataclass
class Call:
    syscall: str  # write, fsync, rename...
    step: str  # write, fsync (the temporary file), rename, dirsync (after the rename)
    file: str  # the data file it is for
    number: int  # the how-manieth call of this syscall by the main thread, from 1
    injected: bool


def parse(log_path, main_pid, folder):
    """The main thread's calls on the data files, in order."""
    counts = {}
    calls = []
    last_renamed = None
    last_call = None
    folder = os.path.realpath(folder)
    with open(log_path, errors="replace") as log:
        lines = log.read().splitlines()
    for line in lines:
        resumed = RESUMED.match(line)
        if resumed and int(resumed.group(1)) == main_pid:
            # Another thread's line came between: the result is on this line.
            if "(INJECTED)" in line:
                if last_call is not None:
                    last_call.injected = True
                else:
                    syscall = resumed.group(2)
                    calls.append(Call(syscall, "other", "", counts.get(syscall, 0), True))
            continue
        match = CALL.match(line)
        if not match or int(match.group(1)) != main_pid:
            continue
        syscall, args = match.group(2), match.group(3)
        counts[syscall] = counts.get(syscall, 0) + 1
        injected = "(INJECTED)" in line
        call = None
        if syscall in ("write", "fsync"):
            fd = FD_PATH.match(args)
            path = fd.group(1) if fd else ""
            temp = temp_target(os.path.basename(path))
            if temp and os.path.dirname(os.path.realpath(path)) == folder:
                call = Call(syscall, syscall, temp, counts[syscall], injected)
            elif syscall == "fsync" and os.path.realpath(path) == folder and last_renamed:
                call = Call(syscall, "dirsync", last_renamed, counts[syscall], injected)
        else:
            names = QUOTED.findall(args)
            if len(names) == 2 and temp_target(os.path.basename(names[0])):
                last_renamed = canonical(os.path.basename(names[1]))
                call = Call(syscall, "rename", last_renamed, counts[syscall], injected)
        last_call = call
        if call:
            calls.append(call)
        elif injected:
            # An injection that hit some other call (the error log, a wake-up): no data step.
            calls.append(Call(syscall, "other", "", counts[syscall], True))
    return calls


# How each data file is replaced: the whole text into a temporary file, which is synced to
# disk, renamed over the data file, and then the rename itself is synced by a directory fsync.
STEPS = ["write", "fsync", "rename", "dirsync"]


def steps_text(steps):
    """[(file, step), ...] as "cfig.vtz: write fsync rename dirsync; mem1.txt: ..."."""
    by_file = []
    for file, step in steps:
        if not by_file or by_file[-1][0] != file:
            by_file.append((file, []))
        by_file[-1][1].append(step)
    return "; ".join("%s: %s" % (file, " ".join(s)) for file, s in by_file) or "none"


def shutdown_calls(check, prog, files):
    """The data-file calls of one start-and-exit on files, with nothing injected. Checks that
    they are every step of a safe replacement for each of the eight files in write order, so a
    sweep over them misses no step."""
    folder = h.fresh_folder()
    h.write_files(folder, files)
    log = folder + ".strace"
    outcome = h.run(prog, folder, strace=LOGGED + ["-o", log])
    calls = parse(log, outcome.pid, folder)
    h.remove_folder(folder)
    os.unlink(log)
    check.expect(outcome.status == 0 and outcome.messages == [],
                 "traced reference run: status %d, messages %s" % (outcome.status,
                                                                   outcome.messages))
    got = []
    for call in calls:
        # A text may take more than one write call.
        if not got or got[-1] != (call.file, call.step) or call.step != "write":
            got.append((call.file, call.step))
    want = [(file, step) for file in h.WRITE_ORDER for step in STEPS]
    check.expect(got == want, "the shut-down's steps on the data files are [%s], expected [%s]" % (
        steps_text(got), steps_text(want)))
    return calls


def strike_each(prog, files, targets, injection, struck):
    """One run on files per target, strace injecting injection(target) (say
    "write:error=ENOSPC") at the target's call number. struck(target, outcome, calls, folder)
    tells whether the run hit the target, and checks what it left when it did. Returns the
    (step, file) of the targets hit."""
    fd, log = tempfile.mkstemp(prefix="vimtally-strace-")
    os.close(fd)
    hit = set()
    for target in targets:
        number = target.number
        # Under load other threads' calls shift the count more: aim again a few times.
        for _ in range(8):
            folder = h.fresh_folder()
            h.write_files(folder, files)
            spec = "inject=%s:when=%d" % (injection(target), number)
            outcome = h.run(prog, folder, strace=LOGGED + ["-o", log, "-e", spec])
            calls = parse(log, outcome.pid, folder)
            done = struck(target, outcome, calls, folder)
            h.remove_folder(folder)
            if done:
                hit.add((target.step, target.file))
                break
            # The count of calls before the shut-down varies a little between runs: aim again
            # where the call was in this run.
            ours = [c for c in calls if c.step == target.step and c.file == target.file]
            if not ours or ours[0].number == number:
                break
            number = ours[0].number
    os.unlink(log)
    return hit
