"""The Debian package: built by CPack as `make deb` builds it, unpacked into a
scratch root with dpkg -x, then checked for its file list, its dependencies,
stripped binaries, one version throughout, and lintian's verdict.
"""
import email.utils
import gzip
import os
import re
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

BUILD = Path(os.environ["TOLVANE_BUILD_DIR"])
CPACK = os.environ["TOLVANE_CPACK"]
APPSTREAM_ID = os.environ["TOLVANE_APPSTREAM_ID"]
INSTALL_DEPS = Path(__file__).resolve().parents[2] / "scripts/install-deps"

EXPECTED_FILES = sorted([
    "usr/bin/tolvane",
    "usr/bin/tolvane-cli",
    "usr/share/applications/tolvane.desktop",
    f"usr/share/metainfo/{APPSTREAM_ID}.metainfo.xml",
    "usr/share/doc/tolvane/changelog.gz",
    "usr/share/doc/tolvane/copyright",
    "usr/share/man/man1/tolvane.1.gz",
    "usr/share/man/man1/tolvane-cli.1.gz",
    "usr/share/icons/hicolor/scalable/apps/tolvane.svg",
] + [f"usr/share/icons/hicolor/{n}x{n}/apps/tolvane.png" for n in (16, 24, 32, 48, 64, 128, 256)])

# Needed at run time without being linked: Qt's Japanese texts for its dialogs
# and xdg-open for the open-folder button. The fonts come from install-deps.
RUN_TIME_PACKAGES = ("qt6-translations-l10n", "xdg-utils")

_scratch = None
DEB = None
ROOT = None


def setUpModule():
    global _scratch, DEB, ROOT
    _scratch = tempfile.TemporaryDirectory(prefix="tolvane-deb-")
    scratch = Path(_scratch.name)
    subprocess.run([CPACK, "-G", "DEB", "--config", str(BUILD / "CPackConfig.cmake"),
                    "-B", str(scratch / "out")], check=True, stdout=subprocess.DEVNULL)
    (DEB,) = (scratch / "out").glob("*.deb")
    ROOT = scratch / "root"
    subprocess.run(["dpkg", "-x", str(DEB), str(ROOT)], check=True)


def tearDownModule():
    _scratch.cleanup()


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def control_field(name):
    return run(["dpkg-deb", "--field", str(DEB), name], check=True).stdout.strip()


def depends_names():
    return {re.match(r"[\w.+-]+", item.strip()).group(0)
            for item in control_field("Depends").split(",")}


def binaries():
    return sorted((ROOT / "usr/bin").iterdir())


class Package(unittest.TestCase):
    def test_name_and_file_list(self):
        self.assertEqual(control_field("Package"), "tolvane")
        files = sorted(str(p.relative_to(ROOT)) for p in ROOT.rglob("*") if not p.is_dir())
        self.assertEqual(files, EXPECTED_FILES)

    def test_depends_on_the_fonts_install_deps_installs(self):
        fonts = set(re.findall(r"\bfonts-[\w.+-]+", INSTALL_DEPS.read_text()))
        self.assertIn("fonts-ipafont-gothic", fonts)
        self.assertLessEqual(fonts | set(RUN_TIME_PACKAGES), depends_names())

    # Independent of dpkg-shlibdeps: every library a binary links directly
    # belongs to a package that Depends names.
    def test_depends_on_every_linked_library(self):
        depends = depends_names()
        for binary in binaries():
            dynamic = run(["objdump", "-p", str(binary)], check=True).stdout
            for soname in re.findall(r"^\s+NEEDED\s+(\S+)$", dynamic, re.M):
                with self.subTest(binary=binary.name, library=soname):
                    owners = run(["dpkg", "-S", f"*/{soname}"], check=True).stdout
                    packages = {line.split(":")[0] for line in owners.splitlines()}
                    self.assertTrue(packages & depends, f"{packages} not in Depends")

    def test_binaries_stripped(self):
        for binary in binaries():
            with self.subTest(binary.name):
                self.assertRegex(run(["file", "-b", str(binary)], check=True).stdout,
                                 r", stripped$")

    def test_one_version_throughout(self):
        version = control_field("Version")
        changelog = gzip.decompress(
            (ROOT / "usr/share/doc/tolvane/changelog.gz").read_bytes()).decode()
        top = re.match(r"tolvane \(([^)]+)\)", changelog)
        signed = re.search(r"^ -- .+?>  (.+)$", changelog, re.M)
        release = ElementTree.parse(
            ROOT / f"usr/share/metainfo/{APPSTREAM_ID}.metainfo.xml").find("releases/release")
        reported = run([str(ROOT / "usr/bin/tolvane-cli"), "--version"],
                       check=True).stdout.split()[-1]
        self.assertEqual(
            [top.group(1), release.get("version"), reported], [version] * 3)
        self.assertEqual(release.get("date"),
                         email.utils.parsedate_to_datetime(signed.group(1)).date().isoformat())

    def test_lintian_finds_no_error_or_warning(self):
        result = run(["lintian", "--fail-on", "error,warning", "--display-info", str(DEB)])
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
