"""What the install tests share: displays (Xvfb, weston), a stored week, and the checks on a
data folder. A script exits 77 (skipped) when a tool it needs is missing, except on CI, where
scripts/install-deps.sh installs them all and a missing one is a fault."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
APP_ID = "org.example.Vimtally"
DATA_FILES = ["hfood.txt", "indsave.txt", "EXEsave.txt", "mem1.txt", "mem2.txt", "mem3.txt",
              "tot.cfg", "cfig.vtz"]
# The window's client area as designed; on Linux the window manager adds its frame.
DESIGN_SIZE = (1169, 653)


def on_ci():
    return os.environ.get("CI") == "true"


def skip(reason):
    print("SKIP:", reason)
    sys.exit(SKIP)


def need(*programs):
    missing = [p for p in programs if not shutil.which(p)]
    if missing:
        if on_ci():
            sys.exit("missing on CI: %s (scripts/install-deps.sh test installs them)"
                     % " ".join(missing))
        skip("needs " + " ".join(missing))


def install_tests_asked():
    """The tests that install the package change the machine: only on CI or when asked."""
    return on_ci() or os.environ.get("VIMTALLY_INSTALL_TESTS") == "1"


def wait_for_or_none(predicate, timeout):
    """The predicate's first true value within the time; None after it."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    return None


def wait_for(what, predicate, timeout=30.0):
    value = wait_for_or_none(predicate, timeout)
    if value is None:
        raise AssertionError("timed out after %gs waiting for %s" % (timeout, what))
    return value


def data_folder_files(folder):
    """The data files found in the folder, by their names as the program reads them."""
    if not os.path.isdir(folder):
        return []
    present = {name.lower(): name for name in os.listdir(folder)}
    return [name for name in DATA_FILES if name.lower() in present]


def write_week(folder, line_break=b"\r\n"):
    """A stored week with items on every sheet and no marks. With line_break b"\n" every file
    changes when the program writes it (its breaks become CR LF)."""
    os.makedirs(folder, exist_ok=True)
    sheet = b"101\r\n8\r\n,MON,TUE,WED,THU,FRI,SAT,SUN\r\n" + b",,,,,,,\r\n" * 100
    files = {"hfood.txt": sheet, "indsave.txt": sheet, "EXEsave.txt": sheet,
             "mem1.txt": b"Salmon\r\nCauliflower\r\n", "mem2.txt": b"Cake\r\n",
             "mem3.txt": b"Running\r\n", "tot.cfg": b"0\r\n", "cfig.vtz": b"100\r\n"}
    for name, content in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(content.replace(b"\r\n", line_break))


def written_by_program(folder):
    """The data files of a week written with LF breaks (write_week) that the program has written
    since: their breaks are CR LF now."""
    written = []
    for name in DATA_FILES:
        with open(os.path.join(folder, name), "rb") as f:
            content = f.read()
        if content.count(b"\n") == content.count(b"\r\n") > 0:
            written.append(name)
    return written


def marks(sheet_path):
    """The (column, row) of every "Y" in a sheet file."""
    with open(sheet_path, "rb") as f:
        lines = f.read().split(b"\r\n")
    found = []
    for row, line in enumerate(lines[2:]):
        for col, cell in enumerate(line.split(b",")):
            if cell.strip(b'"') == b"Y":
                found.append((col, row))
    return found


def loaded_platforms(pid):
    """The Qt platform plugins the process has loaded: 'xcb', 'wayland'."""
    with open("/proc/%d/maps" % pid) as maps:
        text = maps.read()
    return {name for name, library in (("xcb", "libqxcb.so"),
                                       ("wayland", "libqwayland-generic.so"))
            if library in text}


def stop(process, timeout=30):
    if process.poll() is None:
        process.kill()
    process.wait(timeout)


class Xvfb:
    """A virtual X screen of its own; .display is its name, for DISPLAY."""

    def __init__(self, size=(1280, 800)):
        self.size = size

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % self.size,
             "-nolisten", "tcp", "-noreset"], pass_fds=[write_end],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            stop(self.server)
            raise AssertionError("Xvfb did not start")
        self.display = ":" + number.decode()
        return self

    def __exit__(self, *exc):
        stop(self.server)

    def run(self, *command):
        return subprocess.run(list(command), env=dict(os.environ, DISPLAY=self.display),
                              capture_output=True, text=True, timeout=60)


class Weston:
    """A weston compositor in a runtime folder of its own, headless or, to give it a keyboard
    and a pointer, as a window on an X display. weston --debug lets weston-debug print its
    scene graph, where a client's window shows with its place, size and app_id."""

    def __init__(self, x_display=None):
        self.x_display = x_display

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="vimtally-weston-")
        os.chmod(self.runtime, 0o700)
        self.socket = "wayland-vimtally"
        # No panel: a click that weston takes before the pointer reaches its place would start
        # the panel's terminal.
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as ini:
            ini.write("[shell]\npanel-position=none\n")
        command = ["weston", "--debug", "--idle-time=0", "--socket=" + self.socket,
                   "--config=" + config, "--width=1280", "--height=800"]
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        env.pop("WAYLAND_DISPLAY", None)
        if self.x_display:
            command += ["--backend=x11-backend.so", "--use-pixman"]
            env["DISPLAY"] = self.x_display
        else:
            command += ["--backend=headless-backend.so"]
            env.pop("DISPLAY", None)
        self.log = open(os.path.join(self.runtime, "weston.log"), "w+")
        self.server = subprocess.Popen(command, env=env, stdout=self.log, stderr=self.log)
        wait_for("weston's socket", lambda: os.path.exists(
            os.path.join(self.runtime, self.socket)) or self.server.poll() is not None)
        if self.server.poll() is not None:
            self.log.seek(0)
            raise AssertionError("weston did not start:\n" + self.log.read())
        return self

    def __exit__(self, *exc):
        stop(self.server)
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def client_env(self, home):
        """A Wayland session's environment and nothing of X11's."""
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME", "VIMTALLY_DATA")}
        env.update({"HOME": home, "XDG_RUNTIME_DIR": self.runtime,
                    "WAYLAND_DISPLAY": self.socket, "XDG_SESSION_TYPE": "wayland",
                    "LC_ALL": "C.UTF-8"})
        return env

    def scene_graph(self):
        return subprocess.run(["weston-debug", "scene-graph"], capture_output=True, text=True,
                              timeout=30,
                              env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime,
                                       WAYLAND_DISPLAY=self.socket)).stdout

    def toplevel(self, app_id):
        """The place of the app's window and of its opaque part (the window without the
        decorations Qt draws), as ((x1, y1, x2, y2), (x1, y1, x2, y2)); None before it shows."""
        view = re.search(r"role xdg_toplevel,.* of %s,.*\n\s*position: (.*)\n\s*\[opaque: (.*)\]"
                         % re.escape(app_id), self.scene_graph())
        if not view:
            return None
        numbers = [tuple(int(n) for n in re.findall(r"-?\d+", part)) for part in view.groups()]
        return numbers[0], numbers[1]

    def pointer_near(self, x, y):
        """Whether weston's pointer has reached (x, y): its cursor image, which starts at the
        pointer less the image's hot spot, begins at most 32 pixels above and left of it."""
        cursor = re.search(r"role wl_pointer-cursor,.*\n\s*position: \((-?\d+), (-?\d+)\)",
                           self.scene_graph())
        return bool(cursor) and x - 32 <= int(cursor.group(1)) <= x and \
            y - 32 <= int(cursor.group(2)) <= y
