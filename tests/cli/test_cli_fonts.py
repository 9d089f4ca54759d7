"""tolvane-cli --font: a font file or an installed family drawn first, the
standard fonts after it, and every font that cannot be used refused with one
line before anything is written."""
import json
import os
import resource
import subprocess
import tempfile
import unittest

import variable_font

CLI = os.environ["TOLVANE_CLI"]
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
MATERIAL = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
AWESOME = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"
BABELSTONE = "/usr/share/fonts/truetype/babelstone/BabelStoneHan.ttf"
SANITIZED = "TOLVANE_SANITIZED" in os.environ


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

    def test_an_icon_fonts_ligature_names_its_icon(self):
        # Material Icons has no glyph names: "home" is a ligature of h-o-m-e.
        by_name = self.draw("name", "--font", MATERIAL, "--glyph=home", "--glyph=3d_rotation")
        by_code = self.draw("code", "--font", MATERIAL, "E88A", "E84D")
        self.assertEqual(by_name, by_code)
        self.assertEqual(sorted(by_name), ["E84D_256.png", "E88A_256.png"])
        result = run(["--font", MATERIAL, "--glyph=hom", "2603"], os.path.join(self.scratch.name, "none"))
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"has no glyph named hom", result.stderr)

    def test_each_status_line_names_the_family_that_drew_it_when_a_font_is_chosen(self):
        out = os.path.join(self.scratch.name, "status")
        chosen = subprocess.run([CLI, "--out", out, "--font", MATERIAL, "--glyph=home", "2603"],
                                capture_output=True, timeout=60)
        self.assertEqual(chosen.returncode, 0, chosen.stderr)
        lines = chosen.stdout.decode().splitlines()
        self.assertIn(f"{out}/E88A_48.png 作成 (Material Icons)", lines)
        self.assertIn(f"{out}/2603_16.png 作成 (DejaVu Sans)", lines)  # the snowman Material Icons lacks
        standard = subprocess.run([CLI, "--out", out, "2603"], capture_output=True, timeout=60)
        self.assertIn(f"{out}/2603_48.png 作成", standard.stdout.decode().splitlines())

    def test_find_lists_the_chosen_fonts_glyphs_first(self):
        def find(*args):
            result = subprocess.run([CLI, "--find", *args], capture_output=True, timeout=60)
            return result.returncode, [line.split("\t") for line in result.stdout.decode().splitlines()]

        code, lines = find("home", "--font", MATERIAL)
        self.assertEqual(code, 0)
        self.assertEqual(lines[0], ["E88A", "\ue88a", "home", ""])
        code, lines = find("arrow up", "--font", AWESOME, "--limit=4")
        self.assertEqual(code, 0)
        self.assertEqual(lines[0][2], "arrow_up")                     # the exact name first
        self.assertIn("long_arrow_up", [line[2] for line in lines])    # then names holding both words
        self.assertEqual(len(lines), 4)
        codes = [line[0] for line in find("infinity", "--font", AWESOME)[1]]
        self.assertEqual(codes.count("221E"), 1)                       # the font's ∞ once, not again by its Unicode name
        self.assertEqual(find("zzqxv", "--font", MATERIAL), (1, []))
        as_json = subprocess.run([CLI, "--find", "home", "--font", MATERIAL, "--json"], capture_output=True, timeout=60)
        self.assertEqual(as_json.returncode, 0)
        self.assertEqual(json.loads(as_json.stdout)[0],
                         {"code": "E88A", "character": "\ue88a", "english": "home", "japanese": None})
        missing = subprocess.run([CLI, "--find", "home", "--font", os.path.join(self.scratch.name, "no.ttf")],
                                 capture_output=True, timeout=60)
        self.assertEqual(missing.returncode, 1)
        self.assertIn(b"cannot open the font file", missing.stderr)

    def test_a_variable_fonts_axes_and_its_optical_size_following_each_icon(self):
        font = os.path.join(self.scratch.name, "variable.ttf")
        variable_font.build(font)
        plain = self.draw("plain", "--font", font, "--no-center", "--axis=opsz=12", "E000")
        heavy = self.draw("heavy", "--font", font, "--no-center", "--axis=opsz=12,wght=900", "E000")
        again = self.draw("again", "--font", font, "--no-center", "--axis", "wght=900", "--axis=opsz=12", "E000")
        self.assertNotEqual(heavy, plain)
        self.assertEqual(heavy, again)
        # Unless set, the optical size is each icon's pixel size: the same
        # files as the size set by hand, in every render mode.
        for mode in ("sample", "smooth", "crisp"):
            with self.subTest(mode=mode):
                following = self.draw(mode, "--font", font, f"--render={mode}", "--no-center", "--sizes=16,48", "E000")
                for size in (16, 48):
                    pinned = self.draw(f"{mode}{size}", "--font", font, f"--render={mode}", "--no-center",
                                       f"--sizes={size}", f"--axis=opsz={size}", "E000")
                    self.assertEqual(following[f"E000_{size}.png"], pinned[f"E000_{size}.png"])
                default = self.draw(f"{mode}12", "--font", font, f"--render={mode}", "--no-center",
                                    "--sizes=48", "--axis=opsz=12", "E000")
                self.assertNotEqual(following["E000_48.png"], default["E000_48.png"])

    def test_axes_that_cannot_be_set(self):
        font = os.path.join(self.scratch.name, "variable.ttf")
        variable_font.build(font)
        cases = [
            (["--font", font, "--axis=XXXX=1"], 1, b"has no variation axis XXXX"),
            (["--font", font, "--axis=wght=1000"], 1, b"outside the font's range 100..900"),
            (["--font", DEJAVU, "--axis=wght=700"], 1, b"has no variation axis wght"),
            (["--axis=wght=700"], 2, b"--axis sets an axis of a variable font"),
            (["--font", font, "--axis=wght"], 2, b"--axis wants TAG=VALUE"),
            (["--font", font, "--axis=wght=nan"], 2, b"--axis wants TAG=VALUE"),
            (["--font", font, "--axis=toolong=1"], 2, b"--axis wants TAG=VALUE"),
            (["--font", font, "--axis=wght=700,"], 2, b"--axis wants TAG=VALUE"),
        ]
        for args, code, message in cases:
            with self.subTest(args=args):
                out = os.path.join(self.scratch.name, "out")
                result = run([*args, "E000"], out)
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(out), "something was written")

    def test_a_chosen_font_that_cannot_be_mapped_is_an_error_not_another_face(self):
        if SANITIZED or not os.path.exists(BABELSTONE):
            self.skipTest("the sanitizers reserve address space; or no BabelStone Han")
        out = os.path.join(self.scratch.name, "out")
        limit = 40 << 20  # less than the 51 MB font file
        result = subprocess.run([CLI, "-q", "--out", out, "--font", BABELSTONE, "4E00"], capture_output=True,
                                timeout=60, preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn(b"BabelStoneHan.ttf", result.stderr)
        self.assertFalse(os.path.exists(out), "something was written")

    def test_fonts_that_cannot_be_used(self):
        scratch = self.scratch.name
        fifo = os.path.join(scratch, "pipe.ttf")
        os.mkfifo(fifo)
        empty = os.path.join(scratch, "empty.ttf")
        open(empty, "wb").close()
        text = os.path.join(scratch, "notes.otf")
        with open(text, "w") as f:
            f.write("not a font\n" * 100)
        huge = os.path.join(scratch, "huge.ttf")  # 2 GB of nothing, sparse: never read whole
        with open(huge, "wb") as f:
            f.truncate(2 << 30)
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
            (["--font", huge], 1, b"is not a font"),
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
