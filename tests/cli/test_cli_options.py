"""The command's options: conventional forms, more sizes, one multi-size icon,
a margin, and its messages."""
import os
import subprocess
import tempfile
import unittest

from PIL import Image

CLI = os.environ["TOLVANE_CLI"]


def run(args, env=None):
    return subprocess.run([CLI, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)


def read(path):
    with open(path, "rb") as file:
        return file.read()


def ink_box(path):
    """The box of the pixels that are not the background (white or transparent)."""
    with Image.open(path) as image:
        rgba = image.convert("RGBA")
    mask = Image.eval(rgba.split()[3], lambda a: 255 if a else 0)
    white = Image.new("RGBA", rgba.size, (255, 255, 255, 255))
    differs = Image.eval(Image.composite(rgba, white, mask).convert("L"), lambda v: 255 if v < 255 else 0)
    return differs.getbbox()


def ico_pixels(path):
    """The red, green, blue, alpha pixels of a one-image 32-bit icon, top row first, read from
    its bitmap: Pillow takes the depth from the directory entry, whose bit count this layout
    leaves at 0, and then reads the 1-bit mask instead of the alpha."""
    data = read(path)
    width = data[6] or 256
    rows = [data[62 + y * width * 4:62 + (y + 1) * width * 4] for y in range(width)]
    return [(row[x + 2], row[x + 1], row[x], row[x + 3]) for row in reversed(rows) for x in range(0, width * 4, 4)]


class Forms(unittest.TestCase):
    def test_equivalent_spellings_write_the_same_files(self):
        spellings = [
            ["--format", "ico", "--fore", "C81E64", "--out", "{out}", "23F0"],
            ["--format=ico", "--fore=C81E64", "--out={out}", "23F0"],
            ["-f", "ico", "--fore", "C81E64", "-o", "{out}", "--", "U+23F0"],
            ["23F0", "--out", "{out}", "--format", "ico", "--fore", "#c81e64"],
        ]
        outputs = []
        for spelling in spellings:
            with self.subTest(spelling=spelling), tempfile.TemporaryDirectory() as out:
                result = run([a.replace("{out}", out) for a in spelling])
                self.assertEqual(result.returncode, 0, result.stderr)
                outputs.append({n: read(os.path.join(out, n)) for n in sorted(os.listdir(out))})
        self.assertTrue(all(o == outputs[0] for o in outputs))
        self.assertEqual(sorted(outputs[0]), ["23F0_16.ico", "23F0_32.ico", "23F0_48.ico"])

    def test_quiet_help_and_version(self):
        with tempfile.TemporaryDirectory() as out:
            quiet = run(["-q", "--out", out, "23F0"])
            self.assertEqual((quiet.returncode, quiet.stdout, quiet.stderr), (0, b"", b""))
            self.assertEqual(len(os.listdir(out)), 3)
        help_text = run(["--help"]).stdout.decode()
        for needle in ("Usage: tolvane-cli", "--sizes", "--multi-ico", "--margin", "--quiet", "Exit status",
                       "  2 "):
            self.assertIn(needle, help_text)
        version = run(["--version"]).stdout.decode()
        self.assertRegex(version, r"^tolvane-cli \d+(\.\d+)+\nCopyright \(C\) \d{4} the Tolvane authors\.\nLicense: MIT")


class UsageErrors(unittest.TestCase):
    # Each message is checked in the parser's own test; here, that the command
    # itself stops before writing anything.
    CASES = [
        (["--sizes", "48,20", "23F0"], "--sizes"),
        (["--multi-ico", "--format", "png", "23F0"], "--multi-ico"),
        (["--b", "23F0"], "--b"),
        (["--render=soft", "23F0"], "--render"),
    ]

    def test_each_exits_2_with_one_line_naming_the_option(self):
        for args, needle in self.CASES:
            with self.subTest(args=args), tempfile.TemporaryDirectory() as home:
                out = os.path.join(home, "out")
                result = run(["--out", out, *args] if "--out" not in " ".join(args) else args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, b"")
                message = result.stderr.decode()
                self.assertEqual(len(message.splitlines()), 1, message)
                self.assertIn(needle, message)
                self.assertFalse(os.path.exists(out))

    def test_messages_follow_the_locale_and_never_echo_control_characters(self):
        base = {"PATH": os.environ["PATH"]}
        japanese = run(["--format", "gif", "23F0"], env={**base, "LANG": "ja_JP.UTF-8"}).stderr.decode()
        self.assertIn("--format には", japanese)
        self.assertIn("gif", japanese)
        english = run(["--format", "gif", "23F0"], env={**base, "LANG": "ja_JP.UTF-8", "LC_ALL": "C"})
        self.assertIn("--format wants", english.stderr.decode())
        # Failures too, with the system's reason in the same language.
        with tempfile.TemporaryDirectory() as out:
            readonly = os.path.join(out, "23F0_48.png")
            open(readonly, "wb").close()
            os.chmod(readonly, 0o444)
            failures = {lang: run(["--out", out, "23F0"], env={**base, "LANG": lang}).stderr.decode()
                        for lang in ("ja_JP.UTF-8", "C.UTF-8")}
        self.assertEqual(failures["ja_JP.UTF-8"],
                         f"tolvane-cli: ファイル {readonly} を作成できません。許可がありません\n")
        self.assertEqual(failures["C.UTF-8"], f"tolvane-cli: cannot create the file {readonly}: Permission denied\n")
        hostile = run(["\x1b]0;owned\x07\x1b[2J", "23F0"], env=base).stderr
        self.assertNotIn(b"\x1b", hostile)
        self.assertNotIn(b"\x07", hostile)
        self.assertIn(b"\\x1B]0;owned\\x07", hostile)


class Sizes(unittest.TestCase):
    def test_any_of_the_sizes_each_as_its_own_file(self):
        with tempfile.TemporaryDirectory() as out:
            result = run(["--out", out, "--sizes", "256,16,24,64,128", "23F0"])
            self.assertEqual(result.returncode, 0, result.stderr)
            for size in (256, 16, 24, 64, 128):
                with Image.open(os.path.join(out, f"23F0_{size}.png")) as image:
                    self.assertEqual(image.size, (size, size))
            self.assertEqual([os.path.basename(line.split()[0]) for line in result.stdout.decode().splitlines()],
                             [f"23F0_{size}.png" for size in (256, 16, 24, 64, 128)])

    def test_one_multi_size_icon_read_back_by_pillow_and_icotool(self):
        sizes = [16, 24, 32, 48, 64, 128, 256]
        with tempfile.TemporaryDirectory() as out:
            result = run(["--out", out, "--multi-ico", "--transparent", "--fore", "C81E64",
                          "--sizes", ",".join(map(str, sizes)), "23F0", "2603"])
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(sorted(os.listdir(out)), ["23F0.ico", "2603.ico"])
            with tempfile.TemporaryDirectory() as single:
                run(["--out", single, "--transparent", "--fore", "C81E64", "--sizes", ",".join(map(str, sizes)),
                     "23F0"])
                path = os.path.join(out, "23F0.ico")
                with Image.open(path) as icon:
                    self.assertEqual(sorted(icon.info["sizes"]), [(s, s) for s in sizes])
                    for size in sizes:
                        icon.size = (size, size)
                        icon.load()
                        with Image.open(os.path.join(single, f"23F0_{size}.png")) as png:
                            self.assertEqual(list(icon.convert("RGBA").getdata()),
                                             list(png.convert("RGBA").getdata()), size)
            listed = subprocess.run(["icotool", "-l", path], capture_output=True, text=True, check=True).stdout
            self.assertEqual(len(listed.splitlines()), len(sizes))
            self.assertIn("--width=256", listed)

    def test_the_default_icons_keep_their_single_image_layout(self):
        # The three default files keep the layout they always had: one image,
        # its depth in the entry's colour-count and reserved bytes; the
        # multi-size file uses the standard entries instead.
        with tempfile.TemporaryDirectory() as out:
            run(["--out", out, "--format", "ico", "--sizes", "48,32,16", "--margin", "0", "23F0"])
            run(["--out", out, "--multi-ico", "--sizes", "48,16", "2603"])
            single = read(os.path.join(out, "23F0_48.ico"))
            self.assertEqual(single[:14].hex(" "), "00 00 01 00 01 00 30 30 20 00 00 00 00 00")
            self.assertEqual(len(single), 9662)
            multi = read(os.path.join(out, "2603.ico"))
            self.assertEqual(multi[:6].hex(" "), "00 00 01 00 02 00")
            self.assertEqual(multi[6:14].hex(" "), "30 30 00 00 01 00 20 00")
            self.assertEqual(multi[22:30].hex(" "), "10 10 00 00 01 00 20 00")


class Margin(unittest.TestCase):
    def test_the_margin_is_a_border_of_background_around_the_ink(self):
        with tempfile.TemporaryDirectory() as out:
            for margin in (0, 10, 25, 40):
                folder = os.path.join(out, str(margin))
                result = run(["--out", folder, "--sizes", "256", "--margin", str(margin), "25A0"])  # ■
                self.assertEqual(result.returncode, 0, result.stderr)
                left, top, right, bottom = ink_box(os.path.join(folder, "25A0_256.png"))
                border = round(256 * margin / 100)
                with self.subTest(margin=margin):
                    self.assertLessEqual(abs(left - border), 1)
                    self.assertLessEqual(abs(256 - right - border), 1)
                    self.assertGreaterEqual(top, border - 1)
                    self.assertGreaterEqual(256 - bottom, border - 1)


class RenderModes(unittest.TestCase):
    GLYPH = (200, 30, 100)

    def write(self, out, *args):
        result = run(["--out", out, "--fore", "C81E64", *args])
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_sample_is_the_default(self):
        with tempfile.TemporaryDirectory() as out:
            self.write(os.path.join(out, "a"), "--bold", "--transparent", "2460", "2606")
            self.write(os.path.join(out, "b"), "--bold", "--transparent", "--render=sample", "2460", "2606")
            names = sorted(os.listdir(os.path.join(out, "a")))
            self.assertEqual(len(names), 6)
            for name in names:
                self.assertEqual(read(os.path.join(out, "a", name)), read(os.path.join(out, "b", name)), name)

    def test_crisp_has_two_colours_in_every_format_and_choice(self):
        for options in (["--format=png", "--transparent"], ["--format=ico", "--transparent"], ["--format=bmp"],
                        ["--format=png", "--back=203040", "--bold", "--no-center", "--margin=20"]):
            with self.subTest(options=options), tempfile.TemporaryDirectory() as out:
                self.write(out, "--render=crisp", "--sizes=16,24,48,256", *options, "2460", "2606", "241B")
                for name in os.listdir(out):
                    with Image.open(os.path.join(out, name)) as image:
                        colours = {pixel for pixel in image.convert("RGBA").getdata()}
                    self.assertEqual(len(colours), 2, name)
                    self.assertIn(self.GLYPH + (255,), colours, name)

    def test_smooth_on_transparent_carries_coverage_as_alpha_alike_in_png_and_ico(self):
        with tempfile.TemporaryDirectory() as out:
            self.write(out, "--render=smooth", "--transparent", "--sizes=48,32,16", "2460", "2606", "3280")
            self.write(out, "--render=smooth", "--transparent", "--format=ico", "2460", "2606", "3280")
            for stem in ("2460", "2606", "3280"):
                for size in (48, 32, 16):
                    with Image.open(os.path.join(out, f"{stem}_{size}.png")) as png:
                        pixels = list(png.convert("RGBA").getdata())
                    self.assertEqual(pixels, ico_pixels(os.path.join(out, f"{stem}_{size}.ico")))
                    alphas = {a for *_, a in pixels}
                    if size >= 32:
                        self.assertGreater(len(alphas), 2, (stem, size))
                    # Clear pixels keep the glyph colour too, so that a scaler
                    # that does not premultiply blends in no other colour.
                    self.assertEqual({tuple(rgb) for *rgb, _ in pixels}, {self.GLYPH})

    def test_smooth_over_a_colour_is_the_opaque_blend(self):
        with tempfile.TemporaryDirectory() as out:
            self.write(out, "--render=smooth", "--back=203040", "--format=bmp", "2460")
            self.write(out, "--render=smooth", "--back=203040", "--transparent", "--format=bmp", "2606")
            for name in ("2460_48.bmp", "2606_16.bmp"):
                with Image.open(os.path.join(out, name)) as image:
                    colours = set(image.convert("RGB").getdata())
                self.assertIn((0x20, 0x30, 0x40), colours)
                self.assertGreater(len(colours), 2, name)
                for red, green, blue in colours:
                    self.assertTrue(0x20 <= red <= 200 and 0x1E <= green <= 0x30 and 0x40 <= blue <= 100)


if __name__ == "__main__":
    unittest.main()
