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

import feature_list

BUILD = Path(os.environ["TOLVANE_BUILD_DIR"])
CPACK = os.environ["TOLVANE_CPACK"]
APPSTREAM_ID = os.environ["TOLVANE_APPSTREAM_ID"]
INSTALL_DEPS = Path(__file__).resolve().parents[2] / "scripts/install-deps"

SOURCE = Path(__file__).resolve().parents[2]
CHANGELOG = SOURCE / "packaging/changelog"

# --find's search, loaded by the command only for --find.
FIND_MODULE = "usr/lib/tolvane/modules/tolvane-find.so"

EXPECTED_FILES = {
    "tolvane-cli": sorted([
        "usr/bin/tolvane-cli",
        FIND_MODULE,
        "usr/share/doc/tolvane-cli/changelog.gz",
        "usr/share/doc/tolvane-cli/copyright",
        "usr/share/doc/tolvane-cli/NOTICE",
        "usr/share/bash-completion/completions/tolvane-cli",
        "usr/share/man/man1/tolvane-cli.1.gz",
    ]),
    "tolvane": sorted([
        "usr/bin/tolvane",
        "usr/share/applications/tolvane.desktop",
        f"usr/share/metainfo/{APPSTREAM_ID}.metainfo.xml",
        "usr/share/doc/tolvane/changelog.gz",
        "usr/share/doc/tolvane/copyright",
        "usr/share/doc/tolvane/NOTICE",
        "usr/share/man/man1/tolvane.1.gz",
        "usr/share/icons/hicolor/scalable/apps/tolvane.svg",
    ] + [f"usr/share/icons/hicolor/{n}x{n}/apps/tolvane.png" for n in (16, 24, 32, 48, 64, 128, 256)]),
}
PACKAGES = sorted(EXPECTED_FILES)

# Needed by the window at run time without being linked: Qt's Japanese texts
# for its dialogs and xdg-open for the open-folder button.
WINDOW_WINDOW_RUN_TIME_PACKAGES = ("qt6-translations-l10n", "xdg-utils")
# Fonts that fill only a few gaps, and the colour emoji font, which draws
# only what is asked for in colour: recommended, not required.
GAP_FONTS = {"fonts-babelstone-han", "fonts-sawarabi-gothic", "fonts-noto-color-emoji"}

_scratch = None
DEBS = {}
ROOTS = {}


def build_packages(out, build=BUILD):
    """The packages as `make deb` builds them: dated by the changelog."""
    epoch = subprocess.run(["dpkg-parsechangelog", "-l", str(CHANGELOG), "-STimestamp"],
                           capture_output=True, text=True, check=True).stdout.strip()
    subprocess.run([CPACK, "-G", "DEB", "--config", str(build / "CPackConfig.cmake"), "-B", str(out)],
                   check=True, stdout=subprocess.DEVNULL, env={**os.environ, "SOURCE_DATE_EPOCH": epoch})
    return {run(["dpkg-deb", "--field", str(deb), "Package"], check=True).stdout.strip(): deb
            for deb in out.glob("*.deb")}


def setUpModule():
    global _scratch
    _scratch = tempfile.TemporaryDirectory(prefix="tolvane-deb-")
    scratch = Path(_scratch.name)
    DEBS.update(build_packages(scratch / "out"))
    for name, deb in DEBS.items():
        ROOTS[name] = scratch / "root" / name
        ROOTS[name].mkdir(parents=True)
        subprocess.run(["dpkg", "-x", str(deb), str(ROOTS[name])], check=True)


def tearDownModule():
    _scratch.cleanup()


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def control_field(package, name):
    return run(["dpkg-deb", "--field", str(DEBS[package]), name], check=True).stdout.strip()


def relation_names(package, field):
    return {re.match(r"[\w.+-]+", item.strip()).group(0)
            for item in control_field(package, field).split(",") if item.strip()}


def binaries(package):
    """The programs, and the modules they load."""
    modules = [ROOTS[package] / FIND_MODULE] if package == "tolvane-cli" else []
    return sorted([*(ROOTS[package] / "usr/bin").iterdir(), *modules])


def needed_libraries(binary):
    return re.findall(r"^\s+NEEDED\s+(\S+)$", run(["objdump", "-p", str(binary)], check=True).stdout, re.M)


class Package(unittest.TestCase):
    def test_names_and_file_lists(self):
        self.assertEqual(sorted(DEBS), PACKAGES)
        for package in PACKAGES:
            with self.subTest(package):
                root = ROOTS[package]
                files = sorted(str(p.relative_to(root)) for p in root.rglob("*") if not p.is_dir())
                self.assertEqual(files, EXPECTED_FILES[package])

    def test_the_command_needs_the_fonts_and_the_window_needs_the_command(self):
        # The fonts of the set the programs run with; the test set's icon
        # fonts are only drawn by the tests.
        run_set = re.search(r"run_packages=\((.*?)\n\)", INSTALL_DEPS.read_text(), re.S).group(1)
        fonts = set(re.findall(r"\bfonts-[\w.+-]+", run_set))
        self.assertIn("fonts-ipafont-gothic", fonts)
        self.assertLessEqual(GAP_FONTS, fonts)
        self.assertEqual(relation_names("tolvane-cli", "Depends") & fonts, fonts - GAP_FONTS)
        self.assertEqual(relation_names("tolvane-cli", "Recommends"), GAP_FONTS)
        version = control_field("tolvane", "Version")
        self.assertIn(f"tolvane-cli (= {version})", control_field("tolvane", "Depends"))
        self.assertLessEqual(set(WINDOW_WINDOW_RUN_TIME_PACKAGES), relation_names("tolvane", "Depends"))

    def test_the_command_links_no_qt_and_only_its_search_links_icu(self):
        command = ROOTS["tolvane-cli"] / "usr/bin/tolvane-cli"
        self.assertEqual([lib for lib in needed_libraries(command) if "Qt" in lib or "icu" in lib], [])
        self.assertIn("libicuuc.so.72", needed_libraries(ROOTS["tolvane-cli"] / FIND_MODULE))

    # Independent of dpkg-shlibdeps: every library a binary links directly
    # belongs to a package that Depends names.
    def test_depends_on_every_linked_library(self):
        for package in PACKAGES:
            depends = relation_names(package, "Depends")
            for binary in binaries(package):
                for soname in needed_libraries(binary):
                    with self.subTest(binary=binary.name, library=soname):
                        owners = run(["dpkg", "-S", f"*/{soname}"], check=True).stdout
                        owning = {line.split(":")[0] for line in owners.splitlines()}
                        self.assertTrue(owning & depends, f"{owning} not in Depends")

    def test_binaries_stripped(self):
        for package in PACKAGES:
            for binary in binaries(package):
                with self.subTest(binary.name):
                    self.assertRegex(run(["file", "-b", str(binary)], check=True).stdout, r", stripped$")

    def test_one_version_throughout(self):
        version = control_field("tolvane", "Version")
        self.assertEqual(control_field("tolvane-cli", "Version"), version)
        changelog = gzip.decompress(
            (ROOTS["tolvane"] / "usr/share/doc/tolvane/changelog.gz").read_bytes()).decode()
        top = re.match(r"tolvane \(([^)]+)\)", changelog)
        signed = re.search(r"^ -- .+?>  (.+)$", changelog, re.M)
        release = ElementTree.parse(
            ROOTS["tolvane"] / f"usr/share/metainfo/{APPSTREAM_ID}.metainfo.xml").find("releases/release")
        reported = [run([str(ROOTS[p] / "usr/bin" / p), "--version"], check=True).stdout.split()[1]
                    for p in ("tolvane-cli", "tolvane")]
        self.assertEqual([top.group(1), release.get("version"), *reported], [version] * 4)
        self.assertEqual(release.get("date"),
                         email.utils.parsedate_to_datetime(signed.group(1)).date().isoformat())

    # What `apt show` shows: the feature list, the window's package all of it,
    # the command's what the command does.
    def test_descriptions_list_the_features(self):
        for package, expected in [("tolvane", feature_list.english()),
                                  ("tolvane-cli", feature_list.english(for_command=True))]:
            with self.subTest(package):
                description = control_field(package, "Description")
                self.assertIn("favicons", description.splitlines()[0])
                bullets = re.findall(r"^ {1,2}\* (.*(?:\n {3,4}\S.*)*)", description, re.M)
                self.assertEqual([" ".join(b.split()) for b in bullets], expected)
                self.assertLessEqual(max(map(len, description.splitlines())), 80)

    # The copyright file, read by Debian's own parser: the CLDR data under the
    # Unicode licence, whose text is NOTICE's, installed beside it.
    def test_copyright_names_the_cldr_data_and_its_licence(self):
        from debian.copyright import Copyright
        notice = (SOURCE / "NOTICE").read_text(encoding="utf-8")
        licence = notice[notice.index("UNICODE, INC. LICENSE AGREEMENT"):]
        for package in PACKAGES:
            with self.subTest(package):
                doc = ROOTS[package] / "usr/share/doc" / package
                with open(doc / "copyright", encoding="utf-8") as text:
                    copyright = Copyright(text, strict=True)
                self.assertEqual(copyright.find_files_paragraph("app/main.cpp").license.synopsis, "Expat")
                cldr = copyright.find_files_paragraph("search/CldrNames.inc")
                self.assertEqual(cldr.license.synopsis, "Unicode-DFS-2016")
                self.assertIn("Unicode, Inc.", cldr.copyright)
                stated = [p.license.text for p in copyright.all_license_paragraphs()
                           if p.license.synopsis == "Unicode-DFS-2016"]
                self.assertEqual([text.split() for text in stated], [licence.split()])
                self.assertEqual((doc / "NOTICE").read_text(encoding="utf-8"), notice)

    def test_lintian_finds_no_error_or_warning(self):
        result = run(["lintian", "--fail-on", "error,warning", "--display-info", *map(str, DEBS.values())])
        self.assertEqual(result.returncode, 0, result.stdout)

    # Built again after every input looks new (as in a fresh build tree), the
    # packages are the same bytes.
    def test_two_builds_are_identical(self):
        # Touched to now, not to the future, which would confuse make.
        for built in [*(BUILD / "app").glob("tolvane*"), *(BUILD / "man").glob("*.gz"),
                      *(BUILD / "packaging").glob("*"), *(BUILD / "resources").rglob("*")]:
            if built.is_file():
                os.utime(built)
        with tempfile.TemporaryDirectory(prefix="tolvane-deb-again-") as again:
            rebuilt = build_packages(Path(again))
            for package in PACKAGES:
                with self.subTest(package):
                    self.assertEqual(rebuilt[package].read_bytes(), DEBS[package].read_bytes())


if __name__ == "__main__":
    unittest.main()
