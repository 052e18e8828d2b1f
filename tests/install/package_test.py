"""The Debian package builds (scripts/package.sh), says what it needs, and lintian finds neither
an error nor a warning in it. Only on CI or with VIMTALLY_INSTALL_TESTS=1: it builds a
Release tree of its own.

    package_test.py <source dir> <package dir>
"""

import glob
import os
import re
import subprocess
import sys

import session as s

FONTS = ["fonts-liberation2", "fonts-inter", "fonts-dejavu-core", "fonts-dejavu-extra"]
# From dpkg-shlibdeps: what the program links.
LIBRARIES = ["libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"]


def main():
    source, package_dir = (os.path.abspath(p) for p in sys.argv[1:3])
    if not s.install_tests_asked():
        s.skip("builds and checks the package only on CI or with VIMTALLY_INSTALL_TESTS=1")
    s.need("dpkg-deb", "lintian")
    subprocess.run([os.path.join(source, "scripts", "package.sh"), package_dir], check=True,
                   stdout=subprocess.DEVNULL, timeout=3000)
    debs = glob.glob(os.path.join(package_dir, "vimtally_*.deb"))
    assert len(debs) == 1, "packages built: %s" % debs
    failures = []

    control = subprocess.run(["dpkg-deb", "--field", debs[0]], capture_output=True, text=True,
                             check=True).stdout
    fields = dict(re.findall(r"^(\S+): (.*)$", control, re.M))
    depends = [d.split()[0] for d in fields.get("Depends", "").split(", ")]
    failures += ["Depends lacks " + name for name in FONTS + LIBRARIES if name not in depends]
    for field, value in [("Package", "vimtally"), ("Recommends", "qt6-wayland"),
                         ("Section", "utils"), ("Homepage", "https://vimtally.example.org")]:
        if fields.get(field) != value:
            failures.append("%s: %r, not %r" % (field, fields.get(field), value))
    if "<" not in fields.get("Maintainer", ""):
        failures.append("Maintainer without an address: %r" % fields.get("Maintainer"))

    # Warnings count too; the one kept is overridden, with its reason, in the package
    # (--show-overrides would count it again). Info tags are shown for the log.
    lint = subprocess.run(["lintian", "--fail-on", "error,warning", "-I", debs[0]],
                          capture_output=True, text=True, timeout=600)
    print(lint.stdout.strip())
    if lint.returncode != 0:
        failures.append("lintian:\n" + lint.stdout + lint.stderr)

    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
