"""The keyboard alone, and screens smaller than the window, through the real program on a screen
of its own. By keys: a mark taken back with Ctrl+Z, then a mark on every sheet, Calculate and
Delete, with no mouse event. On a 1024 x 600 screen and on a 1366 x 768 one at a scale of 1.5:
the window inside the screen, and every arm button scrolled to and pressed by mouse, seen
pressed in. The week is read from the files each close leaves."""

import os
import subprocess
import time

import harness as h
import screen

SHEETS = ("Hfood.txt", "indsave.txt", "EXEsave.txt")
MAROON = (128, 0, 0)
# Where a user points, in the window at the design's scale: the sheets' tabs, and a point of the
# page's own background right of the sheet, where the wheel scrolls the page.
SHEET_TABS = ((128, 17), (254, 17), (368, 17))
PAGE_BACKGROUND = (852, 300)


def week_files():
    sheet = b"101\r\n8\r\n,MON,TUE,WED,THU,FRI,SAT,SUN\r\n" + b",,,,,,,\r\n" * 100
    files = {name: sheet for name in SHEETS}
    files.update({"mem1.txt": b"Salmon\r\nCauliflower\r\n\r\nRunner Beans\r\n",
                  "mem2.txt": b"\r\nCake\r\nBeer\r\n", "mem3.txt": b"\r\nSwimming\r\nCycling\r\n",
                  "tot.cfg": b"400\r\n", "cfig.vtz": b"000100\r\n000150\r\n"})
    return files


def marks(folder, name):
    """Each mark of a sheet file as (row, day column), rows counted from the first item."""
    with open(os.path.join(folder, name), "rb") as f:
        lines = f.read().split(b"\r\n")[3:]
    return sorted((row + 1, col) for row, line in enumerate(lines)
                  for col, cell in enumerate(line.split(b",")) if col >= 1 and cell == b"Y")


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


class Run(screen.ShownProgram):
    """One start of the program, with what a keyboard user and a screen reader see of it."""

    def take_keyboard(self):
        """Gives the window the keyboard as a window manager would, with no mouse event."""
        screen.xdotool(self.display, "windowfocus", "--sync", self.window)
        self.settle()

    def geometry(self):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(self.window)],
                             env=dict(os.environ, DISPLAY=self.display), check=True,
                             capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def pixels(self):
        """The window as shown: its width, height and RGB bytes."""
        _, _, width, height = self.geometry()
        raw = subprocess.run(["import", "-window", str(self.window), "-depth", "8", "rgb:-"],
                             env=dict(os.environ, DISPLAY=self.display), check=True,
                             capture_output=True).stdout
        return width, height, raw


def maroon_box(shot):
    """The box of the arm button's maroon face on screen, or None when none shows."""
    width, height, raw = shot
    xs, ys = [], []
    for y in range(0, height, 2):
        row = raw[y * width * 3:(y + 1) * width * 3]
        for x in range(0, width, 2):
            if tuple(row[x * 3:x * 3 + 3]) == MAROON:
                xs.append(x)
                ys.append(y)
    if len(xs) < 200:
        return None
    # The face and its bevel round it, which a pressed-in button draws the other way round.
    bevel = 6
    return (max(min(xs) - bevel, 0), max(min(ys) - bevel, 0), min(max(xs) + bevel, width - 1),
            min(max(ys) + bevel, height - 1))


def region(shot, box):
    width, _, raw = shot
    left, top, right, bottom = box
    return b"".join(raw[(y * width + left) * 3:(y * width + right + 1) * 3]
                    for y in range(top, bottom + 1))


def keyboard_week(check, prog, display, folder):
    h.write_files(folder, week_files())
    # Saturday: two marks on Healthy Food by keys, the second taken back.
    how = h.on_date(check, "2026-12-19")
    if how is None:
        return
    with Run(check, prog, folder, display, "Saturday", how) as r:
        r.take_keyboard()
        r.keys("Tab", "ctrl+Tab", "Tab")                  # the tabs, Healthy Food, its sheet
        r.keys("Tab", "space", "shift+Tab")               # its arm button pressed, back again
        r.keys("Down", "Right", "Return")                 # the second item's Tuesday
        r.keys("Tab", "space", "shift+Tab", "Right", "space")
        r.keys("ctrl+z")
    check.expect(marks(folder, "Hfood.txt") == [(2, 2)],
                 "Saturday: Healthy Food's marks %s" % marks(folder, "Hfood.txt"))

    # Sunday: a mark on the two other sheets, then Calculate and Delete.
    how = h.on_date(check, "2026-12-20")
    with Run(check, prog, folder, display, "Sunday", how) as r:
        r.take_keyboard()
        r.keys("Tab", "ctrl+Tab", "ctrl+Tab")             # Calculate, offered; Indulgences' sheet
        r.keys("Tab", "space", "shift+Tab", "Down", "Right", "Return")
        r.keys("ctrl+Tab")                                # Exercises, the keyboard in its sheet
        r.keys("Tab", "space", "shift+Tab", "Down", "Right", "Return")
        r.keys("ctrl+Tab", "ctrl+Tab", "ctrl+Tab")        # Configure, Help, Main
        r.keys("alt+c")                                   # Calculate; the keyboard moves to Delete
        time.sleep(0.3)                                   # the button shows itself pressed first
        r.settle()
        r.keys("space")
    check.expect(read(folder, "cfig.vtz") == b"000100\r\n000150\r\n000060\r\n",
                 "Sunday: the weekly totals %r (30 - 20 + 50 is 60)" % read(folder, "cfig.vtz"))
    for name in SHEETS:
        check.expect(marks(folder, name) == [], "after Delete, %s still has marks %s"
                     % (name, marks(folder, name)))


def small_screen(check, prog, size, scale):
    what = "%s at scale %s" % (size, scale)
    screen_width, screen_height = (int(n) for n in size.split("x"))
    with screen.xvfb(check, size) as (server, display):
        if server is None:
            return
        folder = h.fresh_folder()
        try:
            h.write_files(folder, week_files())
            how = {"env_extra": {"QT_SCALE_FACTOR": str(scale)}}
            with Run(check, prog, folder, display, what, how) as r:
                x, y, width, height = r.geometry()
                check.expect(x >= 0 and y >= 0 and x + width <= screen_width and
                             y + height <= screen_height,
                             "%s: the window at %d,%d %dx%d is not inside the screen"
                             % (what, x, y, width, height))
                def scaled(point):
                    return tuple(int(v * scale) for v in point)
                background = scaled(PAGE_BACKGROUND)
                for page, tab in enumerate(SHEET_TABS, 1):
                    r.click(scaled(tab))
                    r.click(background, button=5, times=6)    # the wheel, down to the bottom
                    before = r.pixels()
                    box = maroon_box(before)
                    if not check.expect(box is not None, "%s: sheet %d's arm button never shows"
                                        % (what, page)):
                        continue
                    face = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)  # its caption
                    r.click(face)
                    check.expect(region(r.pixels(), box) != region(before, box),
                                 "%s: sheet %d's arm button looks the same armed" % (what, page))
                    r.click(background, button=4, times=6)    # back up to the sheet's top
                    # The second item's Tuesday, at the design's 72 x 26 cells.
                    r.click(scaled((344 + 72, 48 + 26 * 2)))
            for name in SHEETS:
                check.expect(marks(folder, name) == [(2, 2)], "%s: %s holds the marks %s"
                             % (what, name, marks(folder, name)))
        finally:
            h.remove_folder(folder)


def main(check, prog):
    with screen.xvfb(check) as (server, display):
        if server is not None:
            folder = h.fresh_folder()
            try:
                keyboard_week(check, prog, display, folder)
            finally:
                h.remove_folder(folder)
    small_screen(check, prog, "1024x600", 1)
    small_screen(check, prog, "1366x768", 1.5)


if __name__ == "__main__":
    h.main(main)
