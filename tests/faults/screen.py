"""A virtual screen of the test's own (Xvfb), the program's window on it, and a user's clicks and
keys (xdotool)."""

import contextlib
import os
import signal
import subprocess
import time

import harness as h


def first_visible_window(display, name_pattern, pid, timeout=30.0):
    """The first visible window whose name matches, or None when the program (pid) ends first
    or none shows within timeout. Polled here: xdotool's own --sync waits half a second between
    looks."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and not h.ended(pid):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name_pattern],
                               env=dict(os.environ, DISPLAY=display), capture_output=True)
        windows = found.stdout.split()
        if windows:
            return int(windows[0])
        time.sleep(0.02)
    return None


def start_xvfb(check, size="1280x800"):
    """A virtual screen of our own, and its display name; (None, None) when there is none."""
    if not all(check.has_tool(tool) for tool in ("Xvfb", "xdotool", "xmodmap")):
        return None, None
    read_end, write_end = os.pipe()
    # No reset when the last client leaves: a reset while the program connects (after an
    # xdotool look, say) refuses the program's connection.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               size + "x24", "-nolisten", "tcp", "-noreset"],
                              pass_fds=[write_end], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        server.wait()
        check.lacks("Xvfb that starts")
        return None, None
    return server, ":" + number.decode()


def on_screen(display, env_extra=None, **how):
    """run() or Started options that show the window on display rather than offscreen."""
    return dict(how, env_extra=dict(env_extra or {}, QT_QPA_PLATFORM="xcb", DISPLAY=display))


@contextlib.contextmanager
def xvfb(check, size="1280x800"):
    """start_xvfb() for a with block, which ends that server (and no other) on the way out."""
    server, display = start_xvfb(check, size)
    try:
        yield server, display
    finally:
        if server is not None:
            server.terminate()
            server.wait()


def xdotool(display, *args):
    subprocess.run(["xdotool"] + [str(a) for a in args], env=dict(os.environ, DISPLAY=display),
                   check=True, capture_output=True)


def click(display, window, x, y):
    """A left click at (x, y) inside the window; the keyboard then goes where the pointer is."""
    xdotool(display, "mousemove", "--window", window, x, y, "click", "1")


def keys(display, *names):
    xdotool(display, "key", "--clearmodifiers", *names)


def map_keysyms(display, keysyms):
    """Gives each keysym a key of its own; call it before the program starts. For a character
    the keymap lacks, xdotool remaps a spare key and presses it at once, and a program that has
    not read the new keymap yet now and then takes the press for the key's old meaning."""
    env = dict(os.environ, DISPLAY=display)
    table = subprocess.run(["xmodmap", "-pke"], env=env, check=True, capture_output=True,
                           text=True).stdout
    mapped, spare = set(), []
    for line in table.splitlines():
        code, _, names = line.partition("=")
        if names.split():
            mapped.update(names.split())
        else:
            spare.append(int(code.split()[1]))
    expressions = []
    for keysym in keysyms:
        if keysym not in mapped:
            expressions += ["-e", "keycode %d = %s %s" % (spare.pop(), keysym, keysym)]
    if expressions:
        subprocess.run(["xmodmap"] + expressions, env=env, check=True, capture_output=True)


def type_text(display, text):
    xdotool(display, "type", "--delay", "20", text)


class ShownProgram:
    """One start of the program shown on display (how: the options of harness.Started), used by
    mouse and keys, and closed by SIGTERM at the end of the with block, which expects a clean
    close: status 0 and no message."""

    def __init__(self, check, prog, folder, display, what, how=None):
        self.check, self.display, self.what = check, display, what
        self.started = h.Started(prog, folder, **on_screen(display, **(how or {})))
        self.window = None

    def __enter__(self):
        self.window = first_visible_window(self.display, "^Vimtally <Main Screen>$",
                                           self.started.pid)
        if self.window is None:
            self.started.kill()
            self.check.stop("%s: no window shown" % self.what)
        self.settle()
        return self

    def settle(self):
        """Gives the X server time to pass the input on, then waits until it is handled."""
        time.sleep(0.2)
        self.started.wait_idle()

    def click(self, point, button=1, times=1):
        xdotool(self.display, "mousemove", "--window", self.window, *point,
                "click", "--repeat", times, button)
        self.settle()

    def keys(self, *names):
        for name in names:
            keys(self.display, name)
            self.settle()

    def __exit__(self, kind, value, trace):
        if kind is not None:
            self.started.kill()
            return False
        os.kill(self.started.pid, signal.SIGTERM)
        outcome = self.started.wait()
        self.check.expect(outcome.status == 0 and outcome.messages == [],
                          "%s: status %d, messages %s" % (self.what, outcome.status,
                                                          outcome.messages))
        return False
