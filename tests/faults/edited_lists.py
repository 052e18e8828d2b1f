"""A user types into an item list on the Configure page: the lines nobody edited keep their
bytes, whatever their encoding, and a typed line is stored in Latin-1 in a Latin-1 list when
every character fits, else in UTF-8."""

import os
import signal

import harness as h
import screen

# Mostly Latin-1, one UTF-8 line; the start-up sorts the list, so only the lines are compared.
LINES = [b"caf\xe9", b"cr\xe8me br\xfbl\xe9e", b"na\xefve", b"Apple", b"Kr\xc3\xa4uter",
         b"p\xe2t\xe9"]
# Where a user clicks, in the window (1169 x 653): the Configure tab, and inside the first list.
CONFIGURE_TAB = (472, 17)
FIRST_LIST = (100, 100)
TYPED = {"Cr\u00eape": b"Cr\xeape", "Tea\u20ac": b"Tea\xe2\x82\xac"}


def type_lines(display, window):
    screen.click(display, window, *CONFIGURE_TAB)
    screen.click(display, window, *FIRST_LIST)
    screen.keys(display, "ctrl+Home")
    for text in TYPED:
        # xdotool types the euro sign only as a key of its own.
        screen.type_text(display, text.rstrip("\u20ac"))
        if text.endswith("\u20ac"):
            screen.keys(display, "EuroSign")
        screen.keys(display, "Return")


def main(check, prog):
    with screen.xvfb(check) as (server, display):
        if server is None:
            return
        screen.map_keysyms(display, ["ecircumflex", "EuroSign"])
        folder = h.fresh_folder()
        try:
            week = h.stored_week()
            week["mem1.txt"] = b"\n".join(LINES) + b"\n"
            h.write_files(folder, week)
            if type_and_close(check, prog, folder, display):
                check_list(check, folder)
        finally:
            h.remove_folder(folder)


def type_and_close(check, prog, folder, display):
    started = h.Started(prog, folder, **screen.on_screen(display))
    try:
        window = screen.first_visible_window(display, "^Vimtally <Main Screen>$", started.pid)
        if not check.expect(window is not None, "no window shown"):
            return False
        type_lines(display, window)
        started.wait_idle()
        os.kill(started.pid, signal.SIGTERM)
        outcome = started.wait()
    finally:
        started.kill()
    return check.expect(outcome.status == 0 and outcome.messages == [],
                        "status %d, messages %s" % (outcome.status, outcome.messages))


def check_list(check, folder):
    with open(os.path.join(folder, "mem1.txt"), "rb") as f:
        written = f.read().replace(b"\r\n", b"\n").split(b"\n")
    check.expect(written[-1] == b"", "mem1.txt lost its last line break")
    for line in LINES:
        check.expect(line in written, "the untouched line %r is not there byte for byte "
                     "(mem1.txt: %r)" % (line, written))
    for text, stored in TYPED.items():
        check.expect(stored in written, "the typed line %s is not stored as %r (mem1.txt: %r)" % (
            ascii(text), stored, written))
    check.expect(sorted(written[:-1]) == sorted(LINES + list(TYPED.values())),
                 "mem1.txt holds other lines: %r" % written)


if __name__ == "__main__":
    h.main(main)
