"""tolvane-cli --color: colour fonts' pictures (emoji) drawn as icons over the
background or with real alpha, in every bitmap format; the palette's symbols
keep the glyph colour unless colour is asked for."""
import os
import subprocess
import tempfile
import unittest

from PIL import Image

import color_fonts

CLI = os.environ["TOLVANE_CLI"]


def run(args, out):
    return subprocess.run([CLI, "-q", "--out", out, *args], capture_output=True, timeout=120)


def colourful(image):
    """Pixels whose channels differ by 60 or more: none in a grey icon."""
    rgba = image.convert("RGBA")
    return sum(1 for r, g, b, a in rgba.getdata() if a > 0 and max(r, g, b) - min(r, g, b) >= 60)


class Colour(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.scratch = scratch.name
        self.runs = 0

    def make(self, args, name):
        self.runs += 1
        out = os.path.join(self.scratch, str(self.runs))
        done = run(args, out)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return os.path.join(out, name)

    def test_when_colour_is_drawn(self):
        # (arguments, file, drawn in colour)
        cases = [
            (["1F600"], "1F600_48.png", True),             # beyond the palette: auto
            (["--color=off", "1F600"], "1F600_48.png", False),
            (["23F0"], "23F0_48.png", False),              # a palette symbol keeps the glyph colour
            (["--color=on", "23F0"], "23F0_48.png", True),
            (["--color=auto", "23F0"], "23F0_48.png", True),   # emoji by default
            (["--color=auto", "2600"], "2600_48.png", False),  # text by default
            (["--color=auto", "--text=\u2600\ufe0f"], "2600-FE0F_48.png", True),
            (["--text=\U0001F600\ufe0e"], "1F600-FE0E_48.png", False),
            (["--text=\U0001F469\u200d\U0001F4BB"], "1F469-200D-1F4BB_48.png", True),
            (["--text=\U0001F1EF\U0001F1F5"], "1F1EF-1F1F5_48.png", True),
            (["--text=1\ufe0f\u20e3"], "0031-FE0F-20E3_48.png", True),
        ]
        for args, name, colour in cases:
            with self.subTest(args=args), Image.open(self.make(args, name)) as icon:
                self.assertEqual(colourful(icon) > 50, colour, colourful(icon))

    def test_palette_symbol_unchanged_by_default(self):
        with open(self.make(["23F0"], "23F0_16.png"), "rb") as plain, \
             open(self.make(["--color=off", "23F0"], "23F0_16.png"), "rb") as off:
            self.assertEqual(plain.read(), off.read())

    def test_zwj_sequence_is_one_picture(self):
        # The font's ligature: one picture, as tall as it is wide, not two
        # characters side by side.
        with Image.open(self.make(["--transparent", "--text=\U0001F469\u200d\U0001F4BB"],
                                  "1F469-200D-1F4BB_48.png")) as icon:
            left, top, right, bottom = icon.getchannel("A").getbbox()
        self.assertLess(abs((right - left) - (bottom - top)), 12)

    def test_transparent_has_real_alpha_and_its_colours(self):
        clear = self.make(["--transparent", "--sizes=256", "1F600"], "1F600_256.png")
        white = self.make(["--sizes=256", "1F600"], "1F600_256.png")
        with Image.open(clear) as a, Image.open(white) as b:
            self.assertEqual(a.mode, "RGBA")
            alpha = a.getchannel("A")
            self.assertEqual(alpha.getpixel((0, 0)), 0)
            self.assertEqual(alpha.getpixel((128, 128)), 255)
            self.assertTrue(any(0 < v < 255 for v in alpha.getdata()), "antialiased edge")
            # Over white, the clear icon is the opaque one, within rounding.
            over = Image.alpha_composite(Image.new("RGBA", a.size, "white"), a.convert("RGBA")).convert("RGB")
            worst = max(max(abs(p - q) for p, q in zip(x, y))
                        for x, y in zip(over.getdata(), b.convert("RGB").getdata()))
            self.assertLessEqual(worst, 2)

    def test_background_shapes_and_formats(self):
        with Image.open(self.make(["--back=000000", "1F600"], "1F600_48.png")) as icon:
            self.assertEqual(icon.convert("RGB").getpixel((0, 0)), (0, 0, 0))
        with Image.open(self.make(["--shape=circle", "1F600"], "1F600_48.png")) as icon:
            self.assertEqual(icon.getchannel("A").getpixel((0, 0)), 0)
            self.assertGreater(colourful(icon), 50)
        with Image.open(self.make(["--format=bmp", "--transparent", "1F600"], "1F600_32.bmp")) as icon:
            self.assertEqual(icon.mode, "RGB")
            self.assertGreater(colourful(icon), 20)
        ico = self.make(["--format=ico", "--multi-ico", "--transparent", "1F600"], "1F600.ico")
        listing = subprocess.run(["icotool", "-l", ico], capture_output=True, text=True, check=True).stdout
        self.assertEqual(listing.count("bit-depth=32"), 3, listing)
        with Image.open(ico) as icon:
            icon.size = (48, 48)
            self.assertGreater(colourful(icon), 50)

    def rendered(self, svg, side=128):
        png = svg + ".png"
        subprocess.run(["rsvg-convert", "-w", str(side), svg, "-o", png], check=True)
        return Image.open(png)

    def test_svg_of_a_bitmap_picture_is_refused_or_embedded(self):
        out = os.path.join(self.scratch, "refused")
        done = run(["--format=svg", "1F600"], out)
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"U+1F600", done.stderr)
        self.assertIn(b"--embed-bitmap", done.stderr)
        self.assertEqual(os.listdir(out) if os.path.isdir(out) else [], [])
        svg = self.make(["--format=svg", "--embed-bitmap", "--shape=circle", "--back=336699", "1F600"], "1F600.svg")
        with open(svg, "rb") as f:
            text = f.read()
        self.assertNotIn(b"<text", text)
        self.assertIn(b"data:image/png;base64,", text)
        with self.rendered(svg) as picture:
            self.assertGreater(colourful(picture), 1000)
            self.assertEqual(picture.getchannel("A").getpixel((1, 1)), 0)  # outside the circle

    def test_web_set_in_colour(self):
        folder = os.path.dirname(self.make(["--kit=web", "--transparent", "1F600"], "1F600-web/favicon.ico"))
        listing = subprocess.run(["icotool", "-l", os.path.join(folder, "favicon.ico")],
                                 capture_output=True, text=True, check=True).stdout
        self.assertEqual(listing.count("bit-depth=32"), 3, listing)
        with self.rendered(os.path.join(folder, "favicon.svg")) as picture:
            self.assertGreater(colourful(picture), 1000)
        for name in ("apple-touch-icon.png", "icon-192.png", "icon-maskable-512.png"):
            with self.subTest(name=name), Image.open(os.path.join(folder, name)) as icon:
                self.assertGreater(colourful(icon), icon.width * icon.height // 10)
        # The themed icon is one colour: the glyph of a font that has one, its
        # eyes and mouth clear, not the picture's solid silhouette.
        with Image.open(os.path.join(folder, "icon-monochrome-512.png")) as icon:
            alpha = icon.getchannel("A")
            self.assertEqual(colourful(icon), 0)
            self.assertEqual(alpha.getpixel((256, 256)), 0)

    def test_chosen_bitmap_fonts_draw_and_broken_pictures_are_passed_over(self):
        cbdt = color_fonts.cbdt_subset(os.path.join(self.scratch, "cbdt.ttf"))
        sbix = color_fonts.sbix_font(os.path.join(self.scratch, "sbix.ttf"), cbdt)
        broken = [
            color_fonts.damaged_png(cbdt, os.path.join(self.scratch, "damaged.ttf")),
            color_fonts.cbdt_length_past_table(cbdt, os.path.join(self.scratch, "long.ttf")),
            color_fonts.sbix_offsets_outside(sbix, os.path.join(self.scratch, "outside.ttf")),
        ]
        drawn = {}
        for font in [sbix] + broken:
            with self.subTest(font=os.path.basename(font)):
                out = os.path.join(self.scratch, os.path.basename(font) + "-out")
                done = subprocess.run([CLI, "--out", out, "--font", font, "--color=on", "--transparent",
                                       "--sizes=48", "1F600"], capture_output=True, timeout=120)
                # Drawn (a broken picture by the installed emoji font) or
                # refused in one line; never a crash.
                self.assertIn(done.returncode, (0, 1), done.stderr)
                if done.returncode == 1:
                    self.assertEqual(done.stderr.count(b"\n"), 1, done.stderr)
                    continue
                drawn[font] = done.stdout.decode()
                with Image.open(os.path.join(out, "1F600_48.png")) as icon:
                    self.assertGreater(colourful(icon), 500)
        self.assertIn("(Tolvane Sbix Test)", drawn[sbix])
        for font in broken:
            self.assertNotIn("Tolvane", drawn.get(font, ""))

    def test_status_line_says_when_a_bitmap_is_enlarged(self):
        out = os.path.join(self.scratch, "sizes")
        done = subprocess.run([CLI, "--out", out, "--sizes=48,256", "1F600"], capture_output=True, timeout=120,
                              env=dict(os.environ, LC_ALL="C.UTF-8"))
        lines = done.stdout.decode().splitlines()
        self.assertEqual(done.returncode, 0)
        self.assertEqual(lines[0], os.path.join(out, "1F600_48.png") + " 作成")
        self.assertRegex(lines[1], r"1F600_256\.png 作成 \(enlarged from a \d+-px bitmap\)$")

    def test_android_set_in_colour_packages_with_aapt(self):
        from test_cli_kits import ANDROID_FRAMEWORK, APP_MANIFEST
        framework = os.path.join(self.scratch, "framework.apk")
        subprocess.run(["aapt", "package", "-x", "-f", "-M", os.path.join(ANDROID_FRAMEWORK, "AndroidManifest.xml"),
                        "-S", os.path.join(ANDROID_FRAMEWORK, "res"), "-F", framework], check=True, capture_output=True)
        manifest = os.path.join(self.scratch, "AndroidManifest.xml")
        with open(manifest, "w") as file:
            file.write(APP_MANIFEST)
        out = os.path.join(self.scratch, "android")
        self.assertEqual(run(["--kit=android", "1F600", "1FAE0"], out).returncode, 0)
        densities = {"mdpi": 108, "hdpi": 162, "xhdpi": 216, "xxhdpi": 324, "xxxhdpi": 432}
        # The grinning face has a one-colour glyph for the monochrome layer;
        # the melting face only its picture, whose alpha the launcher takes.
        for code, monochrome_png in (("1F600", False), ("1FAE0", True)):
            with self.subTest(code=code):
                res = os.path.join(out, f"{code}-android", "res")
                packaged = subprocess.run(["aapt", "package", "-f", "-M", manifest, "-S", res, "-I", framework,
                                           "-F", os.path.join(self.scratch, f"{code}.apk")],
                                          capture_output=True, text=True)
                self.assertEqual(packaged.returncode, 0, packaged.stderr)
                self.assertFalse(os.path.exists(os.path.join(res, "drawable", "ic_launcher_foreground.xml")))
                self.assertEqual(os.path.exists(os.path.join(res, "drawable", "ic_launcher_monochrome.xml")),
                                 not monochrome_png)
                for density, side in densities.items():
                    with Image.open(os.path.join(res, f"drawable-{density}", "ic_launcher_foreground.png")) as layer:
                        self.assertEqual(layer.size, (side, side))
                        self.assertGreater(colourful(layer), side * side // 20)
                        # Inside the 66 dp safe circle.
                        alpha, centre, radius = layer.getchannel("A"), side / 2, side * 33 / 108 + 1
                        outside = [alpha.getpixel((x, y)) for y in range(side) for x in range(side)
                                   if (x + 0.5 - centre) ** 2 + (y + 0.5 - centre) ** 2 > radius ** 2]
                        self.assertLessEqual(max(outside), 8)
                    self.assertEqual(os.path.exists(os.path.join(res, f"drawable-{density}", "ic_launcher_monochrome.png")),
                                     monochrome_png)

    def test_outline_colour_font_in_png_and_svg(self):
        colr = color_fonts.colr_font(os.path.join(self.scratch, "colr.ttf"))
        common = ["--font", colr, "--color=on", "--transparent"]
        pngs = self.make([*common, "--sizes=256", "E000", "E001", "E002"], "E000_256.png")
        folder = os.path.dirname(pngs)
        with Image.open(os.path.join(folder, "E000_256.png")) as layers:
            # The red square under the blue bar, which covers the middle half.
            self.assertEqual(layers.getpixel((128, 128))[:3], (26, 76, 230))
            self.assertEqual(layers.getpixel((20, 20))[:3], (230, 26, 26))
        with Image.open(os.path.join(folder, "E001_256.png")) as gradient:
            left, right = gradient.getpixel((4, 128)), gradient.getpixel((251, 128))
            self.assertGreater(left[0], left[1])    # red to
            self.assertGreater(right[1], right[0])  # green, left to right
        svgs = self.make([*common, "--format=svg", "E001", "E002"], "E001.svg")
        for code in ("E001", "E002"):
            with self.subTest(code=code):
                svg = os.path.join(os.path.dirname(svgs), f"{code}.svg")
                with open(svg, "rb") as f:
                    text = f.read()
                self.assertNotIn(b"<image", text)
                self.assertNotIn(b"<text", text)
                with self.rendered(svg, 256) as drawn, Image.open(os.path.join(folder, f"{code}_256.png")) as png:
                    a, b = drawn.convert("RGBA").getdata(), png.convert("RGBA").getdata()
                    error = sum(abs(p - q) for x, y in zip(a, b) for p, q in zip(x, y)) / (256 * 256 * 4 * 255)
                    self.assertLess(error, 0.02)
        # Glyphs that paint each other forever: one line, nothing written.
        out = os.path.join(self.scratch, "cycle")
        done = run([*common, "E003"], out)
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"Tolvane Colr Test", done.stderr)
        self.assertEqual(done.stderr.count(b"\n"), 1)
        self.assertEqual(os.listdir(out), [])

    def test_bad_choice_is_a_usage_error(self):
        done = run(["--color=maybe", "1F600"], os.path.join(self.scratch, "bad"))
        self.assertEqual(done.returncode, 2)
        self.assertIn(b"--color", done.stderr)
        self.assertEqual(done.stderr.count(b"\n"), 1)
        self.assertFalse(os.path.exists(os.path.join(self.scratch, "bad")))


if __name__ == "__main__":
    unittest.main()
