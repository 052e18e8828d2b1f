"""Starting the program again while it runs in the folder, as a user does from the menu: the
running copy's window comes forward and takes the focus, and the second start ends with status
0, having read and written no data file. Where the running copy cannot be reached, the second
start says that the program is already open there, as it always did."""

import os
import re
import signal
import subprocess
import tempfile
import time

import harness as h
import screen

ALREADY_OPEN = [b"Vimtally is already open in this folder."]


def stacking(display):
    """The top-level windows of the screen, bottom first, as X stacks them."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, check=True).stdout
    # xwininfo lists the children top first.
    return [int(w, 16) for w in reversed(re.findall(r"^\s+(0x[0-9a-f]+)", tree, re.M))]


def focused(display):
    found = subprocess.run(["xdotool", "getwindowfocus"], env=dict(os.environ, DISPLAY=display),
                           capture_output=True, text=True)
    return int(found.stdout.strip() or 0)


def data_files_opened(strace_log):
    with open(strace_log, errors="replace") as log:
        paths = re.findall(r'open(?:at2?)?\(.*?"([^"]*)"', log.read())
    return sorted({os.path.basename(p) for p in paths
                   if h.canonical(os.path.basename(p)) in h.DATA_NAMES})


def second_start(check, prog, folder, runtime, how):
    """Starts the program again in folder and waits for it; its outcome and the data files it
    opened (None without strace)."""
    traced = check.can_strace()
    log = os.path.join(runtime, "second.strace")
    how = dict(how, env_extra=dict(how.get("env_extra", {}), XDG_RUNTIME_DIR=runtime))
    second = h.Started(prog, folder, timeout=20,
                       strace=["-e", "trace=open,openat,openat2", "-o", log] if traced else None,
                       **how)
    outcome = second.wait()
    return outcome, (data_files_opened(log) if traced else None)


def raised(check, prog, old):
    with screen.xvfb(check) as (server, display):
        if server is None:
            return
        folder, runtime = h.fresh_folder(), tempfile.mkdtemp(prefix="vimtally-runtime-")
        on_screen = screen.on_screen(display, {"XDG_RUNTIME_DIR": runtime})
        h.write_files(folder, old)
        first = h.Started(prog, folder, **on_screen)
        cover = None
        try:
            window = screen.first_visible_window(display, "^Vimtally", first.pid)
            if not check.expect(window is not None, "raised: no window shown"):
                return
            first.wait_idle()
            # Another program's window over ours, with the focus.
            cover = subprocess.Popen(["xmessage", "-geometry", "1280x800+0+0", "covering"],
                                     env=dict(os.environ, DISPLAY=display))
            covering = screen.first_visible_window(display, "^xmessage$", cover.pid)
            if not check.expect(covering is not None, "raised: the covering window did not show"):
                return
            screen.xdotool(display, "windowfocus", "--sync", covering)
            check.expect(stacking(display)[-1] == covering, "raised: not covered to begin with")
            before = {n: os.stat(os.path.join(folder, n)).st_mtime_ns for n in os.listdir(folder)}

            started = time.monotonic()
            outcome, opened = second_start(check, prog, folder, runtime, on_screen)
            seconds = time.monotonic() - started
            check.expect(outcome.status == 0 and outcome.messages == [],
                         "raised: the second start gave %d and %s" % (outcome.status,
                                                                      outcome.messages))
            check.expect(opened in (None, []), "raised: the second start opened %s" % opened)
            first.wait_idle()
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline and stacking(display)[-1] != window:
                time.sleep(0.05)
            check.expect(stacking(display)[-1] == window,
                         "raised: the running window is not on top")
            check.expect(focused(display) == window,
                         "raised: the focus is on %x, not %x" % (focused(display), window))
            after = {n: os.stat(os.path.join(folder, n)).st_mtime_ns for n in os.listdir(folder)}
            check.expect(after == before, "raised: the folder changed")
            print("raised: the second start ended after %.2f s" % seconds)

            os.kill(first.pid, signal.SIGTERM)
            outcome = first.wait()
            check.expect(outcome.status == 0 and outcome.messages == [],
                         "raised: the running copy closed with %d and %s" % (
                             outcome.status, outcome.messages))
            check.expect(not [n for n in os.listdir(runtime) if n.endswith(".socket")],
                         "raised: the closed copy left its socket")
        finally:
            if cover:
                cover.kill()
                cover.wait()
            first.kill()
            h.remove_folder(folder)
            h.remove_folder(runtime)


def unreachable(check, prog, old):
    """A running copy whose socket is gone, or that does not answer (stopped): the message of
    old, and nothing read or written."""
    for how in ("socket removed", "copy stopped"):
        folder, runtime = h.fresh_folder(), tempfile.mkdtemp(prefix="vimtally-runtime-")
        h.write_files(folder, old)
        first = h.Started(prog, folder, env_extra={"XDG_RUNTIME_DIR": runtime})
        try:
            if not check.expect(first.wait_ready(idle_first=True), "%s: no first copy" % how):
                continue
            sockets = [n for n in os.listdir(runtime) if n.endswith(".socket")]
            if not check.expect(len(sockets) == 1, "%s: sockets %s" % (how, sockets)):
                continue
            if how == "socket removed":
                os.unlink(os.path.join(runtime, sockets[0]))
            else:
                os.kill(first.pid, signal.SIGSTOP)
            before = h.snapshot(folder)
            outcome, opened = second_start(check, prog, folder, runtime, {})
            check.expect(outcome.status == 1 and outcome.messages == ALREADY_OPEN,
                         "%s: the second start gave %d and %s" % (how, outcome.status,
                                                                  outcome.messages))
            check.expect(opened in (None, []), "%s: the second start opened %s" % (how, opened))
            check.expect(h.snapshot(folder) == before, "%s: the files changed" % how)
            os.kill(first.pid, signal.SIGCONT)
        finally:
            first.kill()
            h.remove_folder(folder)
            h.remove_folder(runtime)


def main(check, prog):
    old = h.stored_week()
    raised(check, prog, old)
    unreachable(check, prog, old)


if __name__ == "__main__":
    h.main(main)
