"""The install tree as `cmake --install` lays it out: the desktop entry and the
AppStream description pass their validators, the desktop files point at what
is installed, the manual pages render without warnings and keep up with the
command line, and the icon set is complete and each picture the size it says.
"""
import datetime
import gzip
import os
import re
import shlex
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from configparser import ConfigParser
from pathlib import Path

import feature_list

BUILD = Path(os.environ["TOLVANE_BUILD_DIR"])
CLI = os.environ["TOLVANE_CLI"]
APPSTREAM_ID = os.environ["TOLVANE_APPSTREAM_ID"]

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
MAN_PAGES = ("tolvane", "tolvane-cli")

_scratch = None
ROOT = None  # the installed /usr tree lives under ROOT / "usr"


def setUpModule():
    global _scratch, ROOT
    _scratch = tempfile.TemporaryDirectory(prefix="tolvane-install-")
    ROOT = Path(_scratch.name)
    subprocess.run(["cmake", "--install", str(BUILD), "--prefix", "/usr"],
                   env={**os.environ, "DESTDIR": str(ROOT)},
                   check=True, stdout=subprocess.DEVNULL)


def tearDownModule():
    _scratch.cleanup()


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def desktop_entry():
    entry = ConfigParser(interpolation=None)
    entry.optionxform = str  # keys are case-sensitive
    entry.read(ROOT / "usr/share/applications/tolvane.desktop", encoding="utf-8")
    return entry["Desktop Entry"]


def metainfo():
    return ElementTree.parse(ROOT / f"usr/share/metainfo/{APPSTREAM_ID}.metainfo.xml").getroot()


class DesktopFiles(unittest.TestCase):
    def test_desktop_entry_validates(self):
        result = run(["desktop-file-validate",
                      str(ROOT / "usr/share/applications/tolvane.desktop")])
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_metainfo_validates_pedantically(self):
        # --no-net: the machine has no network; URLs are checked for form only.
        result = run(["appstreamcli", "validate", "--pedantic", "--no-net",
                      str(ROOT / f"usr/share/metainfo/{APPSTREAM_ID}.metainfo.xml")])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_references_resolve_to_installed_files(self):
        entry = desktop_entry()
        root = metainfo()
        references = [
            ("desktop Exec", f"usr/bin/{entry['Exec'].split()[0]}"),
            ("desktop Icon", f"usr/share/icons/hicolor/scalable/apps/{entry['Icon']}.svg"),
            ("metainfo launchable", f"usr/share/applications/{root.findtext('launchable')}"),
        ] + [("metainfo provides", f"usr/bin/{binary.text}")
             for binary in root.iterfind("provides/binary")]
        self.assertEqual(len(references), 5)
        for what, path in references:
            with self.subTest(what, path=path):
                self.assertTrue((ROOT / path).is_file())


    # The screenshot software centres show is the repository's own picture of
    # the window, the one the end-to-end test keeps current.
    def test_metainfo_screenshot_is_the_repository_picture(self):
        image = metainfo().find("screenshots/screenshot/image")
        relative = image.text.split("/raw/branch/main/", 1)[1]
        picture = Path(__file__).resolve().parents[2] / relative
        self.assertEqual(relative, "docs/screenshot.png")
        with open(picture, "rb") as png:
            header = png.read(24)
        self.assertEqual((int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")),
                         (int(image.get("width")), int(image.get("height"))))


def man_source(page):
    """The roff source of an installed page, with the escapes for hyphens and
    fonts taken out, so option names read as typed."""
    text = gzip.decompress((ROOT / f"usr/share/man/man1/{page}.1.gz").read_bytes()).decode()
    text = text.replace("\\-", "-")
    return re.sub(r"\\f(\[[^]]*\]|\(..|.)", "", text)


class ManPages(unittest.TestCase):
    def test_pages_render_without_warnings(self):
        for page in MAN_PAGES:
            with self.subTest(page):
                result = run(["man", "--warnings", "-l",
                              str(ROOT / f"usr/share/man/man1/{page}.1.gz")],
                             env={**os.environ, "MANWIDTH": "80", "LC_ALL": "C.UTF-8"})
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                headings = set(re.findall(r"^([A-Z][A-Z ]+)$", result.stdout, re.M))
                self.assertLessEqual({"NAME", "DESCRIPTION", "FILES", "SEE ALSO"}, headings)

    def test_pages_carry_the_version_the_command_reports(self):
        version = run([CLI, "--version"], check=True).stdout.splitlines()[0].split()[-1]
        for page in MAN_PAGES:
            with self.subTest(page):
                title = next(line for line in man_source(page).splitlines()
                             if line.startswith(".TH "))
                self.assertIn(f" {version}\"", title)

    # Both pages carry the release's date, not the day they were built on, so
    # that builds on different days give the same bytes.
    def test_pages_are_dated_by_the_release(self):
        release = datetime.date.fromisoformat(metainfo().find("releases/release").get("date"))
        dates = [shlex.split(next(line for line in man_source(page).splitlines() if line.startswith(".TH ")))[3]
                 for page in MAN_PAGES]
        self.assertEqual(dates, [release.isoformat(), release.strftime("%B %Y")])

    # The page is made from --help, so whatever --help names, the page names.
    def test_cli_page_names_every_option_of_help(self):
        help_text = run([CLI, "--help"], check=True).stdout
        options = set(re.findall(r"(?<![\w-])--?[A-Za-z][\w-]*", help_text))
        self.assertIn("--format", options)
        page = man_source("tolvane-cli")
        for option in sorted(options):
            with self.subTest(option):
                self.assertRegex(page, rf"(?<![\w-]){re.escape(option)}(?![\w-])")

    # Every line of --help reads the same on the page, non-ASCII text included.
    def test_cli_page_carries_the_text_of_help(self):
        shown = run(["man", "--nh", "--nj", "-l", str(ROOT / "usr/share/man/man1/tolvane-cli.1.gz")],
                    env={**os.environ, "MANWIDTH": "200", "LC_ALL": "C.UTF-8"}, check=True).stdout
        self.assertNotIn("??", shown)
        self.assertIn("作成", shown)
        normalised = " ".join(shown.replace("\u2010", "-").replace("‐", "-").replace("−", "-").split())
        for line in run([CLI, "--help"], check=True).stdout.splitlines()[3:]:
            words = " ".join(line.split())
            if words and not words.startswith(("Usage:", "Options:", "Exit status:")):
                with self.subTest(line=words):
                    self.assertIn(words, normalised)

    # The examples are typed by readers as they stand, pipes and all: each
    # must run as shown, in a shell that finds the built command.
    def test_cli_page_examples_run(self):
        examples = man_source("tolvane-cli").split(".SH EXAMPLES", 1)[1].split("\n.SH", 1)[0]
        commands = [line[3:].replace("\\(aq", "'").replace("\\e", "\\") for line in examples.splitlines()
                    if line.startswith(".B ") and "tolvane-cli " in line]
        self.assertGreaterEqual(len(commands), 8)
        with tempfile.TemporaryDirectory() as home:
            (Path(home) / "bin").mkdir()
            (Path(home) / "bin/tolvane-cli").symlink_to(CLI)
            environment = {key: value for key, value in os.environ.items()
                           if not key.startswith("XDG_")}
            environment.update(HOME=home, PATH=f"{home}/bin:{os.environ['PATH']}")
            for command in commands:
                with self.subTest(command):
                    result = run(["bash", "-o", "pipefail", "-c", command], cwd=home, env=environment)
                    self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(len(os.listdir(Path(home) / "icons")), 4 * 3 + 15)


class Features(unittest.TestCase):
    """The texts made from packaging/features say what it says, and what the
    README lists is that list."""

    def test_readme_lists_the_features(self):
        self.assertEqual(feature_list.readme_features(), feature_list.english())

    def test_metainfo_lists_every_feature_in_english_and_japanese(self):
        items = metainfo().findall("description/ul/li")
        english = [li.text for li in items if li.get("{http://www.w3.org/XML/1998/namespace}lang") is None]
        japanese = [li.text for li in items if li.get("{http://www.w3.org/XML/1998/namespace}lang") == "ja"]
        self.assertEqual(english, feature_list.english())
        self.assertEqual(japanese, [f["ja"] for f in feature_list.features()])

    def test_man_pages_list_their_features(self):
        for page, expected in [("tolvane", feature_list.english()),
                               ("tolvane-cli", feature_list.english(for_command=True))]:
            with self.subTest(page):
                shown = run(["man", "--nh", "--nj", "-l", str(ROOT / f"usr/share/man/man1/{page}.1.gz")],
                            env={**os.environ, "MANWIDTH": "400", "LC_ALL": "C.UTF-8"}, check=True).stdout
                section = shown.split("\nFEATURES\n", 1)[1]
                section = section[:re.search(r"^[A-Z]", section, re.M).start()]
                listed = [feature_list.words(item) for item in section.split("•") if item.strip()]
                self.assertEqual(listed, expected)


def png_size(path):
    data = path.read_bytes()[:24]
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise AssertionError(f"{path} is no PNG")
    return struct.unpack(">II", data[16:24])


class Icons(unittest.TestCase):
    HICOLOR = "usr/share/icons/hicolor"

    def test_every_size_and_the_drawing_and_nothing_else(self):
        hicolor = ROOT / self.HICOLOR
        found = sorted(str(path.relative_to(hicolor)) for path in hicolor.rglob("*")
                       if path.is_file())
        expected = sorted([f"{size}x{size}/apps/tolvane.png" for size in ICON_SIZES]
                          + ["scalable/apps/tolvane.svg"])
        self.assertEqual(found, expected)

    def test_each_picture_is_the_size_its_folder_says(self):
        for size in ICON_SIZES:
            with self.subTest(size):
                path = ROOT / self.HICOLOR / f"{size}x{size}/apps/tolvane.png"
                self.assertEqual(png_size(path), (size, size))

    def test_drawing_renders_square(self):
        with tempfile.TemporaryDirectory() as scratch:
            out = Path(scratch) / "drawn.png"
            run(["rsvg-convert", "--output", str(out),
                 str(ROOT / self.HICOLOR / "scalable/apps/tolvane.svg")], check=True)
            width, height = png_size(out)
            self.assertEqual(width, height)


if __name__ == "__main__":
    unittest.main()
