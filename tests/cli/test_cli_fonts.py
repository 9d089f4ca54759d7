"""tolvane-cli --font: a font file or an installed family drawn first, the
standard fonts after it, and every font that cannot be used refused with one
line before anything is written."""
import os
import subprocess
import tempfile
import unittest

CLI = os.environ["TOLVANE_CLI"]
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"


def run(args, out):
    return subprocess.run([CLI, "-q", "--out", out, *args], capture_output=True, timeout=60)


def files(folder):
    result = {}
    for root, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(root, name), "rb") as f:
                result[os.path.relpath(os.path.join(root, name), folder)] = f.read()
    return result


class Fonts(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.addCleanup(self.scratch.cleanup)

    def draw(self, name, *args):
        out = os.path.join(self.scratch.name, name)
        result = run(["--sizes=256", *args], out)
        self.assertEqual(result.returncode, 0, result.stderr)
        return files(out)

    def test_the_chosen_font_draws_first_and_the_standard_ones_fill_its_gaps(self):
        standard = self.draw("standard", "2192", "3042")
        chosen = self.draw("chosen", "--font", DEJAVU_BOLD, "2192", "3042")
        self.assertNotEqual(chosen["2192_256.png"], standard["2192_256.png"])  # DejaVu's arrow
        self.assertEqual(chosen["3042_256.png"], standard["3042_256.png"])     # あ, which DejaVu lacks

    def test_a_family_pattern_draws_as_its_file_does(self):
        by_file = self.draw("file", "--font", DEJAVU_BOLD, "2192")
        by_family = self.draw("family", "--font", "DejaVu Sans:bold", "2192")
        self.assertEqual(by_file, by_family)

    def test_a_collection_face_by_number(self):
        if not os.path.exists(NOTO_CJK):
            self.skipTest("no Noto Sans CJK collection")
        # ㈣ (parenthesised four) is drawn to each region's own design.
        first = self.draw("first", "--font", NOTO_CJK, "3223")
        other = self.draw("other", "--font", NOTO_CJK, "--face=3", "3223")
        self.assertTrue(first["3223_256.png"] != other["3223_256.png"], "face 3 drew as face 0")

    def test_a_glyph_by_name_draws_and_is_named_as_its_character(self):
        by_name = self.draw("name", "--font", DEJAVU, "--glyph=arrowright", "--glyph", "uni2603")
        by_code = self.draw("code", "--font", DEJAVU, "2192", "2603")
        self.assertEqual(by_name, by_code)
        self.assertEqual(sorted(by_name), ["2192_256.png", "2603_256.png"])

    def test_fonts_that_cannot_be_used(self):
        scratch = self.scratch.name
        fifo = os.path.join(scratch, "pipe.ttf")
        os.mkfifo(fifo)
        empty = os.path.join(scratch, "empty.ttf")
        open(empty, "wb").close()
        text = os.path.join(scratch, "notes.otf")
        with open(text, "w") as f:
            f.write("not a font\n" * 100)
        truncated = os.path.join(scratch, "cut.ttf")
        with open(DEJAVU, "rb") as source, open(truncated, "wb") as f:
            f.write(source.read(64))
        cases = [
            (["--font", os.path.join(scratch, "missing.ttf")], 1, b"cannot open the font file"),
            (["--font", scratch], 1, b"is not a file"),
            (["--font", fifo], 1, b"is not a file"),
            (["--font", "/dev/zero"], 1, b"is not a file"),
            (["--font", empty], 1, b"is empty"),
            (["--font", text], 1, b"is not a font"),
            (["--font", truncated], 1, b"is not a font"),
            (["--font", DEJAVU, "--face=2"], 1, b"has no such face: it has 1"),
            (["--font", "No Such Family"], 1, b"no installed font family is called No Such Family"),
            (["--font="], 2, b"--font wants a font file"),
            (["--face=1"], 2, b"--face numbers a face of a font file"),
            (["--font", "DejaVu Sans", "--face=1"], 2, b"--face numbers a face of a font file"),
            (["--font", DEJAVU, "--face=x"], 2, b"--face wants a face number"),
            (["--font", DEJAVU, "--glyph=nosuchglyph"], 1, b"has no glyph named nosuchglyph"),
            (["--glyph=arrowright"], 2, b"--glyph names a glyph of a font"),
        ]
        for args, code, message in cases:
            with self.subTest(args=args):
                out = os.path.join(scratch, "out")
                result = run([*args, "2603"], out)
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(result.stderr.count(b"\n"), 1)
                self.assertFalse(os.path.exists(out), "something was written")


if __name__ == "__main__":
    unittest.main()
