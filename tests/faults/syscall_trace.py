"""Finds, in an strace log of one run, the calls of the shut-down that write the data files,
and which of them an injection hit."""

import os
import re
from dataclasses import dataclass

from harness import TEMP_NAME, canonical

# 12345 fsync(7</tmp/d/.cfig.vtz.AbC123>) = 0
# 12345 rename("./.cfig.vtz.AbC123", "cfig.vtz") = -1 EIO (Input/output error) (INJECTED)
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
            temp = TEMP_NAME.match(os.path.basename(path))
            if temp and os.path.dirname(os.path.realpath(path)) == folder:
                call = Call(syscall, syscall, canonical(temp.group(1)), counts[syscall], injected)
            elif syscall == "fsync" and os.path.realpath(path) == folder and last_renamed:
                call = Call(syscall, "dirsync", last_renamed, counts[syscall], injected)
        else:
            names = QUOTED.findall(args)
            if len(names) == 2 and TEMP_NAME.match(os.path.basename(names[0])):
                last_renamed = canonical(os.path.basename(names[1]))
                call = Call(syscall, "rename", last_renamed, counts[syscall], injected)
        last_call = call
        if call:
            calls.append(call)
        elif injected:
            # An injection that hit some other call (the error log, a wake-up): no data step.
            calls.append(Call(syscall, "other", "", counts[syscall], True))
    return calls
