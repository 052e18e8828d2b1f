"""The Orca screen reader over the real program, as a blind user meets it.

A session is a D-Bus session bus of its own (the caller runs inside dbus-run-session), an Xvfb
screen of its own, the accessibility bus started on it (at-spi-bus-launcher), then Orca, then the
program with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. Orca runs from a private home whose settings keep
its speech in its debug file: no speech server is asked for (there is no audio device), no sounds
are played, no braille display is looked for. Every utterance is in that file as a
"SPEECH OUTPUT: '...'" line; Speech reads them as they come.

The user's keys go to the program's window with xdotool, the window given the focus first.
Orca's desktop layout takes the keypad's navigation keysyms (Num_Lock off) as flat review:
KP_Home previous line, KP_Up current line, KP_Page_Up next line, KP_Left / KP_Right previous /
next item, KP_Divide a click on the current item.

Orca answers a key in a second or two here, so every step waits for the utterance it expects
(with a timeout) rather than for a fixed time.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "faults"))
import harness as h  # noqa: E402
import screen  # noqa: E402

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
INSIDE = "VIMTALLY_ORCA_SESSION"

# Loaded by Orca from its settings folder before it writes its first settings: speech only to
# the debug file, no sound, no braille. The debug file, which Orca opened block-buffered, is
# written out at each line, so an utterance can be read as soon as it is said.
CUSTOMIZATIONS = """\
import orca.debug as debug
import orca.settings as settings
if debug.debugFile:
    debug.debugFile.reconfigure(line_buffering=True)
settings.speechServerFactory = ""
settings.speechFactoryModules = []
settings.enableSound = False
settings.enableBraille = False
settings.enableBrailleMonitor = False
settings.enableSpeechIndentation = False
"""

# A log entry is "HH:MM:SS.ffffff - text"; its further lines are indented by as much. An utterance
# is "SPEECH OUTPUT: 'text'" followed by the voice it is said in.
ENTRY = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - (.*)$")
CONTINUED = " " * 18
SPOKEN = re.compile(r"^SPEECH OUTPUT: '(.*)'(?: voice=\S+)? ?[\[{]", re.DOTALL)


def in_own_session(check, script, args):
    """Runs script again inside a D-Bus session of its own, under a Python with pyatspi (Orca's
    and the test's); returns its exit code, or None when a tool is missing."""
    if os.environ.get(INSIDE):
        raise AssertionError("already inside the session")
    tools = ("dbus-run-session", "orca", "Xvfb", "xdotool")
    if not all(check.has_tool(tool) for tool in tools):
        return None
    if not os.path.exists(BUS_LAUNCHER):
        check.lacks("the accessibility bus (package at-spi2-core)")
        return None
    python = "/usr/bin/python3"
    if subprocess.run([python, "-c", "import pyatspi"], capture_output=True).returncode != 0:
        check.lacks("pyatspi (package python3-pyatspi)")
        return None
    inner = subprocess.run(["dbus-run-session", "--", python, os.path.abspath(script)] + args,
                           env=dict(os.environ, **{INSIDE: "1"}))
    return inner.returncode


class Speech:
    """What Orca has said, read from its debug file as it grows. A test marks where it is before
    a key (mark()), then waits for what the key should make Orca say."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = b""
        self.open_entry = None  # [time, text] of an entry whose text may go on
        self.heard = []  # (time text, utterance), in order
        self.mark_at = 0
        self.transcript = []  # (label, [utterances]) for the report

    def read(self):
        try:
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                data = log.read()
        except FileNotFoundError:
            return
        self.offset += len(data)
        lines = (self.partial + data).split(b"\n")
        self.partial = lines.pop()
        for line in lines:
            self.take(line.decode("utf-8", "replace"))

    def take(self, line):
        """One line of the log: an entry, or the next line of an entry's text, which Orca indents
        by the width of the time stamp."""
        if line.startswith(CONTINUED) and self.open_entry is not None:
            self.open_entry[1] += "\n" + line[len(CONTINUED):]
        else:
            self.close_entry()
            found = ENTRY.match(line)
            self.open_entry = [found.group(1), found.group(2)] if found else None
        if self.open_entry is not None and SPOKEN.match(self.open_entry[1]):
            # Complete once its voice follows the closing quote.
            self.close_entry()

    def close_entry(self):
        if self.open_entry is None:
            return
        found = SPOKEN.match(self.open_entry[1])
        if found:
            self.heard.append((self.open_entry[0], found.group(1)))
        self.open_entry = None

    def mark(self):
        self.read()
        self.mark_at = len(self.heard)

    def since_mark(self):
        self.read()
        return [text for _, text in self.heard[self.mark_at:]]

    def wait_for(self, match, timeout=20.0, settle=0.0):
        """The first utterance since the mark for which match(text) holds (a callable, a regular
        expression or the exact text), or None after timeout. With settle, it waits that long
        after the last utterance too, so that what follows the match is heard as well."""
        if isinstance(match, str):
            exact = match
            match = lambda text: text == exact  # noqa: E731
        elif hasattr(match, "search"):
            pattern = match
            match = lambda text: pattern.search(text) is not None  # noqa: E731
        deadline = time.monotonic() + timeout
        found = None
        while time.monotonic() < deadline:
            said = self.since_mark()
            found = next((text for text in said if match(text)), None)
            if found is not None:
                break
            time.sleep(0.05)
        if found is not None and settle:
            self.wait_quiet(settle)
        return found

    def wait_quiet(self, quiet, timeout=20.0):
        """Waits until Orca has said nothing new for quiet seconds."""
        deadline = time.monotonic() + timeout
        count, since = len(self.since_mark()), time.monotonic()
        while time.monotonic() < deadline:
            now = len(self.since_mark())
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
            time.sleep(0.05)

    def record(self, label):
        """Keeps what was said since the mark under label, for the transcript."""
        said = self.since_mark()
        self.transcript.append((label, said))
        return said


class OrcaSession:
    """Xvfb, the accessibility bus and Orca, started in that order and ended in the other.
    Use it in a with block inside the D-Bus session (in_own_session)."""

    def __init__(self, check):
        self.check = check
        self.home = tempfile.mkdtemp(prefix="vimtally-orca-")
        self.debug_file = os.path.join(self.home, "orca-debug.out")
        self.speech = Speech(self.debug_file)
        self.server = self.display = None
        self.bus = self.orca = None

    def private_environment(self):
        """Orca's home, settings, data and runtime folders are ours, and GLib's settings live in
        memory, so nothing of the user's (or another test's) is read or changed."""
        dirs = {"HOME": "home", "XDG_CONFIG_HOME": "config", "XDG_DATA_HOME": "data",
                "XDG_CACHE_HOME": "cache", "XDG_RUNTIME_DIR": "runtime"}
        env = dict(os.environ, DISPLAY=self.display, GSETTINGS_BACKEND="memory",
                   LC_ALL="C.UTF-8", LANG="C.UTF-8", NO_AT_BRIDGE="0")
        for variable, name in dirs.items():
            path = os.path.join(self.home, name)
            os.makedirs(path, mode=0o700, exist_ok=True)
            env[variable] = path
        return env

    def __enter__(self):
        try:
            return self.begin()
        except BaseException:
            self.__exit__(None, None, None)
            raise

    def begin(self):
        self.server, self.display = screen.start_xvfb(self.check)
        if self.server is None:
            return None
        self.env = self.private_environment()
        self.bus = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for_bus()
        prefs = os.path.join(self.env["XDG_DATA_HOME"], "orca")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as out:
            out.write(CUSTOMIZATIONS)
        self.orca = subprocess.Popen(["orca", "--replace", "--debug-file=" + self.debug_file],
                                     env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, start_new_session=True)
        self.wait_for_orca()
        return self

    def wait_for_bus(self, timeout=20.0):
        """Until the accessibility bus answers on the session bus."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            # Asked whether the name has an owner: a call to the bus itself would start another
            # launcher through D-Bus activation while ours is still on its way.
            found = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                 "string:org.a11y.Bus"], capture_output=True, text=True)
            if found.returncode == 0 and "boolean true" in found.stdout:
                return
            if self.bus.poll() is not None:
                break
            time.sleep(0.05)
        raise AssertionError("the accessibility bus did not start")

    def wait_for_orca(self, timeout=60.0):
        """Until Orca listens to the registry: it says so in its debug file."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.orca.poll() is not None:
                raise AssertionError("Orca ended at start (status %d); its log:\n%s"
                                     % (self.orca.returncode, self.log_tail()))
            try:
                with open(self.debug_file, errors="replace") as log:
                    if "ORCA: Starting ATSPI registry" in log.read():
                        return
            except FileNotFoundError:
                pass
            time.sleep(0.1)
        raise AssertionError("Orca did not start within %gs; its log:\n%s"
                             % (timeout, self.log_tail()))

    def log_tail(self, lines=30):
        try:
            with open(self.debug_file, errors="replace") as log:
                return "".join(log.readlines()[-lines:])
        except FileNotFoundError:
            return "(none)"

    def __exit__(self, *exc):
        for process in (self.orca, self.bus):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if self.server is not None:
            self.server.terminate()
            self.server.wait()
        if os.environ.get("VIMTALLY_ORCA_KEEP_LOG"):
            shutil.copy(self.debug_file, os.environ["VIMTALLY_ORCA_KEEP_LOG"])
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    # -----------------------------------------------------------------------------------------
    # The program and the user's keys

    def start(self, prog, folder, env_extra=None, timeout=600.0):
        """The program in folder on our screen, read by Orca; returns its Started, whose
        timeout runs from the start to the exit."""
        how = screen.on_screen(self.display, env_extra=dict(
            env_extra or {}, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
            **{k: self.env[k] for k in ("XDG_RUNTIME_DIR", "HOME")}))
        started = h.Started(prog, folder, timeout=timeout, **how)
        self.window = None
        if started.wait_ready(idle_first=True):
            self.window = screen.first_visible_window(self.display, "^Vimtally", started.pid)
        return started

    def focus(self):
        """Gives the program's window the keyboard, as a window manager would on a click."""
        screen.xdotool(self.display, "windowfocus", "--sync", self.window)

    def key(self, *names):
        """Presses keys, one after the other (Num_Lock stays off)."""
        screen.xdotool(self.display, "key", "--clearmodifiers", *names)

    def click_at(self, x, y):
        """A left click at a point of the screen, as a user's mouse would."""
        screen.xdotool(self.display, "mousemove", x, y, "click", "1")

    def say_after_click(self, x, y, match, timeout=20.0, settle=0.8, label=None):
        """As say_after, for a click at (x, y)."""
        self.speech.mark()
        self.click_at(x, y)
        found = self.speech.wait_for(match, timeout=timeout, settle=settle)
        said = self.speech.record(label or "click")
        return said if found is not None else None

    def say_after(self, keys, match, timeout=20.0, settle=0.8, label=None):
        """Presses keys and waits for Orca to say what match accepts, and then to fall quiet;
        returns all it said since the keys (recorded under label), or None when the expected
        utterance never came."""
        self.speech.mark()
        self.key(*keys)
        found = self.speech.wait_for(match, timeout=timeout, settle=settle)
        said = self.speech.record(label or " ".join(keys))
        return said if found is not None else None
