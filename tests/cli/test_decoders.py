"""Files the command writes, read back by independent decoders: pngcheck,
Pillow and icotool. Pixels must agree across formats and decoders."""
import os
import subprocess
import tempfile
import unittest

from PIL import Image

CLI = os.environ["TOLVANE_CLI"]
KEY = (252, 253, 254)
CHARACTERS = ["23F0", "2603", "25CF", "3042", "2800"]


def write(out, fmt, *options):
    subprocess.run([CLI, "--out", out, "--format", fmt, "--fore", "C81E64", *options, *CHARACTERS],
                   check=True, stdout=subprocess.DEVNULL)


def pixels(path):
    with Image.open(path) as image:
        return list(image.convert("RGBA").getdata())


def opaque_view(rgba):
    """Colour where opaque, None where transparent: decoders differ on the
    colour they report under alpha 0."""
    return [p[:3] if p[3] == 255 else None for p in rgba]


class Decoders(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.clear = os.path.join(cls.tmp.name, "clear")
        cls.opaque = os.path.join(cls.tmp.name, "opaque")
        write(cls.clear, "png", "--transparent")
        write(cls.clear, "ico", "--transparent")
        write(cls.opaque, "png")
        write(cls.opaque, "bmp", "--transparent")  # bitmaps ignore transparency

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def files(self, folder, ext):
        return [(c, n, os.path.join(folder, f"{c}_{n}.{ext}")) for c in CHARACTERS for n in (48, 32, 16)]

    def test_pngcheck_finds_no_fault(self):
        paths = [p for _, _, p in self.files(self.clear, "png") + self.files(self.opaque, "png")]
        result = subprocess.run(["pngcheck", "-q", *paths], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_png_alpha_is_exactly_the_key(self):
        for c, n, path in self.files(self.clear, "png"):
            with self.subTest(file=path):
                with Image.open(path) as image:
                    self.assertEqual((image.mode, image.size), ("RGBA", (n, n)))
                    data = list(image.getdata())
                self.assertTrue(all((p[3] == 0) == (p[:3] == KEY) for p in data))
                self.assertTrue(all(p[3] in (0, 255) for p in data))
                self.assertIn(KEY + (0,), data)  # the background

    def test_icon_reads_the_same_in_pillow_and_icotool_as_the_png(self):
        for c, n, path in self.files(self.clear, "ico"):
            with self.subTest(file=path):
                png = pixels(path[:-3] + "png")
                listed = subprocess.run(["icotool", "-l", path], capture_output=True, text=True, check=True)
                self.assertIn(f"--width={n} --height={n} --bit-depth=32", listed.stdout)
                with tempfile.TemporaryDirectory() as extracted:
                    subprocess.run(["icotool", "-x", "-o", extracted, path], check=True, capture_output=True)
                    (name,) = os.listdir(extracted)
                    from_icotool = pixels(os.path.join(extracted, name))
                from_pillow = pixels(path)
                self.assertEqual([p[3] for p in from_pillow], [p[3] for p in png])
                self.assertEqual(opaque_view(from_pillow), opaque_view(png))
                self.assertEqual([p[3] for p in from_icotool], [p[3] for p in png])
                self.assertEqual(opaque_view(from_icotool), opaque_view(png))

    def test_bitmap_matches_the_opaque_png(self):
        for c, n, path in self.files(self.opaque, "bmp"):
            with self.subTest(file=path):
                with Image.open(path) as image:
                    self.assertEqual((image.mode, image.size), ("RGB", (n, n)))
                png = pixels(path[:-3] + "png")
                self.assertTrue(all(p[3] == 255 for p in png))
                self.assertEqual(pixels(path), png)



# The outline modes write each PNG in the fewest colours that hold its
# pixels; their icon files keep 32-bit pixels (and RGBA PNG at 256), so the
# same icon read from the PNG by Pillow and from the icon file by icotool must
# agree. Mode, options, the PNG modes Pillow may
# open it in (grey, grey with alpha, indexed, RGBA: the smaller file wins).
FEWEST_CASES = [
    ("smooth", [], {"L", "P"}),
    ("smooth", ["--transparent", "--fore", "000000"], {"LA", "P"}),
    ("smooth", ["--transparent"], {"P", "RGBA"}),
    ("smooth", ["--back", "FFF2CC", "--bold"], {"P", "RGB", "RGBA"}),
    ("crisp", ["--transparent", "--bold"], {"P"}),
    ("auto", ["--transparent", "--no-center"], {"P", "RGBA"}),
]


class FewestColours(unittest.TestCase):
    def test_outline_mode_pngs_decode_as_their_icons_and_pass_pngcheck(self):
        for mode, options, modes in FEWEST_CASES:
            with self.subTest(mode=mode, options=options), tempfile.TemporaryDirectory() as out:
                sized = [f"--render={mode}", "--sizes=16,32,48,256", *options]
                write(out, "png", *sized)
                write(out, "ico", *sized)
                paths = [os.path.join(out, f"{c}_{n}.png") for c in CHARACTERS for n in (16, 32, 48, 256)]
                result = subprocess.run(["pngcheck", "-q", *paths], capture_output=True, text=True)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                for path in paths:
                    with Image.open(path) as image:
                        self.assertIn(image.mode, modes, path)
                    with tempfile.TemporaryDirectory() as extracted:
                        subprocess.run(["icotool", "-x", "-o", extracted, path[:-3] + "ico"], check=True,
                                       capture_output=True)
                        (name,) = os.listdir(extracted)
                        icon = pixels(os.path.join(extracted, name))
                    png = pixels(path)
                    self.assertEqual([p[3] for p in png], [p[3] for p in icon], path)
                    self.assertEqual(opaque_view(png), opaque_view(icon), path)
                    visible = [p[:3] for p in png if p[3] != 0]
                    self.assertEqual(visible, [p[:3] for p in icon if p[3] != 0], path)


if __name__ == "__main__":
    unittest.main()
