"""Icon sets (--kit) and SVG files (--format=svg): every file read back by
real readers (Pillow's ICO, ICNS and PNG readers, icotool, json.tool,
rsvg-convert), the sets' rules (opaque touch and maskable icons, ink inside
the maskable safe circle, the manifest's files as it states them), and the
bad inputs."""
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

CLI = os.environ["TOLVANE_CLI"]
CHARACTERS = ["2603", "23F0", "27F7", "3042", "2801", "337B"]
WEB_FILES = ["apple-touch-icon.png", "favicon.ico", "favicon.svg", "head.html", "icon-192.png", "icon-512.png",
             "icon-maskable-192.png", "icon-maskable-512.png", "icon-monochrome-512.png", "preview.html",
             "site.webmanifest"]
HICOLOR = [16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 256, 512]
DESKTOP_ICO = [16, 20, 24, 32, 40, 48, 64, 96, 128, 256]


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True)


def listing(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, _, names in os.walk(folder) for name in names)


def icotool_sizes(path):
    listed = subprocess.run(["icotool", "-l", path], capture_output=True, text=True, check=True).stdout
    return sorted(int(part.split("=")[1]) for line in listed.splitlines()
                  for part in line.split() if part.startswith("--width="))


def rsvg(path, width=64):
    with tempfile.NamedTemporaryFile(suffix=".png") as png:
        subprocess.run(["rsvg-convert", "-w", str(width), "-o", png.name, path], check=True, capture_output=True)
        with Image.open(png.name) as image:
            return image.convert("RGBA")


def check_maskable(test, path, side):
    """Opaque, and every pixel that is not the background inside the circle of
    radius 0.4 side about the centre (a pixel's nearest point counts)."""
    with Image.open(path) as image:
        test.assertEqual(image.size, (side, side))
        rgba = image.convert("RGBA")
    data = rgba.load()
    background = data[0, 0]
    test.assertTrue(all(p[3] == 255 for p in rgba.getdata()), path)
    radius = 0.4 * side
    centre = side / 2
    for y in range(side):
        for x in range(side):
            if data[x, y] == background:
                continue
            dx = max(abs(x + 0.5 - centre) - 0.5, 0)
            dy = max(abs(y + 0.5 - centre) - 0.5, 0)
            test.assertLessEqual(math.hypot(dx, dy), radius, f"{path}: ink at {x},{y}")


def check_web_set(test, folder, transparent):
    test.assertEqual(listing(folder), WEB_FILES)
    ico = os.path.join(folder, "favicon.ico")
    test.assertEqual(icotool_sizes(ico), [16, 32, 48])
    with Image.open(ico) as image:
        test.assertEqual(sorted(image.info["sizes"]), [(16, 16), (32, 32), (48, 48)])
    with open(os.path.join(folder, "site.webmanifest"), "rb") as manifest:
        subprocess.run([sys.executable, "-m", "json.tool"], stdin=manifest, check=True, capture_output=True)
    with open(os.path.join(folder, "site.webmanifest")) as manifest:
        icons = json.load(manifest)["icons"]
    test.assertEqual(sorted((i["purpose"], i["sizes"]) for i in icons),
                     [("any", "192x192"), ("any", "512x512"), ("maskable", "192x192"), ("maskable", "512x512"),
                      ("monochrome", "512x512")])
    for icon in icons:
        side = int(icon["sizes"].split("x")[0])
        with Image.open(os.path.join(folder, icon["src"])) as image:
            test.assertEqual((image.format, image.size), ("PNG", (side, side)))
        if icon["purpose"] == "maskable":
            check_maskable(test, os.path.join(folder, icon["src"]), side)
    with Image.open(os.path.join(folder, "icon-192.png")) as image:
        alphas = {p[3] for p in image.convert("RGBA").getdata()}
    test.assertEqual(0 in alphas, transparent)
    with Image.open(os.path.join(folder, "apple-touch-icon.png")) as image:
        test.assertEqual(image.size, (180, 180))
        touch = image.convert("RGBA")
    test.assertTrue(all(p[3] == 255 for p in touch.getdata()))
    if transparent:
        test.assertEqual(touch.getpixel((0, 0)), (255, 255, 255, 255))
    with open(os.path.join(folder, "head.html")) as head:
        lines = head.read().splitlines()
    for line in lines:
        if "href=" in line:
            test.assertIn(line.split('href="')[1].split('"')[0], WEB_FILES)
    test.assertEqual(sum('name="theme-color"' in line for line in lines), 2)
    svg = rsvg(os.path.join(folder, "favicon.svg"))
    test.assertEqual(svg.size, (64, 64))


def check_desktop_set(test, folder, stem):
    expected = [f"{stem}.icns", f"{stem}.ico", f"hicolor/scalable/apps/{stem}.svg", f"{stem}.desktop",
                f"hicolor/symbolic/apps/{stem}-symbolic.svg", "INSTALL.txt", "preview.html"]
    expected += [f"hicolor/{n}x{n}/apps/{stem}.png" for n in HICOLOR]
    test.assertEqual(listing(folder), sorted(expected))
    ico = os.path.join(folder, f"{stem}.ico")
    test.assertEqual(icotool_sizes(ico), DESKTOP_ICO)
    with Image.open(ico) as image:
        test.assertEqual(sorted(image.info["sizes"]), [(n, n) for n in DESKTOP_ICO])
        image.size = (256, 256)
        test.assertEqual(image.convert("RGBA").size, (256, 256))
    with Image.open(os.path.join(folder, f"{stem}.icns")) as image:
        sizes = sorted(image.info["sizes"])
        test.assertEqual(sorted({s[0] * s[2] for s in sizes}), [16, 32, 64, 128, 256, 512, 1024])
        for size in sizes:
            image.size = size
            image.load()
            test.assertEqual(image.im.size, (size[0] * size[2], size[1] * size[2]))
    for n in HICOLOR:
        with Image.open(os.path.join(folder, f"hicolor/{n}x{n}/apps/{stem}.png")) as image:
            test.assertEqual((image.format, image.size), ("PNG", (n, n)))
    rsvg(os.path.join(folder, f"hicolor/scalable/apps/{stem}.svg"))
    symbolic = rsvg(os.path.join(folder, f"hicolor/symbolic/apps/{stem}-symbolic.svg"), 16)
    test.assertEqual(symbolic.getpixel((0, 0))[3], 0)
    validated = subprocess.run(["desktop-file-validate", os.path.join(folder, f"{stem}.desktop")],
                               capture_output=True, text=True)
    test.assertEqual((validated.returncode, validated.stdout), (0, ""))


class Sets(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.out = cls.tmp.name
        cls.results = [
            run("--kit=web", "--out", os.path.join(cls.out, "plain"), *CHARACTERS),
            run("--kit", "web", "--transparent", "--bold", "--no-center", "--fore", "C81E64",
                "--out", os.path.join(cls.out, "clear"), *CHARACTERS),
            run("--kit=desktop", "--margin=10", "--render=sample", "--out", os.path.join(cls.out, "desk"),
                *CHARACTERS[:3]),
        ]

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_every_file_is_reported_once_in_place(self):
        for result in self.results:
            self.assertEqual(result.returncode, 0, result.stderr)
            paths = [line[:-len(" 作成")] for line in result.stdout.splitlines()]
            self.assertEqual(len(paths), len(set(paths)))
            self.assertTrue(all(os.path.isfile(p) for p in paths))
        self.assertEqual(len(self.results[0].stdout.splitlines()), len(CHARACTERS) * len(WEB_FILES))

    def test_web_sets_read_back_in_every_reader(self):
        for kind, transparent in (("plain", False), ("clear", True)):
            for c in CHARACTERS:
                with self.subTest(kind=kind, character=c):
                    check_web_set(self, os.path.join(self.out, kind, f"{c}-web"), transparent)

    def test_desktop_sets_read_back_in_every_reader(self):
        for c in CHARACTERS[:3]:
            with self.subTest(character=c):
                check_desktop_set(self, os.path.join(self.out, "desk", f"{c}-desktop"), c)


def ico_pixels(path, side):
    with Image.open(path) as image:
        image.size = (side, side)
        return image.convert("RGBA")


class DefaultRender(unittest.TestCase):
    """Without --render a set's icons up to 48 px are the auto mode's, chosen
    per glyph and size: each set's favicons and small hicolor icons, decoded,
    are the pixels --render=auto writes for the same look; a chosen mode
    holds. The clear rows show which way each size went (two alpha levels:
    crisp), so the table covers both choices, and both in one set."""
    SIDES = (16, 32, 48)
    CASES = [
        # character, options, mode the files are drawn in, what the clear icons are at 16, 32, 48
        ("2588", ["--transparent"], "auto", ["crisp", "smooth", "crisp"]),  # full block
        ("2594", ["--transparent", "--no-center"], "auto", ["crisp"] * 3),  # upper eighth block on the grid
        ("2603", ["--transparent"], "auto", ["smooth"] * 3),  # snowman
        ("2620", ["--transparent", "--bold"], "auto", ["smooth"] * 3),  # skull and crossbones
        ("2588", ["--back=1F4E79", "--fore=FFFFFF", "--margin=6"], "auto", None),  # light on dark: its own blend
        ("2588", ["--transparent", "--render=smooth"], "smooth", ["smooth"] * 3),
    ]

    def test_small_icons_are_the_auto_modes(self):
        for character, options, mode, levels in self.CASES:
            with self.subTest(character=character, options=options), tempfile.TemporaryDirectory() as out:
                look = [o for o in options if not o.startswith("--render")]
                for args in (["--kit=web", *options], ["--kit=desktop", *options],
                             [f"--render={mode}", "--format=png", "--sizes=16,32,48", *look]):
                    result = run("-q", "--out", out, *args, character)
                    self.assertEqual(result.returncode, 0, result.stderr)
                favicon = os.path.join(out, f"{character}-web", "favicon.ico")
                for i, side in enumerate(self.SIDES):
                    with Image.open(os.path.join(out, f"{character}_{side}.png")) as image:
                        expected = image.convert("RGBA")
                    hicolor = os.path.join(out, f"{character}-desktop", "hicolor", f"{side}x{side}", "apps",
                                           f"{character}.png")
                    with Image.open(hicolor) as image:
                        self.assertEqual(image.convert("RGBA").tobytes(), expected.tobytes(), f"hicolor {side}")
                    drawn = ico_pixels(favicon, side)
                    self.assertEqual(drawn.tobytes(), expected.tobytes(), f"favicon {side}")
                    if levels:
                        alphas = set(drawn.getchannel("A").getdata())
                        self.assertEqual("crisp" if alphas <= {0, 255} else "smooth", levels[i], f"at {side}")


class Svg(unittest.TestCase):
    def test_one_file_a_character_drawn_by_rsvg(self):
        with tempfile.TemporaryDirectory() as out:
            result = run("--format=svg", "--back", "204060", "--margin=20", "--out", out, *CHARACTERS)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(sorted(os.listdir(out)), sorted(f"{c}.svg" for c in CHARACTERS))
            for c in CHARACTERS:
                with self.subTest(character=c):
                    with open(os.path.join(out, f"{c}.svg")) as svg:
                        text = svg.read()
                    self.assertNotIn("<text", text)
                    drawn = rsvg(os.path.join(out, f"{c}.svg"), 512)
                    colours = {colour for _, colour in drawn.getcolors(512 * 512)}
                    self.assertIn((0x20, 0x40, 0x60, 255), colours)  # the background
                    self.assertIn((0, 0, 0, 255), colours)  # the glyph


class Shapes(unittest.TestCase):
    def test_shaped_icons_are_clear_outside_in_every_reader(self):
        for fmt, shape in (("png", "circle"), ("ico", "rounded"), ("svg", "circle")):
            with self.subTest(format=fmt, shape=shape), tempfile.TemporaryDirectory() as out:
                result = run("--format", fmt, "--shape", shape, "--render=smooth", "--back=2060A0", "--out", out, "2500")
                self.assertEqual(result.returncode, 0, result.stderr)
                for name in os.listdir(out):
                    path = os.path.join(out, name)
                    image = rsvg(path, 48) if fmt == "svg" else Image.open(path).convert("RGBA")
                    side = image.size[0]
                    self.assertEqual(image.getpixel((0, 0))[3], 0, name)
                    self.assertEqual(image.getpixel((side // 2, side // 8)), (0x20, 0x60, 0xA0, 255), name)
                    if fmt == "ico":
                        self.assertIn("--bit-depth=32", subprocess.run(["icotool", "-l", path], capture_output=True,
                                                                         text=True, check=True).stdout)


class AppTraits(unittest.TestCase):
    """The names, links and app id as the options give them, escaped where
    they are written."""

    def test_a_short_name_is_cut_between_whole_characters(self):
        for name, short in (("ABCDEFGHIJKe\u0301XYZ", "ABCDEFGHIJKe\u0301"), ("雪だるま" * 3 + "\U0001F1EF\U0001F1F5", "雪だるま" * 3),
                            ("Snow Man Melting", "Snow Man"), ("Snowman" * 2, "SnowmanSnowm")):
            with self.subTest(name=name), tempfile.TemporaryDirectory() as out:
                self.assertEqual(run("--kit=web", "--name", name, "--out", out, "2603").returncode, 0)
                with open(os.path.join(out, "2603-web", "site.webmanifest")) as manifest:
                    self.assertEqual(json.load(manifest)["short_name"], short)

    def test_a_name_with_markup_is_escaped(self):
        name = 'Tom & "Jerry" <b>'
        with tempfile.TemporaryDirectory() as out:
            result = run("--kit=web", "--name", name, "--base=https://cdn.example.org/i", "--out", out, "2603")
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(os.path.join(out, "2603-web", "site.webmanifest")) as manifest:
                text = manifest.read()
            self.assertNotIn("<", text)
            fields = json.loads(text)
            self.assertEqual(fields["name"], name)
            self.assertEqual(fields["short_name"], 'Tom & "Jerry')
            self.assertEqual((fields["start_url"], fields["display"]), (".", "standalone"))
            with open(os.path.join(out, "2603-web", "head.html")) as head:
                self.assertIn('href="https://cdn.example.org/i/favicon.svg"', head.read())
            with open(os.path.join(out, "2603-web", "preview.html")) as page:
                self.assertIn("Tom &amp; &quot;Jerry&quot; &lt;b&gt;", page.read())

    def test_default_names_in_english_and_japanese(self):
        cases = [("C.UTF-8", "SNOWMAN", "SNOWMAN"), ("ja_JP.UTF-8", "雪だるまと雪", "雪だるまと雪"),
                 ("C.UTF-8", "UPWARDS ARROW FROM BAR", "UPWARDS")]
        for locale, name, short in cases:
            with self.subTest(locale=locale, name=name), tempfile.TemporaryDirectory() as out:
                code = "2603" if "SNOW" in name or "雪" in name else "21A5"
                env = dict(os.environ, LC_ALL=locale, LANG=locale)
                result = subprocess.run([CLI, "--kit=web", "--out", out, code], capture_output=True, text=True, env=env)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(os.path.join(out, f"{code}-web", "site.webmanifest")) as manifest:
                    fields = json.load(manifest)
                self.assertEqual((fields["name"], fields["short_name"]), (name, short))

    def test_the_app_id_names_the_icons_and_the_entry(self):
        with tempfile.TemporaryDirectory() as out:
            result = run("--kit=desktop", "--app-id=org.example.Snow_Man", "--name=Snow\\Man", "--out", out, "2603")
            self.assertEqual(result.returncode, 0, result.stderr)
            check_desktop_set(self, os.path.join(out, "2603-desktop"), "org.example.Snow_Man")


GTK_LOOKUP = """
import sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
theme = Gtk.IconTheme.new()
for name, side in zip(sys.argv[1::2], sys.argv[2::2]):
    info = theme.lookup_icon(name, int(side), 0)
    print(side, info.get_base_size() if info else 0, info.get_filename() if info else "")
"""


ANDROID_FRAMEWORK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "android-framework")
APP_MANIFEST = """<?xml version="1.0" encoding="utf-8"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android" package="org.example.icons">
  <application android:icon="@mipmap/ic_launcher" android:roundIcon="@mipmap/ic_launcher_round"/>
</manifest>
"""
LEGACY = {"mdpi": 48, "hdpi": 72, "xhdpi": 96, "xxhdpi": 144, "xxxhdpi": 192}


class Android(unittest.TestCase):
    """aapt packages each set's resources into an app (against the platform
    attributes it uses: Debian carries no android.jar); the foreground's
    ink, drawn by rsvg-convert from its path data, lies inside the 66 dp
    safe circle; the legacy PNGs decode at their densities' sides."""

    def test_sets_package_with_aapt_and_keep_the_safe_zone(self):
        with tempfile.TemporaryDirectory() as work:
            framework = os.path.join(work, "framework.apk")
            subprocess.run(["aapt", "package", "-x", "-f", "-M", os.path.join(ANDROID_FRAMEWORK, "AndroidManifest.xml"),
                            "-S", os.path.join(ANDROID_FRAMEWORK, "res"), "-F", framework], check=True, capture_output=True)
            manifest = os.path.join(work, "AndroidManifest.xml")
            with open(manifest, "w") as file:
                file.write(APP_MANIFEST)
            out = os.path.join(work, "out")
            result = run("--kit=android", "--bold", "--fore=C81E64", "--back=FFF2CC", "--out", out, *CHARACTERS)
            self.assertEqual(result.returncode, 0, result.stderr)
            for c in CHARACTERS:
                with self.subTest(character=c):
                    folder = os.path.join(out, f"{c}-android")
                    packaged = subprocess.run(["aapt", "package", "-f", "-M", manifest, "-S", os.path.join(folder, "res"),
                                               "-I", framework, "-F", os.path.join(work, f"{c}.apk")],
                                              capture_output=True, text=True)
                    self.assertEqual(packaged.returncode, 0, packaged.stderr)
                    tree = subprocess.run(["aapt", "dump", "xmltree", os.path.join(work, f"{c}.apk"),
                                           "res/mipmap-anydpi-v26/ic_launcher.xml"],
                                          capture_output=True, text=True, check=True).stdout
                    for layer in ("background", "foreground", "monochrome"):
                        self.assertIn(f"E: {layer}", tree)
                    self.check_safe_zone(os.path.join(folder, "res/drawable/ic_launcher_foreground.xml"), work)
                    for density, side in LEGACY.items():
                        for name in ("ic_launcher.png", "ic_launcher_round.png"):
                            with Image.open(os.path.join(folder, f"res/mipmap-{density}", name)) as image:
                                self.assertEqual((image.format, image.size), ("PNG", (side, side)))

    def check_safe_zone(self, drawable, work):
        import xml.etree.ElementTree as ElementTree
        android = "{http://schemas.android.com/apk/res/android}"
        root = ElementTree.parse(drawable).getroot()
        self.assertEqual(root.get(android + "viewportWidth"), "108")
        paths = "".join(f'<path d="{p.get(android + "pathData")}" fill-rule="{"evenodd" if p.get(android + "fillType") == "evenOdd" else "nonzero"}"/>'
                        for p in root.iter("path"))
        self.assertTrue(paths)
        svg = os.path.join(work, "foreground.svg")
        with open(svg, "w") as file:
            file.write(f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 108 108">{paths}</svg>')
        scale = 4
        image = rsvg(svg, 108 * scale)
        alpha = image.getchannel("A").load()
        centre, radius = 54 * scale, 33 * scale
        inked = 0
        for y in range(108 * scale):
            for x in range(108 * scale):
                if alpha[x, y] == 0:
                    continue
                inked += 1
                dx = max(abs(x + 0.5 - centre) - 0.5, 0)
                dy = max(abs(y + 0.5 - centre) - 0.5, 0)
                self.assertLessEqual(math.hypot(dx, dy), radius, f"{drawable}: ink at {x},{y}")
        self.assertGreater(inked, 0)


class Previews(unittest.TestCase):
    def test_each_preview_loads_only_its_sets_own_files(self):
        import re
        with tempfile.TemporaryDirectory() as out:
            for kit in ("web", "desktop", "android"):
                with self.subTest(kit=kit):
                    result = run(f"--kit={kit}", "--out", out, "2603")
                    self.assertEqual(result.returncode, 0, result.stderr)
                    folder = os.path.join(out, f"2603-{kit}")
                    with open(os.path.join(folder, "preview.html")) as page:
                        text = page.read()
                    # Inline SVG names its namespace, which loads nothing.
                    stripped = text.replace('xmlns="http://www.w3.org/2000/svg"', "")
                    found = re.search(r"(?i)<script|https?:|//[a-z]|@import|<link|url\((?!#)", stripped)
                    self.assertIsNone(found, found and found.group(0))
                    sources = re.findall(r'src="([^"]+)"', text)
                    self.assertTrue(sources)
                    for source in sources:
                        self.assertTrue(os.path.isfile(os.path.join(folder, source)), source)


class Progress(unittest.TestCase):
    def test_a_set_run_counts_set_by_set_on_a_terminal(self):
        import pty
        with tempfile.TemporaryDirectory() as out:
            leader, follower = pty.openpty()
            result = subprocess.run([CLI, "-q", "--kit=web", "--out", out, "2600-2603"], stderr=follower)
            os.close(follower)
            shown = b""
            try:
                while chunk := os.read(leader, 4096):
                    shown += chunk
            except OSError:
                pass  # the terminal's other end is closed
            os.close(leader)
            self.assertEqual(result.returncode, 0)
            for done in range(1, 5):
                self.assertIn(f"{done}/4".encode(), shown)


class ThemeLookup(unittest.TestCase):
    """The desktop set's hicolor tree copied into a fresh XDG data folder,
    with no index.theme or cache of its own: GTK 3 and Qt 6 find the icon by
    its app id at every size, and GTK the symbolic one."""

    def test_gtk_and_qt_find_the_icons_by_app_id(self):
        app_id = "org.example.SnowMan"
        with tempfile.TemporaryDirectory() as home:
            out, data = os.path.join(home, "out"), os.path.join(home, "data")
            result = run("--kit=desktop", "--app-id", app_id, "--out", out, "2603")
            self.assertEqual(result.returncode, 0, result.stderr)
            os.makedirs(os.path.join(data, "icons"))
            subprocess.run(["cp", "-r", os.path.join(out, "2603-desktop", "hicolor"), os.path.join(data, "icons")],
                           check=True)
            env = {"PATH": "/usr/bin:/bin", "HOME": home, "XDG_DATA_HOME": data, "XDG_DATA_DIRS": "/usr/share",
                   "XDG_RUNTIME_DIR": home}
            asked = []
            for side in HICOLOR:
                asked += [app_id, str(side)]
            gtk = subprocess.run(["/usr/bin/python3", "-c", GTK_LOOKUP, *asked, app_id + "-symbolic", "16"],
                                 env=env, capture_output=True, text=True, check=True)
            lines = [line.split(" ", 2) for line in gtk.stdout.splitlines()]
            for (side, base, path), n in zip(lines, HICOLOR):
                self.assertEqual((int(side), int(base)), (n, n))
                self.assertEqual(path, os.path.join(data, f"icons/hicolor/{n}x{n}/apps/{app_id}.png"))
            self.assertEqual(lines[-1][2], os.path.join(data, f"icons/hicolor/symbolic/apps/{app_id}-symbolic.svg"))
            qt = subprocess.run([os.environ["QT_THEME_LOOKUP"], app_id, *map(str, HICOLOR)], env=env,
                                capture_output=True, text=True)
            self.assertEqual(qt.returncode, 0, qt.stderr)
            self.assertEqual(qt.stdout.splitlines(), [f"{n} {n}" for n in HICOLOR])


class BadInput(unittest.TestCase):
    CASES = [
        (["--kit=mobile", "2603"], "--kit"),
        (["--kit=android", "--name=Snow", "2603"], "--kit=web, desktop"),
        (["--kit=web", "--sizes=16", "2603"], "--sizes"),
        (["--kit=desktop", "--format=png", "2603"], "--format"),
        (["--multi-ico", "--kit=web", "2603"], "--multi-ico"),
        (["--format=svg", "--multi-ico", "2603"], "--multi-ico"),
        (["--shape=oval", "2603"], "--shape"),
        (["--shape=circle", "--transparent", "2603"], "--transparent"),
        (["--kit=web", "--shape=rounded", "-t", "2603"], "--transparent"),
        (["--shape=rounded", "--format=bmp", "2603"], ".bmp"),
        (["--kit=web", "--name=", "2603"], "--name"),
        (["--kit=web", "--name=" + "x" * 46, "2603"], "--name"),
        (["--kit=web", "--name=a\tb", "2603"], "--name"),
        (["--kit=web", "--name=a\u0085b", "2603"], "--name"),
        (["--name=Snow", "2603"], "--kit=web, desktop"),
        (["--kit=desktop", "--app-id=snow", "2603"], "--app-id"),
        (["--kit=desktop", "--app-id=org/example.App", "2603"], "--app-id"),
        (["--kit=desktop", "--app-id=org..App", "2603"], "--app-id"),
        (["--kit=desktop", "--app-id=org.2example", "2603"], "--app-id"),
        (["--kit=web", "--app-id=org.example.App", "2603"], "--kit=desktop"),
        (["--kit=web", '--base=/icons"/', "2603"], "--base"),
        (["--kit=web", "--base=http://example.org/", "2603"], "--base"),
        (["--kit=web", "--base=javascript:alert(1)", "2603"], "--base"),
        (["--kit=web", "--base=a b", "2603"], "--base"),
        (["--kit=desktop", "--base=/icons", "2603"], "--kit=web"),
        (["--kit=web", "-t", "--dark-fore=404040", "2603"], "3:1"),
        (["--kit=web", "--dark-fore=FFFFFF", "2603"], "--transparent"),
    ]

    def test_usage_errors_exit_2_and_write_nothing(self):
        for args, needle in self.CASES:
            with self.subTest(args=args), tempfile.TemporaryDirectory() as home:
                out = os.path.join(home, "out")
                result = run("--out", out, *args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn(needle, result.stderr)
                self.assertFalse(os.path.exists(out))

    def test_a_file_in_the_way_of_a_set_folder_fails_with_nothing_of_the_set_written(self):
        for blocker in ("2603-web", "2603-desktop", "2603-desktop/hicolor/48x48"):
            with self.subTest(blocker=blocker), tempfile.TemporaryDirectory() as out:
                kit = blocker.split("/")[0].split("-")[1]
                os.makedirs(os.path.dirname(os.path.join(out, blocker)), exist_ok=True)
                with open(os.path.join(out, blocker), "w") as file:
                    file.write("mine")
                before = listing(out)
                result = run(f"--kit={kit}", "--out", out, "23F0", "2603", "2604")
                self.assertEqual(result.returncode, 1)
                self.assertIn(os.path.join(out, blocker), result.stderr)
                after = listing(out)
                self.assertTrue(any(p.startswith("23F0-") for p in after))
                self.assertEqual([p for p in after if not p.startswith("23F0-")], before)
                self.assertFalse(any(".tolvane-" in p for p in after))
                with open(os.path.join(out, blocker)) as file:
                    self.assertEqual(file.read(), "mine")


if __name__ == "__main__":
    unittest.main()
