"""The program's command line, as a user types it: --help and --version answer and end with 0,
or with 1 and the reason on standard error when the answer cannot be written; a mistake says so
on standard error and ends with 2; none of them needs a display or touches the
folder. Qt's own options still start the window."""

import os
import subprocess

import harness as h


def run_bare(prog, folder, *args, env_extra=None, output=None):
    """The program with no display at all, as over ssh or in a script; output, when given, is a
    shell redirection of its standard output, as a script would write it."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(env_extra or {})
    command = [prog, *args]
    if output:
        command = ["sh", "-c", 'exec "$0" "$@" ' + output, *command]
    return subprocess.run(command, cwd=folder, env=env, capture_output=True, timeout=30)


# Where an answer is lost, and the reason the program gives.
LOST_OUTPUTS = [(">/dev/full", b"No space left on device"), (">&-", b"Bad file descriptor")]


def answers(check, prog):
    folder = h.fresh_folder()
    try:
        for option in ("--help", "-h"):
            done = run_bare(prog, folder, option)
            text = done.stdout.decode()
            check.expect(done.returncode == 0 and done.stderr == b"",
                         "%s: status %d, stderr %r" % (option, done.returncode, done.stderr))
            for said in ("Usage: vimtally", "--version", "VIMTALLY_DATA", "XDG_DATA_HOME",
                         "~/.local/share/vimtally", "vimtally-backups/"):
                check.expect(said in text, "%s does not say %r:\n%s" % (option, said, text))
        for option in ("--version", "-v"):
            done = run_bare(prog, folder, option)
            check.expect((done.returncode, done.stdout, done.stderr) == (0, b"Vimtally 1.0\n", b""),
                         "%s: %r" % (option, done))
        # A script that reads the answer must learn that it never came.
        for option, what in (("--help", b"help"), ("--version", b"version"), ("-v", b"version")):
            for output, reason in LOST_OUTPUTS:
                done = run_bare(prog, folder, option, output=output)
                check.expect((done.returncode, done.stderr) ==
                             (1, b"vimtally: cannot write the " + what + b": " + reason + b"\n"),
                             "%s %s: status %d, stderr %r" % (option, output, done.returncode,
                                                              done.stderr))
        mistakes = {("--bogus",): b"Unknown option 'bogus'.",
                    ("-x",): b"Unknown option 'x'.",
                    ("-platform",): b"Missing value after '-platform'.",
                    ("notes.txt",): b"Unexpected argument 'notes.txt'."}
        for args, error in mistakes.items():
            done = run_bare(prog, folder, *args)
            check.expect(done.returncode == 2 and done.stdout == b"" and done.stderr ==
                         b"vimtally: " + error + b"\nTry 'vimtally --help' for more information.\n",
                         "%s: status %d, stderr %r" % (args, done.returncode, done.stderr))
        # Asked by the launcher before it makes a data folder: the window would start (3), or
        # the answer is given as ever.
        checked = {"VIMTALLY_CHECK_ARGUMENTS": "1"}
        done = run_bare(prog, folder, "-platform", "offscreen", "-reverse", env_extra=checked)
        check.expect((done.returncode, done.stdout, done.stderr) == (3, b"", b""),
                     "the argument check: %r" % done)
        done = run_bare(prog, folder, "--version", env_extra=checked)
        check.expect((done.returncode, done.stdout) == (0, b"Vimtally 1.0\n"),
                     "the argument check of --version: %r" % done)
        check.expect(os.listdir(folder) == [], "the folder holds %s" % os.listdir(folder))
    finally:
        h.remove_folder(folder)


def qt_options_start_the_window(check, prog):
    """-platform is Qt's: taken by the application object, it starts the window as ever."""
    folder = h.fresh_folder()
    try:
        old = h.stored_week()
        _, new = h.start_and_exit(prog, old)
        h.write_files(folder, old)
        outcome = h.run(prog, folder, args=("-platform", "offscreen"),
                        env_extra={"QT_QPA_PLATFORM": "xcb", "DISPLAY": ""})
        check.expect(outcome.status == 0 and outcome.messages == [],
                     "-platform offscreen: status %d, messages %s, stderr %r" % (
                         outcome.status, outcome.messages, outcome.stderr))
        check.expect(h.snapshot(folder) == new, "-platform offscreen: the week was not saved")
    finally:
        h.remove_folder(folder)


def main(check, prog):
    answers(check, prog)
    qt_options_start_the_window(check, prog)


if __name__ == "__main__":
    h.main(main)
