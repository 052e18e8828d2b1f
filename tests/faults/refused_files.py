"""A data file the system refuses to replace (immutable) or one without write bits: the shut-down
says "Cannot create file <name>.", that file keeps its content, every other file is written, and
the exit status says the week was not saved whole."""

import os
import subprocess

import harness as h


def set_immutable(path, on):
    """None when done, else why not."""
    done = subprocess.run(["chattr", "+i" if on else "-i", path], capture_output=True)
    return None if done.returncode == 0 else done.stderr.decode(errors="replace").strip()


def set_read_only(path, on):
    os.chmod(path, 0o444 if on else 0o644)
    return None


def can_set_immutable(check):
    # The flag takes root (CAP_LINUX_IMMUTABLE) and a file system that has it.
    return check.is_root("to set the immutable flag") and check.has_tool("chattr")


def main(check, prog):
    old = h.stored_week()
    _, new = h.start_and_exit(prog, old)

    ways = [("chattr +i", set_immutable, can_set_immutable),
            ("chmod 0444", set_read_only, lambda check: True)]
    tried = 0
    for way, refuse, possible in ways:
        if not possible(check):
            continue
        for name in h.WRITE_ORDER:
            trial = "%s on %s" % (way, name)
            folder = h.fresh_folder()
            h.write_files(folder, old)
            target = os.path.join(folder, name)
            why_not = refuse(target, True)
            if why_not:
                check.lacks("%s in %s (%s)" % (way, os.path.dirname(folder), why_not))
                h.remove_folder(folder)
                break
            before = os.stat(target)
            try:
                outcome = h.run(prog, folder)
            finally:
                refuse(target, False)
            tried += 1
            check.expect(outcome.status == 1, "%s: exit status %d" % (trial, outcome.status))
            check.expect(outcome.messages == [b"Cannot create file %s." % name.encode()],
                         "%s: messages %s" % (trial, outcome.messages))
            files = h.check_old_or_new(check, trial, folder, old, new)
            for other in h.WRITE_ORDER:
                want = old if other == name else new
                check.expect(files.get(other) == want[other], "%s: %s should be %s" % (
                    trial, other, "old" if other == name else "new"))
            after = os.stat(target)
            check.expect(after.st_ino == before.st_ino, "%s: the file was replaced" % trial)
            h.remove_folder(folder)
    print("%d refused-file trials" % tried)


if __name__ == "__main__":
    h.main(main)
