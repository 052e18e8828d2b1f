"""A data file the system refuses to replace (immutable) or one without write bits: the shut-down
says "Cannot create file <name>." and that file and every file after it keep their content."""

import os
import subprocess

import harness as h


def make_immutable(path, on):
    return subprocess.run(["chattr", "+i" if on else "-i", path],
                          capture_output=True).returncode == 0


def make_read_only(path, on):
    os.chmod(path, 0o444 if on else 0o644)
    return True


def main():
    prog = h.program_path()
    check = h.Checker()
    old = h.stored_week()
    _, new = h.start_and_exit(prog, old)

    ways = [("chattr +i", make_immutable), ("chmod 0444", make_read_only)]
    tried = 0
    for way, refuse in ways:
        for k, name in enumerate(h.WRITE_ORDER):
            trial = "%s on %s" % (way, name)
            folder = h.fresh_folder()
            h.write_files(folder, old)
            target = os.path.join(folder, name)
            if not refuse(target, True):
                print("%s skipped: the file system refuses it" % way)
                h.remove_folder(folder)
                break
            before = os.stat(target)
            try:
                outcome = h.run(prog, folder)
            finally:
                refuse(target, False)
            tried += 1
            check.expect(outcome.status == 0, "%s: exit status %d" % (trial, outcome.status))
            check.expect(outcome.messages == [b"Cannot create file %s." % name.encode()],
                         "%s: messages %s" % (trial, outcome.messages))
            files = h.check_old_or_new(check, trial, folder, old, new)
            for i, other in enumerate(h.WRITE_ORDER):
                want = new if i < k else old
                check.expect(files.get(other) == want[other],
                             "%s: %s should be %s" % (trial, other, "new" if i < k else "old"))
            after = os.stat(target)
            check.expect(after.st_ino == before.st_ino, "%s: the file was replaced" % trial)
            h.remove_folder(folder)
    if tried == 0:
        h.skip("neither chattr +i nor chmod works here")
    print("%d refused-file trials" % tried)
    check.finish()


if __name__ == "__main__":
    main()
