"""SIGTERM, SIGINT and SIGHUP while the window is open write every file byte for byte as a
normal close of the window does, and SIGTERM closes a start-up error box that is open, then the
window."""

import ctypes
import os
import signal

import harness as h
import screen


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def xlib():
    lib = ctypes.CDLL("libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    lib.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
        ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    lib.XGetAtomName.restype = ctypes.c_void_p
    lib.XGetAtomName.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    lib.XFree.argtypes = [ctypes.c_void_p]
    lib.XFlush.argtypes = [ctypes.c_void_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return lib


class Connection:
    def __init__(self, display):
        self.x = xlib()
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            raise AssertionError("cannot open display %s" % display)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.x.XCloseDisplay(self.display)

    def atom(self, name):
        return self.x.XInternAtom(self.display, name, 0)

    def atom_list(self, window, name):
        """The names in a window's atom-list property (_NET_WM_WINDOW_TYPE, say)."""
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        xa_atom = 4
        self.x.XGetWindowProperty(self.display, window, self.atom(name), 0, 64, 0, xa_atom,
                                  ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(count),
                                  ctypes.byref(after), ctypes.byref(data))
        if not data.value:
            return []
        atoms = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:count.value]
        self.x.XFree(data)
        names = []
        for atom in atoms:
            text = self.x.XGetAtomName(self.display, atom)
            names.append(ctypes.string_at(text).decode())
            self.x.XFree(text)
        return names


def close_like_a_user(display, window):
    """What a window manager's close button sends: WM_DELETE_WINDOW in a WM_PROTOCOLS
    message."""
    with Connection(display) as x:
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = x.atom(b"WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.data[0] = x.atom(b"WM_DELETE_WINDOW")
        event.xclient.data[1] = 0  # CurrentTime
        x.x.XSendEvent(x.display, window, 0, 0, ctypes.byref(event))
        x.x.XFlush(x.display)


def normal_close(check, prog, files, display):
    def close(pid):
        window = screen.first_visible_window(display, "^Vimtally <Main Screen>$", pid)
        if check.expect(window is not None, "normal close: no main window shown"):
            close_like_a_user(display, window)
        else:
            os.kill(pid, signal.SIGTERM)

    return h.start_and_exit(prog, files,
                            **screen.on_screen(display, quit_signal=None, closer=close))


def signal_from_error_box(check, prog, trial, files, display):
    """A start-up failure opens the error box before the window; SIGTERM while it is open."""
    def close(pid):
        window = screen.first_visible_window(display, "^Vimtally$", pid)
        if check.expect(window is not None, "%s: no window opened" % trial):
            with Connection(display) as x:
                kinds = x.atom_list(window, b"_NET_WM_WINDOW_TYPE")
                states = x.atom_list(window, b"_NET_WM_STATE")
            is_box = "_NET_WM_WINDOW_TYPE_DIALOG" in kinds and "_NET_WM_STATE_MODAL" in states
            check.expect(is_box, "%s: the first window is no modal error box (%s; %s)" % (
                trial, kinds, states))
        os.kill(pid, signal.SIGTERM)

    return h.start_and_exit(prog, files, **screen.on_screen(
        display, quit_signal=None, closer=close, env_extra={"VIMTALLY_NO_ERROR_BOX": "0"}))


def main(check, prog):
    weeks = {"stored week": h.stored_week(), "first start": {}}
    by_signal = {}
    for week, start_files in weeks.items():
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            # While the window runs, not only while it starts.
            for idle in (True, False):
                trial = "%s, %s%s" % (week, signal.Signals(number).name,
                                      " in the event loop" if idle else " at once")
                outcome, files = h.start_and_exit(prog, start_files, quit_signal=number,
                                                  idle_first=idle)
                check.expect(outcome.status == 0, "%s: exit status %d" % (trial, outcome.status))
                check.expect(sorted(files) == sorted(h.WRITE_ORDER),
                             "%s: files %s" % (trial, sorted(files)))
                by_signal.setdefault(week, []).append((trial, files))
    for week, trials in by_signal.items():
        first = trials[0][1]
        for trial, files in trials[1:]:
            check.expect(files == first, "%s: files differ from %s" % (trial, trials[0][0]))
    check.expect(by_signal["first start"][0][1].get("tot.cfg") == b"0",
                 "a first start did not write tot.cfg as 0")

    server, display = screen.start_xvfb(check)
    if server is None:
        return
    try:
        outcome, closed = normal_close(check, prog, weeks["stored week"], display)
        check.expect(outcome.status == 0 and outcome.messages == [],
                     "normal close: status %d, messages %s, stderr %s" % (
                         outcome.status, outcome.messages, outcome.stderr[-500:]))
        for trial, files in by_signal["stored week"]:
            for name in h.WRITE_ORDER:
                check.expect(files.get(name) == closed.get(name),
                             "%s: %s differs from a normal close" % (trial, name))

        # An open error box does not hold the close up, and the files are those a signal
        # writes without it. The stored week fails at its last file, which the close creates
        # empty.
        stored_but_totals = {n: c for n, c in weeks["stored week"].items() if n != "cfig.vtz"}
        boxes = [("first start", {}, b"indsave.txt", by_signal["first start"][0][1]),
                 ("stored week without cfig.vtz", stored_but_totals, b"cfig.vtz",
                  dict(by_signal["stored week"][0][1], **{"cfig.vtz": b""}))]
        for week, start_files, missing, want in boxes:
            trial = "%s, SIGTERM with the error box open" % week
            outcome, files = signal_from_error_box(check, prog, trial, start_files, display)
            check.expect(outcome.status == 0, "%s: exit status %d, stderr %s" % (
                trial, outcome.status, outcome.stderr[-500:]))
            check.expect(outcome.messages == [b"Cannot open file %s." % missing],
                         "%s: messages %s" % (trial, outcome.messages))
            check.expect(files == want, "%s: files differ from a signal without the box: %s" % (
                trial, sorted(n for n in h.WRITE_ORDER if files.get(n) != want.get(n))))
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    h.main(main)
