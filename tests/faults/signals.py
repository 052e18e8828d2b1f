"""SIGTERM, SIGINT and SIGHUP while the window is open write every file byte for byte as a
normal close of the window does."""

import ctypes
import os
import shutil
import signal
import subprocess

import harness as h


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def close_like_a_user(display, window):
    """What a window manager's close button sends: WM_DELETE_WINDOW in a WM_PROTOCOLS
    message."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(XEvent)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise AssertionError("cannot open display %s" % display)
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    xlib.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(connection)
    xlib.XCloseDisplay(connection)


def start_xvfb():
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        return None, None
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1280x800x24", "-nolisten", "tcp"], pass_fds=[write_end],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        server.wait()
        return None, None
    return server, ":" + number.decode()


def normal_close(prog, folder, display):
    def close(pid):
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                "^Vimtally <Main Screen>$"],
                               env=dict(os.environ, DISPLAY=display), capture_output=True,
                               timeout=30)
        close_like_a_user(display, int(found.stdout.split()[0]))

    return h.run(prog, folder, quit_signal=None, closer=close,
                 env_extra={"QT_QPA_PLATFORM": "xcb", "DISPLAY": display})


def main():
    prog = h.program_path()
    check = h.Checker()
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
        # An error box that is open does not hold the close up.
        outcome, files = h.start_and_exit(prog, start_files, idle_first=True,
                                           env_extra={"VIMTALLY_NO_ERROR_BOX": "0"})
        by_signal[week].append(("%s, SIGTERM with the error box open" % week, files))
    for week, trials in by_signal.items():
        first = trials[0][1]
        for trial, files in trials[1:]:
            check.expect(files == first, "%s: files differ from %s" % (trial, trials[0][0]))
    check.expect(by_signal["first start"][0][1].get("tot.cfg") == b"0",
                 "a first start did not write tot.cfg as 0")

    server, display = start_xvfb()
    if server is None:
        print("normal close not compared: no Xvfb or xdotool")
        check.finish() if check.failures else h.skip("Xvfb and xdotool are needed")
    try:
        folder = h.fresh_folder()
        h.write_files(folder, weeks["stored week"])
        outcome = normal_close(prog, folder, display)
        closed = h.snapshot(folder)
        h.remove_folder(folder)
        check.expect(outcome.status == 0 and outcome.messages == [],
                     "normal close: status %d, messages %s" % (outcome.status, outcome.messages))
        for trial, files in by_signal["stored week"]:
            for name in h.WRITE_ORDER:
                check.expect(files.get(name) == closed.get(name),
                             "%s: %s differs from a normal close" % (trial, name))
    finally:
        server.terminate()
        server.wait()
    check.finish()


if __name__ == "__main__":
    main()
