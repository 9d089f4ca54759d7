"""tolvane-cli --text: a monogram or an emoji sequence shaped as a text and
drawn as one icon in every output, named after its code points; bad texts
refused with one line before anything is written."""
import os
import subprocess
import tempfile
import unittest

from PIL import Image

import shaping_font

CLI = os.environ["TOLVANE_CLI"]


def run(args, out):
    return subprocess.run([CLI, "-q", "--out", out, *args], capture_output=True, timeout=120)


def written(folder):
    found = []
    for root, _, names in os.walk(folder):
        found += [os.path.relpath(os.path.join(root, name), folder) for name in names]
    return sorted(found)


def ink_box(path, threshold=128):
    """The box of the dark pixels of a black-on-white icon, None when blank."""
    with Image.open(path) as icon:
        grey = icon.convert("L")
    return grey.point(lambda v: 255 if v < threshold else 0).getbbox()


def ink_pieces(path):
    """Dark pieces, four-connected, of a black-on-white icon."""
    with Image.open(path) as icon:
        grey = icon.convert("L")
    width, height = grey.size
    dark = {(x, y) for y in range(height) for x in range(width) if grey.getpixel((x, y)) < 128}
    pieces = 0
    while dark:
        pieces += 1
        stack = [dark.pop()]
        while stack:
            x, y = stack.pop()
            for neighbour in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if neighbour in dark:
                    dark.remove(neighbour)
                    stack.append(neighbour)
    return pieces


class Texts(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.scratch = scratch.name

    def out(self, name):
        return os.path.join(self.scratch, name)

    def test_texts_are_named_after_their_code_points_and_drawn(self):
        cases = [
            ("AB", "0041-0042"),
            ("A B", "0041-0020-0042"),
            ("\U0001F469\u200D\U0001F4BB", "1F469-200D-1F4BB"),  # woman technologist, a ZWJ sequence
            ("1\uFE0F\u20E3", "0031-FE0F-20E3"),                   # keycap one
            ("\U0001F1EF\U0001F1F5", "1F1EF-1F1F5"),               # the flag of Japan, two regional indicators
            ("\u2764\uFE0F", "2764-FE0F"),                         # heart with the emoji selector
            ("e\u0301\u0303x", "0065-0301-0303-0078"),             # stacked marks on a base
            ("\u2603", "2603"),                                    # one character is the character
        ]
        for text, stem in cases:
            with self.subTest(stem=stem):
                out = self.out(stem)
                result = run(["--text", text], out)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(written(out), sorted(f"{stem}_{size}.png" for size in (16, 32, 48)))
                for size in (16, 32, 48):
                    self.assertIsNotNone(ink_box(os.path.join(out, f"{stem}_{size}.png")), f"{stem}_{size} is blank")

    def test_the_fonts_own_rules_shape_the_text(self):
        font = os.path.join(self.scratch, "shaping.ttf")
        shaping_font.build(font)
        out = self.out("shaped")
        result = run(["--font", font, "--sizes=256", "--no-center", "--text=AB", "--text=AC", "--text=CA"], out)
        self.assertEqual(result.returncode, 0, result.stderr)
        # The ligature draws one box where two bars would be.
        self.assertEqual(ink_pieces(os.path.join(out, "0041-0042_256.png")), 1)
        # Kerning pulls C towards the A before it, and not the other way round.
        kerned = ink_box(os.path.join(out, "0041-0043_256.png"))
        plain = ink_box(os.path.join(out, "0043-0041_256.png"))
        self.assertLess(kerned[2] - kerned[0], plain[2] - plain[0] - 30)

    def test_a_mark_the_bases_font_lacks_is_drawn_on_the_base_by_a_font_with_both(self):
        out = self.out("keycap")
        result = run(["--sizes=256", "--no-center", "--text=1\u20E3", "0031"], out)
        self.assertEqual(result.returncode, 0, result.stderr)
        digit = ink_box(os.path.join(out, "0031_256.png"))
        keycap = ink_box(os.path.join(out, "0031-20E3_256.png"))
        # The square encloses the digit: wider and taller than the digit alone.
        self.assertGreater(keycap[2] - keycap[0], 1.5 * (digit[2] - digit[0]))
        self.assertGreater(keycap[3] - keycap[1], digit[3] - digit[1])

    def test_every_output_takes_a_text(self):
        cases = [
            (["--render=crisp"], ["0041-0042_16.png", "0041-0042_32.png", "0041-0042_48.png"]),
            (["--render=smooth", "--transparent", "--bold"], ["0041-0042_16.png", "0041-0042_32.png", "0041-0042_48.png"]),
            (["--format=bmp", "--sizes=16"], ["0041-0042_16.bmp"]),
            (["--format=ico", "--multi-ico"], ["0041-0042.ico"]),
            (["--format=svg"], ["0041-0042.svg"]),
            (["--shape=circle", "--sizes=64"], ["0041-0042_64.png"]),
        ]
        for options, names in cases:
            with self.subTest(options=options):
                out = self.out("-".join(options))
                result = run([*options, "--text=AB"], out)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(written(out), names)
                for name in names:
                    if name.endswith(".svg"):
                        with open(os.path.join(out, name)) as svg:
                            self.assertIn("<path", svg.read())
                    else:
                        with Image.open(os.path.join(out, name)) as icon:
                            self.assertGreater(len(set(icon.convert("RGBA").getdata())), 1, f"{name} is one colour")
        for kit, folder in (("web", "0041-0042-web"), ("desktop", "0041-0042-desktop")):
            with self.subTest(kit=kit):
                out = self.out(kit)
                result = run([f"--kit={kit}", "--text=AB"], out)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(os.listdir(out), [folder])
        with open(os.path.join(self.out("web"), "0041-0042-web", "site.webmanifest")) as manifest:
            self.assertIn('"name": "AB"', manifest.read())

    def test_bad_texts_are_refused_before_anything_is_written(self):
        cases = [
            ("", 2, b"wants a text of 1 to 4 characters"),
            ("   ", 2, b"wants a text of 1 to 4 characters"),
            ("ABCDE", 2, b"at most 4 characters"),
            ("A\tB", 2, b"without control characters"),
            ("A\x7fB", 2, b"without control characters"),
            ("\ufdd0", 2, b"without control characters"),
            ("A\U0001D0FF", 1, b"U+1D0FF"),  # unassigned: no font draws it
        ]
        for text, status, message in cases:
            with self.subTest(text=text):
                out = self.out("bad")
                # A usage error stops the whole run; a text no font draws fails as a code point does.
                result = run([f"--text={text}", *(["2603"] if status == 2 else [])], out)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
                self.assertFalse(os.path.exists(out) and written(out), written(out) if os.path.exists(out) else None)
        out = self.out("utf8")
        result = subprocess.run([CLI.encode(), b"-q", b"--out", out.encode(), b"--text=A\xffB"], capture_output=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"UTF-8", result.stderr)

    def test_four_clusters_hold_longer_sequences(self):
        family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"  # one cluster of seven code points
        out = self.out("four")
        result = run([f"--text=AB{family}\U0001F1EF\U0001F1F5", "--sizes=16"], out)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(written(out)), 1)


if __name__ == "__main__":
    unittest.main()
