"""The package installs with apt, answers --version and --help, starts quietly from its menu
entry's Exec line in a fresh HOME under Xvfb, keeps its files in ~/.local/share/vimtally, and
removes cleanly, leaving them. Changes the machine, so only on CI or with
VIMTALLY_INSTALL_TESTS=1, as root; the package comes from package_test.py.

    deb_install_test.py <package dir>
"""

import glob
import os
import re
import shlex
import signal
import subprocess
import sys
import tempfile

import session as s

ENTRY = "/usr/share/applications/%s.desktop" % s.APP_ID
PROGRAM = "/usr/libexec/vimtally/vimtally"


def apt_get(*arguments):
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "-o", "DPkg::Lock::Timeout=600", "-y", "-q"] + list(arguments),
                   env=env, check=True, stdout=subprocess.DEVNULL, timeout=900)


def installed():
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "vimtally"],
                            capture_output=True, text=True).stdout
    return status.endswith(" installed")


def entry_field(name):
    with open(ENTRY) as f:
        return re.search(r"^%s=(.*)$" % name, f.read(), re.M).group(1)


def run_from_menu(home, failures):
    """Starts the Exec line as a menu would, in a fresh HOME, and closes it with SIGTERM; the
    data folder it used."""
    command = [word for word in shlex.split(entry_field("Exec")) if not word.startswith("%")]
    with s.Xvfb() as screen:
        env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": home, "LC_ALL": "C.UTF-8",
               "DISPLAY": screen.display, "XDG_RUNTIME_DIR": home,
               # Any message goes to a log, not a box.
               "VIMTALLY_NO_ERROR_BOX": "1", "VIMTALLY_ERROR_LOG": home + "/errors.log"}
        program = subprocess.Popen(command, env=env, cwd="/", stdin=subprocess.DEVNULL)
        try:
            found = screen.run("xdotool", "search", "--sync", "--onlyvisible", "--name",
                               "^Vimtally")
            window = found.stdout.split()[0]
            # The launcher replaced itself with the program: signals reach the program.
            if os.readlink("/proc/%d/exe" % program.pid) != PROGRAM:
                failures.append("the Exec line's process is %s, not the program"
                                % os.readlink("/proc/%d/exe" % program.pid))
            wm_class = screen.run("xprop", "-id", window, "WM_CLASS").stdout
            if '"%s"' % entry_field("StartupWMClass") not in wm_class:
                failures.append("StartupWMClass=%s, but the window's %s"
                                % (entry_field("StartupWMClass"), wm_class.strip()))
            if "Icon (16 x 16)" not in screen.run("xprop", "-id", window, "_NET_WM_ICON").stdout:
                failures.append("the window has no 16x16 icon")
            program.send_signal(signal.SIGTERM)
            status = program.wait(60)
        finally:
            s.stop(program)
        data = os.path.join(home, ".local", "share", "vimtally")
        if status != 0:
            failures.append("exit status %d after SIGTERM" % status)
        if s.data_folder_files(data) != s.DATA_FILES:
            failures.append("data files in %s: %s" % (data, s.data_folder_files(data)))
        # The week is the user's alone, from the launcher's first copy on.
        data_names = [n.lower() for n in s.DATA_FILES]
        modes = {name: os.stat(os.path.join(data, name)).st_mode & 0o777
                 for name in os.listdir(data) if name.lower() in data_names}
        if set(modes.values()) != {0o600}:
            failures.append("modes of the data files: %s" % modes)
        # The launcher made the data folder and gave it the first week: the first start is quiet.
        if os.path.exists(home + "/errors.log"):
            with open(home + "/errors.log") as log:
                failures.append("the first start said: %s" % log.read().strip())
        return data


def options(home, failures):
    """--version and --help are answered without a display and without a data folder."""
    env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": home, "LC_ALL": "C.UTF-8"}
    for option, said in [("--version", "Vimtally 1.0\n"), ("--help", "Usage: vimtally")]:
        done = subprocess.run(["vimtally", option], env=env, cwd="/", capture_output=True,
                              text=True, stdin=subprocess.DEVNULL, timeout=60)
        if done.returncode != 0 or said not in done.stdout:
            failures.append("vimtally %s: status %d, printed %r" % (option, done.returncode,
                                                                  done.stdout))
    if os.listdir(home):
        failures.append("vimtally --version and --help made %s" % os.listdir(home))


def snapshot(folder):
    """Every file under the data folder (its backups included), by its path there."""
    found = {}
    for place, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(place, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = f.read()
    return found


def main():
    package_dir = os.path.abspath(sys.argv[1])
    if not s.install_tests_asked():
        s.skip("installs the package only on CI or with VIMTALLY_INSTALL_TESTS=1")
    if os.geteuid() != 0:
        s.skip("installing a package needs root")
    s.need("apt-get", "Xvfb", "xdotool", "xprop", "man")
    debs = glob.glob(os.path.join(package_dir, "vimtally_*.deb"))
    assert len(debs) == 1, "packages built: %s" % debs
    failures = []
    apt_get("install", debs[0])
    try:
        files = subprocess.run(["dpkg-query", "-L", "vimtally"], capture_output=True,
                               text=True, check=True).stdout.split("\n")
        files = [f for f in files if f and not os.path.isdir(f)]
        if subprocess.run(["man", "-w", "vimtally"], capture_output=True).returncode != 0:
            failures.append("man vimtally finds no page")
        with tempfile.TemporaryDirectory(prefix="vimtally-home-") as home:
            options(home, failures)
            data = run_from_menu(home, failures)
            week = snapshot(data)
            apt_get("remove", "vimtally")
            if installed():
                failures.append("still installed after apt-get remove")
            failures += ["left after removal: " + f for f in files if os.path.lexists(f)]
            # The user's week is theirs: removing the program leaves it as it was.
            if not week or snapshot(data) != week:
                failures.append("removal changed the data folder")
    finally:
        if installed():
            apt_get("remove", "vimtally")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
