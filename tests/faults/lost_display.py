"""The X server ends under the open window (a crash, or the session's end): the program writes
the eight files as a normal close does before it ends with the platform's status 1."""

import os
import signal

import harness as h
import screen


def lose_display(check, prog, old, new, how):
    trial = "X server ended by %s" % how.name
    with screen.xvfb(check) as (server, display):
        if server is None:
            return
        folder = h.fresh_folder()
        h.write_files(folder, old)

        def end_server(pid):
            window = screen.first_visible_window(display, "^Vimtally <Main Screen>$", pid)
            if check.expect(window is not None, "%s: no window shown" % trial):
                os.kill(server.pid, how)
            else:
                os.kill(pid, signal.SIGTERM)

        outcome = h.run(prog, folder, **screen.on_screen(display, quit_signal=None,
                                                         closer=end_server))
        check.expect(outcome.status == 1, "%s: exit status %d, stderr %s" % (
            trial, outcome.status, outcome.stderr[-500:]))
        check.expect(outcome.messages == [], "%s: messages %s" % (trial, outcome.messages))
        files = h.snapshot(folder)
        check.expect(files == new, "%s: not saved: %s" % (
            trial, [n for n in h.WRITE_ORDER if files.get(n) != new[n]]))
        check.expect(not h.temp_files(folder), "%s: temporary files left" % trial)
        h.remove_folder(folder)


def main(check, prog):
    old = h.stored_week()
    new = h.new_week(check, prog, old)
    for how in (signal.SIGTERM, signal.SIGKILL):
        lose_display(check, prog, old, new, how)


if __name__ == "__main__":
    h.main(main)
