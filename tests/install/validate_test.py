"""The menu entry, AppStream metadata and manual page pass their validators, and `cmake --install`
gives a tree that holds everything they name and nothing that points back at the source or
build tree.

    validate_test.py <source dir> <build dir>
"""

import os
import re
import struct
import subprocess
import sys
import tempfile

import session as s

# AppStream's pedantic hint that ids should be lower case. We keep the capital, as the
# desktop-entry spec's examples and GNOME's and KDE's ids do: the id is spelt the same way in
# every file name, the icon name and the Wayland app_id, so no comparison depends on case.
ALLOWED_PEDANTIC = {"cid-contains-uppercase-letter"}


def output_of(*command, stdout=True):
    result = subprocess.run(list(command), capture_output=True, text=True, timeout=120)
    return result.returncode, ((result.stdout if stdout else "") + result.stderr).strip()


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG"
    return struct.unpack(">II", header[16:24])


def desktop_entry(path):
    entry = {}
    with open(path) as f:
        for line in f:
            if "=" in line:
                key, value = line.rstrip("\n").split("=", 1)
                entry[key] = value
    return entry


def main():
    source, build = (os.path.abspath(p) for p in sys.argv[1:3])
    s.need("desktop-file-validate", "appstreamcli", "man")
    packaging = os.path.join(source, "packaging")
    failures = []

    code, text = output_of("desktop-file-validate",
                           os.path.join(packaging, s.APP_ID + ".desktop"))
    if code != 0 or text:  # hints and warnings count too
        failures.append("desktop-file-validate:\n" + text)

    code, text = output_of("appstreamcli", "validate", "--no-net", "--pedantic",
                           os.path.join(packaging, s.APP_ID + ".metainfo.xml"))
    issues = re.findall(r"^([EWIP]): \S+: (\S+)", text, re.M)
    if code != 0 or any(kind != "P" or tag not in ALLOWED_PEDANTIC for kind, tag in issues):
        failures.append("appstreamcli validate:\n" + text)

    # As lintian checks a manual page: troff's warnings, its output thrown away.
    code, text = output_of("man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z",
                           os.path.join(packaging, "vimtally.1"), stdout=False)
    if code != 0 or text:
        failures.append("man --warnings:\n" + text)

    with tempfile.TemporaryDirectory(prefix="vimtally-install-") as prefix:
        # Stripped, as the package is: debug information names the source files it came from.
        subprocess.run(["cmake", "--install", build, "--prefix", prefix, "--strip"], check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
        share = os.path.join(prefix, "share")
        entry = desktop_entry(os.path.join(share, "applications", s.APP_ID + ".desktop"))
        wanted = [os.path.join("bin", entry["Exec"].split()[0]),
                  os.path.join("share", "metainfo", s.APP_ID + ".metainfo.xml"),
                  os.path.join("share", "man", "man1", "vimtally.1.gz"),
                  os.path.join("share", "icons", "hicolor", "scalable", "apps",
                               entry["Icon"] + ".svg")]
        for size in (16, 24, 32, 48, 64, 128, 256):
            png = os.path.join("share", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                               entry["Icon"] + ".png")
            wanted.append(png)
            if os.path.exists(os.path.join(prefix, png)) and \
                    png_size(os.path.join(prefix, png)) != (size, size):
                failures.append("%s is %dx%d" % ((png,) + png_size(os.path.join(prefix, png))))
        failures += ["not installed: " + p for p in wanted
                     if not os.path.exists(os.path.join(prefix, p))]
        if not os.access(os.path.join(prefix, wanted[0]), os.X_OK):
            failures.append(wanted[0] + " is not executable")

        # An installed copy needs nothing from the source or build tree, so no file names them.
        for folder, _, names in os.walk(prefix):
            for name in names:
                with open(os.path.join(folder, name), "rb") as f:
                    content = f.read()
                for tree in {source, build}:
                    if tree.encode() in content:
                        failures.append("%s names %s" % (os.path.join(folder, name), tree))

    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
