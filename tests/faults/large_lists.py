"""A large item list makes the program start itself again with glibc's huge-page heap, which
halves the start-up of a million-line list on a virtual machine. The restart must change
nothing else: the same files, no message, a clean exit, the program's own name (pgrep -x finds
it); a small week is not restarted, and a GLIBC_TUNABLES the user set is left as it is."""

import os

import harness as h

TUNABLES = "GLIBC_TUNABLES"
HUGE_PAGE_HEAP = b"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"
# Over the 8 MiB from which the program restarts: about 10 MiB of 24-byte lines.
LARGE_LIST = h.item_list(b"Large item name", 440000)


def started_environment(prog, folder, env_extra):
    """The environment the running program's image was started with, its name (what pgrep and
    system monitors show), and the run's outcome."""
    started = h.Started(prog, folder, env_extra=env_extra)
    try:
        started.wait_ready(idle_first=True)
        with open("/proc/%d/environ" % started.pid, "rb") as f:
            environment = f.read().split(b"\0")
        with open("/proc/%d/comm" % started.pid) as f:
            name = f.read().strip()
        os.kill(started.pid, 15)
        return environment, name, started.wait()
    finally:
        started.kill()


def run_week(check, prog, week, env_extra, trial):
    folder = h.fresh_folder()
    try:
        h.write_files(folder, week)
        environment, name, outcome = started_environment(prog, folder, env_extra)
        check.expect(outcome.status == 0 and outcome.messages == [],
                     "%s: status %d, messages %s" % (trial, outcome.status, outcome.messages))
        check.expect(name == os.path.basename(prog)[:15],
                     "%s: the process is named %r" % (trial, name))
        return environment, h.snapshot(folder)
    finally:
        h.remove_folder(folder)


def main(check, prog):
    large = h.stored_week()
    large["mem1.txt"] = LARGE_LIST
    # Without GLIBC_TUNABLES in the test's own environment, whatever the machine sets.
    unset = {TUNABLES: ""}
    restarted, restarted_files = run_week(check, prog, large, unset, "large list")
    check.expect(HUGE_PAGE_HEAP in restarted, "a large list did not restart with the huge-page heap")

    users = b"glibc.malloc.check=0"
    kept, kept_files = run_week(check, prog, large, {TUNABLES: users.decode()}, "user's tunables")
    check.expect(b"GLIBC_TUNABLES=" + users in kept and HUGE_PAGE_HEAP not in kept,
                 "the user's GLIBC_TUNABLES was replaced")
    check.expect(restarted_files == kept_files,
                 "the restarted program wrote other files than one started once")

    small, _ = run_week(check, prog, h.stored_week(), unset, "small week")
    check.expect(HUGE_PAGE_HEAP not in small, "a small week was restarted")


if __name__ == "__main__":
    h.main(main)
