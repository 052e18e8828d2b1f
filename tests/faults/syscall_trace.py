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


IN_PLACE_FSYNC = re.compile(r"^(\d+)\s+fsync\((.*)$")
IN_PLACE_LOGGED = ["-y", "-s", "0", "-e", "trace=fsync"]


def parse_in_place(log_path, main_pid, folder):
    """The main thread's syncs of writes in place, in order: of the journal (step "journal"), of
    the folder it is in ("journal-dir"), of the data file ("fsync"), and of the journal's folder
    once the journal is removed ("removed")."""
    counts = 0
    calls = []
    folder = os.path.realpath(folder)
    with open(log_path, errors="replace") as log:
        lines = log.read().splitlines()
    for line in lines:
        match = IN_PLACE_FSYNC.match(line)
        if not match or int(match.group(1)) != main_pid:
            continue
        counts += 1
        fd = FD_PATH.match(match.group(2))
        path = fd.group(1) if fd else ""
        injected = "(INJECTED)" in line
        name = canonical(os.path.basename(path))
        if os.path.dirname(path) == folder and name in h.DATA_NAMES:
            step = "fsync"
        elif ".vimtally-journal-" in os.path.basename(path):
            step, name = "journal", ""
        elif calls and calls[-1].step in ("journal", "fsync"):
            step = "journal-dir" if calls[-1].step == "journal" else "removed"
            name = calls[-1].file
        else:
            step, name = "other", ""
        calls.append(Call("fsync", step, name, counts, injected))
    # The journal names no data file: every file of the close is written in place in turn here,
    # each beginning with its journal, so the n-th journal is the n-th file's, and its folder's
    # sync follows it.
    journals = 0
    for call in calls:
        if call.step == "journal":
            call.file = h.WRITE_ORDER[journals] if journals < len(h.WRITE_ORDER) else ""
            journals += 1
        elif call.step == "journal-dir":
            call.file = h.WRITE_ORDER[journals - 1] if 0 < journals <= len(h.WRITE_ORDER) else ""
    return [c for c in calls if c.step != "other" or c.injected]


def strike_each(prog, files, targets, injection, struck, make_folder=None, parse_log=parse,
                logged=LOGGED, **how):
    """One run on files per target, strace injecting injection(target) (say
    "write:error=ENOSPC") at the target's call number. struck(target, outcome, calls, folder)
    tells whether the run hit the target, and checks what it left when it did. Returns the
    (step, file) of the targets hit. make_folder(files) makes the folder of a run (a fresh one
    by default); how: more options of h.run."""
    fd, log = tempfile.mkstemp(prefix="vimtally-strace-")
    os.close(fd)
    if how.get("user"):
        os.chown(log, *how["user"])
    hit = set()
    for target in targets:
        number = target.number
        # Under load other threads' calls shift the count more: aim again a few times.
        for _ in range(8):
            if make_folder:
                folder = make_folder(files)
            else:
                folder = h.fresh_folder()
                h.write_files(folder, files)
            spec = "inject=%s:when=%d" % (injection(target), number)
            outcome = h.run(prog, folder, strace=logged + ["-o", log, "-e", spec], **how)
            calls = parse_log(log, outcome.pid, folder)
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
