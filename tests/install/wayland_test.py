"""The installed program runs natively under a Wayland compositor, quietly, and writes its files.

1. Headless weston, in a Wayland session's environment (no DISPLAY, no QT_QPA_PLATFORM): Qt
   chooses Wayland by itself, the window has the menu entry's app_id and the design's size,
   SIGTERM closes it in order, and nothing is printed (Wayland does not let a window place
   itself, and the program must not complain about it). When the compositor dies under the
   window, the program writes its files before it ends.
2. A headless weston has no seat, so no key can reach a client. For the keys the same weston
   runs as a window on Xvfb, which gives it a keyboard and a pointer; the program, with
   QT_QPA_PLATFORM=wayland, still sees only Wayland. The status bar's clock ticks, the Help
   page scrolls, and a mark made with the keyboard alone, and the close button of the window's
   title bar, leave the mark in the written sheet.

    wayland_test.py <build dir>
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

import session as s


def start(launcher, env, folder):
    stderr = open(os.path.join(folder, "stderr.log"), "w+")
    program = subprocess.Popen([launcher], env=env, stdout=stderr, stderr=stderr,
                               stdin=subprocess.DEVNULL)
    return program, stderr


def printed(stderr):
    stderr.seek(0)
    return stderr.read().strip()


def window(compositor, program):
    def shown():
        if program.poll() is not None:
            raise AssertionError("the program ended with status %d" % program.returncode)
        return compositor.toplevel(s.APP_ID)
    return s.wait_for("the window, with app_id " + s.APP_ID, shown)


def changes(screen, area, seconds):
    """Whether the screen's area (x1, y1, x2, y2) shows something else after the time."""
    crop = "%dx%d+%d+%d" % (area[2] - area[0], area[3] - area[1], area[0], area[1])
    def pixels():
        return subprocess.run(["import", "-window", "root", "-crop", crop, "rgb:-"],
                              env=dict(os.environ, DISPLAY=screen.display),
                              capture_output=True, timeout=60).stdout
    before = pixels()
    time.sleep(seconds)
    return pixels() != before


def check_native(pid, failures):
    platforms = s.loaded_platforms(pid)
    if platforms != {"wayland"}:
        failures.append("platform plugins loaded: %s, not Wayland alone" % sorted(platforms))


def headless(launcher, top, failures):
    home = os.path.join(top, "headless")
    data = os.path.join(home, ".local", "share", "vimtally")
    s.write_week(data)
    with s.Weston() as compositor:
        program, stderr = start(launcher, compositor.client_env(home), top)
        try:
            frame, content = window(compositor, program)
            size = (content[2] - content[0], content[3] - content[1])
            if size != s.DESIGN_SIZE:
                failures.append("headless: window content %dx%d, not %dx%d"
                                % (size + s.DESIGN_SIZE))
            check_native(program.pid, failures)
            time.sleep(1.5)  # a few ticks of the status bar's clock
            program.send_signal(signal.SIGTERM)
            status = program.wait(60)
        finally:
            s.stop(program)
    if status != 0:
        failures.append("headless: exit status %d after SIGTERM" % status)
    if printed(stderr):
        failures.append("headless: the program printed:\n" + printed(stderr))
    if s.data_folder_files(data) != s.DATA_FILES:
        failures.append("headless: data files missing after SIGTERM")


def compositor_dies(launcher, top, failures):
    """The compositor dies under the open window: the program writes the eight files as a close
    does before the platform ends it."""
    home = os.path.join(top, "lost")
    data = os.path.join(home, ".local", "share", "vimtally")
    s.write_week(data, line_break=b"\n")
    with s.Weston() as compositor:
        program, stderr = start(launcher, compositor.client_env(home), top)
        try:
            window(compositor, program)
            compositor.server.kill()
            status = program.wait(60)
        finally:
            s.stop(program)
    written = s.written_by_program(data)
    if written != s.DATA_FILES:
        failures.append("compositor killed: written %s of the eight files (exit status %d):\n%s"
                        % (written, status, printed(stderr)))


def with_keyboard(launcher, top, failures):
    home = os.path.join(top, "keys")
    data = os.path.join(home, ".local", "share", "vimtally")
    s.write_week(data)
    # The screen is larger than weston's window, so that the pointer can leave it (below).
    with s.Xvfb(size=(1400, 900)) as screen, s.Weston(x_display=screen.display) as compositor:
        # weston's own window on the X screen takes the keys; weston hands them to the window
        # it activated, ours. It gets the X focus before ours opens: a focus change just after
        # our window was activated sometimes left weston handing the keys to no window.
        found = re.search(r"(0x[0-9a-f]+) \"Weston Compositor",
                          screen.run("xwininfo", "-root", "-children").stdout)
        screen.run("xdotool", "windowfocus", "--sync", found.group(1))
        env = dict(compositor.client_env(home), QT_QPA_PLATFORM="wayland")
        program, stderr = start(launcher, env, top)
        try:
            frame, content = window(compositor, program)
            check_native(program.pid, failures)
            status_bar = (content[0], content[3] - 48, content[2], content[3])
            pages = (content[0], content[1], content[2], content[3] - 48)
            if not changes(screen, status_bar, 1.5):
                failures.append("keys: the status bar's clock stands still")
            screen.run("xdotool", "key", "ctrl+shift+Tab")  # the Help page, last of the tabs
            time.sleep(0.5)  # shown before the first look
            if not changes(screen, pages, 1.5):
                failures.append("keys: the Help page does not scroll")
            screen.run("xdotool", "key", "ctrl+Tab")  # back to the Main page
            # To the Healthy Food page (the keyboard stays on the tabs), into its sheet, on to its
            # maroon button and press it (the sheet is armed), back to the sheet, Down from the
            # first item's Monday to the second's, and Enter to press that cell, which the armed
            # sheet marks.
            for key in ["ctrl+Tab", "Tab", "Tab", "space", "shift+Tab", "Down", "Return"]:
                screen.run("xdotool", "key", key)
                time.sleep(0.3)
            # The close button at the right of the title bar Qt draws on the window. Weston's X
            # backend sometimes misses the pointer's entry into its window, and then ignores
            # every motion (its pointer stays in the corner, where a click hits nothing of ours):
            # the pointer leaves weston's window and enters again until weston follows it.
            close = (frame[2] - 17, frame[1] + 14)

            def pointer_on_close_button():
                screen.run("xdotool", "mousemove", "--sync", "1350", "850")
                screen.run("xdotool", "mousemove", "--sync", *map(str, close))
                return s.wait_for_or_none(lambda: compositor.pointer_near(*close), timeout=2)
            s.wait_for("weston's pointer on the close button", pointer_on_close_button)
            screen.run("xdotool", "click", "1")
            status = s.wait_for("the window to close", lambda: program.poll() is not None,
                                timeout=30) and program.returncode
        finally:
            s.stop(program)
    if status != 0:
        failures.append("keys: exit status %d after the close button" % status)
    if printed(stderr):
        failures.append("keys: the program printed:\n" + printed(stderr))
    sheet = os.path.join(data, [n for n in os.listdir(data) if n.lower() == "hfood.txt"][0])
    if s.marks(sheet) != [(1, 2)]:
        failures.append("keys: marks in the Healthy Food sheet %s, not [(1, 2)]"
                        % s.marks(sheet))


def main():
    build = os.path.abspath(sys.argv[1])
    s.need("weston", "weston-debug", "Xvfb", "xdotool", "xwininfo", "import")
    if not os.path.exists("/usr/share/doc/qt6-wayland"):
        s.need("qt6-wayland (the package)")
    failures = []
    with tempfile.TemporaryDirectory(prefix="vimtally-wayland-") as top:
        prefix = os.path.join(top, "usr")
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
        launcher = os.path.join(prefix, "bin", "vimtally")
        headless(launcher, top, failures)
        compositor_dies(launcher, top, failures)
        with_keyboard(launcher, top, failures)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
