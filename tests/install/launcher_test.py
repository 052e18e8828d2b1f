"""The launcher chooses the data folder, makes it with the week a first close writes, and starts
the program there; without HOME or a display, or run by root for a folder inside another user's,
it stops with a message instead; --help, --version and a mistaken option are answered before any
folder is made. Runs the build tree's copy of the launcher (the one scripts/run.sh uses) on the
offscreen platform; the program quits after its first frame.

    launcher_test.py <launcher> <program>
"""

import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile

import session as s


def run(launcher, env, cwd, log, args=()):
    base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "QT_QPA_PLATFORM": "offscreen",
            "LC_ALL": "C.UTF-8", "VIMTALLY_EXIT_WHEN_IDLE": "1", "VIMTALLY_NO_ERROR_BOX": "1",
            "VIMTALLY_ERROR_LOG": log}
    base.update({k: v for k, v in env.items() if v is not None})
    for name in [k for k, v in env.items() if v is None]:
        base.pop(name, None)
    return subprocess.run([launcher, *args], env=base, cwd=cwd, capture_output=True, text=True,
                          timeout=120)


def files_in(folder):
    found = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and not name.startswith("."):
            with open(path, "rb") as f:
                found[name] = (f.read(), os.stat(path).st_mode & 0o777)
    return found


def first_week(launcher, program, failures):
    """The files the launcher gives a folder it makes are, byte for byte, those the program
    writes at its first close in an empty folder, and the user's alone. The launcher runs here
    with a stand-in for the program, so the folder holds what the launcher put there."""
    with tempfile.TemporaryDirectory(prefix="vimtally-launcher-") as top:
        empty = os.path.join(top, "empty")
        os.mkdir(empty)
        log = os.path.join(top, "errors.log")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", VIMTALLY_EXIT_WHEN_IDLE="1",
                   VIMTALLY_NO_ERROR_BOX="1", VIMTALLY_ERROR_LOG=log)
        subprocess.run([program], cwd=empty, env=env, capture_output=True, timeout=120)
        closed = {name: content for name, (content, _) in files_in(empty).items()}

        stand_in = os.path.join(top, "program")
        with open(stand_in, "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
        os.chmod(stand_in, 0o755)
        with open(launcher) as f:
            text = re.sub(r"^program=.*$", lambda m: 'program="%s"' % stand_in, f.read(),
                          count=1, flags=re.M)
        # The first week as installed, readable by all, and a common umask: the files are the
        # user's alone only if the launcher makes them so itself.
        source = re.search(r'^first_week="?([^"\n]*)"?$', text, flags=re.M).group(1)
        installed = os.path.join(top, "first-week")
        shutil.copytree(source, installed)
        for name in os.listdir(installed):
            os.chmod(os.path.join(installed, name), 0o644)
        text = re.sub(r"^first_week=.*$", lambda m: 'first_week="%s"' % installed, text,
                      count=1, flags=re.M)
        copy = os.path.join(top, "launcher")
        with open(copy, "w") as f:
            f.write(text)
        os.chmod(copy, 0o755)
        data = os.path.join(top, "data")
        umask = os.umask(0o022)
        try:
            result = run(copy, {"VIMTALLY_DATA": data}, top, log)
        finally:
            os.umask(umask)
        given = files_in(data) if os.path.isdir(data) else {}
        if result.returncode != 0 or sorted(closed) != sorted(given) or len(closed) != 8:
            failures.append("first week: status %d, the launcher gave %s, the first close wrote "
                            "%s" % (result.returncode, sorted(given), sorted(closed)))
        for name in sorted(set(closed) & set(given)):
            if given[name][0] != closed[name]:
                failures.append("first week: %s is %r, the first close writes %r"
                                % (name, given[name][0], closed[name]))
            if given[name][1] != 0o600:
                failures.append("first week: %s has mode %o, not 600" % (name, given[name][1]))


def options(launcher, failures):
    """--help, --version and a mistake are answered without a display and make no folder."""
    with tempfile.TemporaryDirectory(prefix="vimtally-launcher-") as top:
        env = {"HOME": top, "XDG_DATA_HOME": None, "VIMTALLY_DATA": None,
               "QT_QPA_PLATFORM": None, "DISPLAY": None, "WAYLAND_DISPLAY": None}
        log = os.path.join(top, "errors.log")
        for args, status, said in [(["--version"], 0, "Vimtally 1.0\n"),
                                   (["--help"], 0, "Usage: vimtally"),
                                   (["--colour"], 2, "vimtally: Unknown option 'colour'.")]:
            result = run(launcher, env, top, log, args)
            if result.returncode != status or said not in result.stdout + result.stderr:
                failures.append("%s: status %d, printed %r" % (
                    " ".join(args), result.returncode, result.stdout + result.stderr))
        # An answer lost on the way (a full disk, a closed output) fails the launcher too.
        for args, output, reason in [("--help", ">/dev/full", "No space left on device"),
                                     ("--version", ">&-", "Bad file descriptor")]:
            result = run("sh", env, top, log,
                         ["-c", 'exec "$0" "$@" ' + output, launcher, args])
            if result.returncode != 1 or reason not in result.stderr:
                failures.append("%s %s: status %d, stderr %r" % (
                    args, output, result.returncode, result.stderr))
        if os.listdir(top):
            failures.append("the options made %s" % os.listdir(top))


REFUSED = "Vimtally will not run as root in a folder that belongs to another user (nobody)"


def root_in_a_users_folder(launcher, failures):
    """Root (sudo, say) with a data folder inside another user's: the launcher makes no folder
    there, and the program, started in one that exists, refuses; neither leaves a file."""
    if os.geteuid() != 0:
        print("SKIP: root in a user's folder: not run as root")
        return
    user = pwd.getpwnam("nobody")
    for name, data, exists in [("to be made", "users/new/vimtally", False),
                               ("existing", "users/week", True)]:
        with tempfile.TemporaryDirectory(prefix="vimtally-launcher-") as top:
            users = os.path.join(top, "users")
            os.makedirs(os.path.join(top, data) if exists else users)
            for root, dirs, _ in os.walk(users):
                for folder in [root] + [os.path.join(root, d) for d in dirs]:
                    os.chown(folder, user.pw_uid, user.pw_gid)
            before = sorted(os.walk(users))
            log = os.path.join(top, "errors.log")
            result = run(launcher, {"HOME": top, "VIMTALLY_DATA": os.path.join(top, data)}, top,
                         log)
            shown = result.stderr
            if os.path.exists(log):
                with open(log) as errors:
                    shown += errors.read()
            problems = []
            if result.returncode != 1 or REFUSED not in shown:
                problems.append("exit status %d, said %r" % (result.returncode, shown.strip()))
            if sorted(os.walk(users)) != before:
                problems.append("made %s" % sorted(os.walk(users)))
            if problems:
                failures.append("root, a data folder %s in another user's: %s" % (
                    name, "; ".join(problems)))


def main():
    launcher = os.path.abspath(sys.argv[1])
    program = os.path.abspath(sys.argv[2])
    failures = []
    root_in_a_users_folder(launcher, failures)
    first_week(launcher, program, failures)
    options(launcher, failures)
    # (name, environment, expected data folder or None, text expected on stderr); in the
    # environment and the folder, {top} is the case's own folder, whose home/ exists.
    cases = [
        ("HOME's default", {}, "home/.local/share/vimtally", ""),
        ("absolute XDG_DATA_HOME", {"XDG_DATA_HOME": "{top}/xdg"}, "xdg/vimtally", ""),
        ("relative XDG_DATA_HOME is ignored", {"XDG_DATA_HOME": "rel/share"},
         "home/.local/share/vimtally", "ignoring XDG_DATA_HOME=rel/share"),
        ("VIMTALLY_DATA wins", {"XDG_DATA_HOME": "{top}/xdg", "VIMTALLY_DATA": "{top}/mine"},
         "mine", ""),
        # A relative folder is taken from where the launcher starts, never through cd's own
        # forms ("-" is $OLDPWD to cd, and a name starting with "-" an option).
        ("relative VIMTALLY_DATA", {"VIMTALLY_DATA": "week/data"}, "started-here/week/data", ""),
        ("VIMTALLY_DATA=-", {"VIMTALLY_DATA": "-", "OLDPWD": "{top}/home"}, "started-here/-", ""),
        ("VIMTALLY_DATA=-P", {"VIMTALLY_DATA": "-P"}, "started-here/-P", ""),
        ("no HOME, absolute XDG_DATA_HOME", {"HOME": None, "XDG_DATA_HOME": "{top}/xdg"},
         "xdg/vimtally", ""),
        ("no HOME", {"HOME": None}, None, "HOME is not set"),
        ("empty HOME", {"HOME": ""}, None, "HOME is not set"),
        ("no HOME, relative XDG_DATA_HOME", {"HOME": None, "XDG_DATA_HOME": "rel"}, None,
         "HOME is not set"),
        ("no display", {"QT_QPA_PLATFORM": None, "DISPLAY": None, "WAYLAND_DISPLAY": None},
         None, "needs a graphical display"),
        # A folder that exists is the user's: given nothing, its first start says what is
        # missing, as the program run there directly does.
        ("an empty data folder that exists", {"VIMTALLY_DATA": "{top}/home/week"}, "home/week",
         ""),
    ]
    for name, case_env, expected, message in cases:
        with tempfile.TemporaryDirectory(prefix="vimtally-launcher-") as top:
            home = os.path.join(top, "home")
            work = os.path.join(top, "started-here")
            os.makedirs(home)
            os.makedirs(work)
            env = {"HOME": home, "XDG_DATA_HOME": None, "VIMTALLY_DATA": None}
            env.update({k: v if v is None else v.format(top=top) for k, v in case_env.items()})
            log = os.path.join(top, "errors.log")
            existed = env.get("VIMTALLY_DATA") == os.path.join(home, "week")
            if existed:
                os.mkdir(env["VIMTALLY_DATA"], 0o700)
            result = run(launcher, env, work, log)
            problems = []
            if message not in result.stderr:
                problems.append("stderr lacks %r" % message)
            if "unbound variable" in result.stderr:
                problems.append("the shell's own error instead of a message")
            if expected is None:
                if result.returncode != 1:
                    problems.append("exit status %d, not 1" % result.returncode)
                # Stopped before making any folder.
                if os.listdir(home) or sorted(os.listdir(top)) != ["home", "started-here"]:
                    problems.append("made folders: %s" % sorted(os.listdir(top)))
            else:
                folder = os.path.join(top, expected)
                shown = ""
                if os.path.exists(log):
                    with open(log) as errors:
                        shown = errors.read().strip()
                # A folder the launcher made opens quietly; one that existed empty tells.
                told = "Cannot open file indsave.txt." if existed else ""
                if result.returncode != 0 or shown != told:
                    problems.append("exit status %d, the program said %r" % (
                        result.returncode, shown))
                elif s.data_folder_files(folder) != s.DATA_FILES:
                    problems.append("data files missing from %s" % folder)
                elif os.stat(folder).st_mode & 0o777 != 0o700:
                    problems.append("%s has mode %o, not 700" % (folder, os.stat(folder).st_mode))
            # Nothing may land where the launcher was started, but a data folder asked for there.
            asked = [] if expected is None or not expected.startswith("started-here/") else \
                [expected.split("/")[1]]
            if os.listdir(work) != asked:
                problems.append("left in the starting folder: %s" % os.listdir(work))
            if problems:
                failures.append("%s: %s\n  stderr: %s" % (name, "; ".join(problems),
                                                          result.stderr.strip()))
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
