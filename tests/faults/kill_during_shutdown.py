"""kill -9 at any moment of the shut-down: every data file is old or new, never damaged; a
temporary file the kill leaves behind is removed by the next shut-down; a write in place that a
kill cuts short is completed by the next start."""

import os
import random
import signal
import statistics
import time
from concurrent.futures import ThreadPoolExecutor

import harness as h
import syscall_trace as trace


def check_after_kill(check, trial, folder, old, new):
    """Old or new, in write order (new files first); returns how many are new and temps left."""
    files = h.snapshot(folder)
    temps = h.temp_files(folder)
    got = []
    for name in h.WRITE_ORDER:
        content = files.get(name)
        if content == new[name]:
            got.append("new")
        elif content == old[name]:
            got.append("old")
        else:
            check.fail("%s: %s damaged (%s bytes)" % (
                trial, name, "missing" if content is None else len(content)))
            got.append("bad")
    first_old = got.index("old") if "old" in got else len(got)
    check.expect(got == ["new"] * first_old + ["old"] * (len(got) - first_old),
                 "%s: files out of order: %s" % (trial, got))
    return first_old, len(temps)


def expect_recovery(check, prog, trial, folder, new):
    h.expect_recovery(check, prog, trial, folder, new)
    check.expect(not h.temp_files(folder),
                 "%s: stale temporary files not removed: %s" % (trial, h.temp_files(folder)))


def shutdown_seconds(prog, old, runs=5):
    """How long the shut-down takes, from SIGTERM in the idle event loop to the exit."""
    times = []
    for _ in range(runs):
        folder = h.fresh_folder()
        h.write_files(folder, old)
        sent = []
        h.run(prog, folder, idle_first=True, after_signal=lambda pid: sent.append(time.monotonic()))
        times.append(time.monotonic() - sent[0])
        h.remove_folder(folder)
    return statistics.median(times)


def random_kills(check, prog, old, new, trials, window):
    outcomes = {}
    temps_left = 0

    def one(seed):
        rng = random.Random(seed)
        delay = rng.uniform(0, window)
        folder = h.fresh_folder()
        h.write_files(folder, old)

        h.run(prog, folder, idle_first=True, after_signal=h.kill_after(delay))
        trial = "kill %.1f ms after SIGTERM (seed %d)" % (delay * 1000, seed)
        result = check_after_kill(check, trial, folder, old, new)
        expect_recovery(check, prog, trial, folder, new)
        h.remove_folder(folder)
        return result

    with ThreadPoolExecutor(max_workers=max(1, min(4, os.cpu_count() or 1))) as pool:
        for written, temps in pool.map(one, range(trials)):
            outcomes[written] = outcomes.get(written, 0) + 1
            temps_left += temps
    return outcomes, temps_left


def strace_kills(check, prog, old, new):
    """SIGKILL at each write, fsync and rename of the shut-down, and at the directory sync that
    follows each rename."""
    targets = trace.shutdown_calls(check, prog, old)
    temps_left = 0

    def struck(target, outcome, calls, folder):
        nonlocal temps_left
        last = calls[-1] if calls else None
        if outcome.status != -signal.SIGKILL or not last or last.step != target.step \
                or last.file != target.file:
            return False
        trial = "SIGKILL at %s of %s" % (target.step, target.file)
        written, temps = check_after_kill(check, trial, folder, old, new)
        k = h.WRITE_ORDER.index(target.file)
        check.expect(written == (k + 1 if target.step == "dirsync" else k),
                     "%s: %d files new" % (trial, written))
        temps_left += temps
        expect_recovery(check, prog, trial, folder, new)
        return True

    hit = trace.strike_each(prog, old, targets,
                            lambda target: "%s:signal=SIGKILL" % target.syscall, struck)
    missed = {(t.step, t.file) for t in targets} - hit
    check.expect(not missed, "SIGKILL never hit: %s" % sorted(missed))
    return len(hit), temps_left


def in_place_week():
    """The stored week, with a sheet file that shrinks when saved (rows past its count are not
    written back): a write in place cut before the file is cut to length leaves its old tail."""
    week = h.stored_week()
    week["Hfood.txt"] += b"".join(b"a line past the rows %05d\n" % i for i in range(20000))
    return week


def after_next_start(check, places, trial, folder, old, new):
    """The next start reads a whole old or new version of every file: killed once it runs, it
    leaves each file old or new, in write order; its next start and exit gives the new files."""
    def kill_when_idle(pid):
        os.kill(pid, signal.SIGKILL)

    started = h.Started(places.prog, folder, **places.how)
    try:
        started.wait_ready(idle_first=True)
        if not started.ended():
            kill_when_idle(started.pid)
        started.wait()
    finally:
        started.kill()
    written, _ = check_after_kill(check, trial + ", then the next start", folder, old, new)
    outcome = places.run(folder)
    check.expect(outcome.messages == [] and h.snapshot(folder) == new,
                 "%s: the next start and exit did not give the new files (messages %s)" % (
                     trial, outcome.messages))
    check.expect(not places.left_in_home(), "%s: left %s" % (trial, places.left_in_home()))
    return written


def in_place_kills(check, prog):
    """A folder that refuses new files makes every save a write in place, which a kill can cut
    in two. Whenever the program dies, the next start finds a whole old or new version of each
    file: killed at the cut of each file to its length (strace), and at many moments of the
    shut-down."""
    if not check.is_root("to run the program as another user"):
        return
    places = h.RefusingFolders(prog)
    try:
        old = in_place_week()
        folder = places.folder(old)
        places.run(folder)
        new = h.snapshot(folder)
        h.remove_folder(folder)
        if check.can_strace():
            for k, name in enumerate(h.WRITE_ORDER):
                folder = places.folder(old)
                outcome = places.run(folder, strace=[
                    "-e", "trace=ftruncate", "-e", "inject=ftruncate:signal=SIGKILL:when=%d" % (
                        k + 1)])
                trial = "SIGKILL at the cut of %s" % name
                if check.expect(outcome.status == -signal.SIGKILL, "%s: status %d" % (
                        trial, outcome.status)):
                    written = after_next_start(check, places, trial, folder, old, new)
                    check.expect(written == k + 1, "%s: %d files new" % (trial, written))
                h.remove_folder(folder)
        random_in_place_kills(check, places, old, new)
    finally:
        places.close()


def random_in_place_kills(check, places, old, new):
    trials = int(os.environ.get("VIMTALLY_IN_PLACE_KILL_TRIALS", "30"))
    times = []
    for _ in range(3):
        folder = places.folder(old)
        sent = []
        places.run(folder, idle_first=True, after_signal=lambda pid: sent.append(time.monotonic()))
        times.append(time.monotonic() - sent[0])
        h.remove_folder(folder)
    window = max(0.020, statistics.median(times) * 1.3)
    outcomes = {}
    for seed in range(trials):
        delay = random.Random(seed).uniform(0, window)
        folder = places.folder(old)

        places.run(folder, idle_first=True, after_signal=h.kill_after(delay))
        trial = "in place, kill %.1f ms after SIGTERM" % (delay * 1000)
        written = after_next_start(check, places, trial, folder, old, new)
        outcomes[written] = outcomes.get(written, 0) + 1
        h.remove_folder(folder)
    print("in-place kills: %d trials, killed 0-%.1f ms after SIGTERM; files new after the next "
          "start: %s" % (trials, window * 1000, dict(sorted(outcomes.items()))))
    check.expect(len(outcomes) > 2, "the kills did not spread over the shut-down: %s" % outcomes)


def main(check, prog):
    trials = int(os.environ.get("VIMTALLY_KILL_TRIALS", "200"))
    old = h.stored_week()
    _, new = h.start_and_exit(prog, old)

    started = time.monotonic()
    shutdown = shutdown_seconds(prog, old)
    window = max(0.020, shutdown * 1.3)
    outcomes, temps = random_kills(check, prog, old, new, trials, window)
    print("random kills: %d trials in %.1f s; shut-down takes %.1f ms, killed 0-%.1f ms after "
          "SIGTERM; files new when killed: %s; temporary files left: %d" % (
              trials, time.monotonic() - started, shutdown * 1000, window * 1000,
              dict(sorted(outcomes.items())), temps))
    check.expect(len(outcomes) > 2, "the kills did not spread over the shut-down: %s" % outcomes)

    if check.can_strace():
        started = time.monotonic()
        count, temps = strace_kills(check, prog, old, new)
        print("strace kills: %d calls hit in %.1f s; temporary files left: %d" % (
            count, time.monotonic() - started, temps))

    in_place_kills(check, prog)


if __name__ == "__main__":
    h.main(main)
