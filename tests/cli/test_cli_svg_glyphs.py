"""tolvane-cli --color with a font of SVG colour glyphs: each glyph drawn from
its own element of its document (plain, gzip-compressed, shared with another
glyph), as PNG pixels and as SVG files, against rsvg-convert's drawing of the
same content; broken documents and indexes passed over for the one-colour
glyph, external files never read."""
import base64
import gzip
import io
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

from PIL import Image

import svg_fonts
from svg_fonts import document, gzipped

CLI = os.environ["TOLVANE_CLI"]
SIDE = 256

# Glyph content in font units, y down, the baseline at 0, and each glyph's
# ink box (x, y, width, height) in those units.
PLAIN = ('<g id="glyph1"><rect x="100" y="-700" width="600" height="600" fill="#d02030"/>'
         '<circle cx="400" cy="-400" r="200" fill="#2040d0"/></g>', (100, -700, 600, 600))
GRADIENT = ('<defs><linearGradient id="grad" x1="100" y1="0" x2="700" y2="0" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#e01010"/><stop offset="1" stop-color="#10c020"/></linearGradient></defs>'
            '<g id="glyph2"><rect x="100" y="-800" width="600" height="400" fill="url(#grad)"/></g>',
            (100, -800, 600, 400))
COMPRESSED = ('<g id="glyph3"><path d="M100 -600 L700 -600 L400 0 Z" fill="#20a040"/></g>', (100, -600, 600, 600))
# Glyphs 4 and 5 share a document; 4 alone is drawn for its character.
SHARED_FIRST = ('<g id="glyph4"><rect x="0" y="-500" width="500" height="300" fill="#c08000"/></g>',
                (0, -500, 500, 300))
SHARED_SECOND = '<g id="glyph5"><circle cx="500" cy="-500" r="300" fill="#8000c0"/></g>'
# A viewport inside the glyph clips its circle to a half.
CLIPPED = ('<g id="glyph15"><svg x="100" y="-700" width="300" height="600">'
           '<circle cx="300" cy="300" r="300" fill="#0090a0"/></svg>'
           '<rect x="400" y="-300" width="300" height="200" fill="#a09000"/></g>', (100, -700, 600, 600))
# Half in the text colour.
TEXT_COLOUR = ('<g id="glyph16"><rect x="100" y="-700" width="300" height="600" fill="currentColor"/>'
               '<rect x="400" y="-700" width="300" height="600" fill="#10a010"/></g>', (100, -700, 600, 600))
RED_SQUARE = '<rect id="r" x="0" y="-700" width="700" height="700" fill="#ff0000"/>'


def reference_svg(content, ink):
    """The content on a SIDE square, its ink box centred and filling it, as
    the command lays a picture out with no margin."""
    x, y, w, h = ink
    s = max(w, h)
    box = f"{x + w / 2 - s / 2} {y + h / 2 - s / 2} {s} {s}"
    return f'<svg {svg_fonts.SVG_NS} width="{SIDE}" height="{SIDE}" viewBox="{box}">{content}</svg>'


def rendered(svg_path):
    png = svg_path + ".png"
    subprocess.run(["rsvg-convert", "-w", str(SIDE), "-h", str(SIDE), svg_path, "-o", png], check=True)
    return Image.open(png)


def mean_error(a, b):
    """Mean absolute difference of two RGBA pictures, a share of full scale."""
    x, y = a.convert("RGBA").getdata(), b.convert("RGBA").getdata()
    return sum(abs(p - q) for s, t in zip(x, y) for p, q in zip(s, t)) / (SIDE * SIDE * 4 * 255)


def colourful(image):
    rgba = image.convert("RGBA")
    return sum(1 for r, g, b, a in rgba.getdata() if a > 0 and max(r, g, b) - min(r, g, b) >= 60)


class SvgGlyphs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch_dir = tempfile.TemporaryDirectory()
        cls.scratch = cls.scratch_dir.name
        red = os.path.join(cls.scratch, "red.png")
        Image.new("RGB", (8, 8), (255, 0, 0)).save(red)
        other = os.path.join(cls.scratch, "other.svg")
        with open(other, "w") as f:
            f.write(document(RED_SQUARE))
        # A drawable document that inflates to 40 MiB, in pieces each small
        # enough for the XML parser.
        bomb = document('<g id="glyph9"><rect x="0" y="-700" width="700" height="700" fill="#ff0000"/></g>',
                        ("<g>" + " " * (1 << 20) + "</g>") * 40)
        halves = io.BytesIO()
        picture = Image.new("RGB", (8, 8), (230, 20, 20))
        picture.paste((20, 20, 230), (4, 0, 8, 8))
        picture.save(halves, "PNG")
        embedded = ('<g id="glyph14"><image x="0" y="-700" width="700" height="700" '
                    f'href="data:image/png;base64,{base64.b64encode(halves.getvalue()).decode()}"/></g>',
                    (0, -700, 700, 700))
        cls.good = {  # code: (content, ink)
            "E010": PLAIN, "E011": GRADIENT, "E012": COMPRESSED, "E013": SHARED_FIRST, "E01D": embedded,
            "E01E": CLIPPED,
        }
        cls.bad = {  # code: what is wrong
            "E015": "unparseable XML",
            "E016": "an image from a file",
            "E017": "an element used from another file",
            "E018": "more than the inflation cap",
            "E019": "no element for the glyph",
            "E01A": "an index past the table's end",
            "E01B": "compressed twice",
            "E01C": "a compressed SVG image inside",
        }
        entries = [
            (1, 1, document(PLAIN[0]).encode()),
            (2, 2, document(GRADIENT[0]).encode()),
            (3, 3, gzipped(document(COMPRESSED[0]))),
            (4, 5, document(SHARED_FIRST[0], SHARED_SECOND).encode()),
            (6, 6, document('<g id="glyph6"><rect x="0" y="-500" width="500" height="500" fill="red"></g>').encode()),
            (7, 7, document(f'<g id="glyph7"><image x="0" y="-700" width="700" height="700" href="file://{red}" '
                            f'xlink:href="file://{red}"/></g>').encode()),
            (8, 8, document(f'<g id="glyph8"><use href="file://{other}#r" xlink:href="file://{other}#r"/></g>')
             .encode()),
            (9, 9, gzip.compress(bomb.encode(), compresslevel=9, mtime=0)),
            (10, 10, document('<g id="glyph99"><rect x="0" y="-500" width="500" height="500" fill="red"/></g>')
             .encode()),
            (11, 11, (1 << 20, 100)),
            (12, 12, gzip.compress(gzipped(document(
                '<g id="glyph12"><rect x="0" y="-500" width="500" height="500" fill="red"/></g>')), mtime=0)),
            (13, 13, document('<g id="glyph13"><image x="0" y="-700" width="700" height="700" '
                              'href="data:image/svg+xml;base64,' + base64.b64encode(gzipped(
                                  f'<svg {svg_fonts.SVG_NS} width="700" height="700">'
                                  '<rect width="700" height="700" fill="#ff0000"/></svg>')).decode() + '"/></g>')
             .encode()),
            (14, 14, document(cls.good["E01D"][0]).encode()),
            (15, 15, document(CLIPPED[0]).encode()),
            (16, 16, document(TEXT_COLOUR[0]).encode()),
        ]
        cls.font = svg_fonts.svg_font(os.path.join(cls.scratch, "svg.ttf"), entries)
        cls.runs = 0

    @classmethod
    def tearDownClass(cls):
        cls.scratch_dir.cleanup()

    def make(self, args):
        SvgGlyphs.runs += 1
        out = os.path.join(self.scratch, f"out{SvgGlyphs.runs}")
        done = subprocess.run([CLI, "-q", "--out", out, "--font", self.font, "--color=on", *args],
                              capture_output=True, timeout=300)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return out

    def test_pictures_in_png_and_svg_match_the_renderer(self):
        codes = list(self.good)
        pngs = self.make(["--transparent", f"--sizes={SIDE}", *codes])
        svgs = self.make(["--transparent", "--format=svg", *codes])
        for code, (content, ink) in self.good.items():
            with self.subTest(code=code):
                # Both glyphs of a shared document are in it; the reference has the first alone.
                reference = os.path.join(self.scratch, f"{code}-reference.svg")
                with open(reference, "w") as f:
                    f.write(reference_svg(content, ink))
                png = os.path.join(pngs, f"{code}_{SIDE}.png")
                svg = os.path.join(svgs, f"{code}.svg")
                with open(svg, "rb") as f:
                    text = f.read()
                self.assertIn(b'href="data:image/svg+xml;base64,', text)
                self.assertNotIn(b"file:", text)
                with Image.open(png) as drawn, rendered(reference) as expected, rendered(svg) as from_svg:
                    self.assertGreater(colourful(drawn), 1000)
                    self.assertLess(mean_error(drawn, expected), 0.02)
                    self.assertLess(mean_error(from_svg, drawn), 0.02)

    @unittest.skipUnless(shutil.which("chromium"), "Chromium is in the test packages")
    def test_svg_files_drawn_by_chromium_match_the_png(self):
        # Chromium shows each SVG file as an image on a white page, one
        # screenshot for all, each held against the PNG over white.
        codes = list(self.good)
        pngs = self.make(["--transparent", f"--sizes={SIDE}", *codes])
        svgs = self.make(["--transparent", "--format=svg", *codes])
        page = os.path.join(svgs, "page.html")
        with open(page, "w") as f:
            f.write('<html><body style="margin:0;background:#fff"><div style="display:flex">' +
                    "".join(f'<img src="{code}.svg" width="{SIDE}" height="{SIDE}">' for code in codes) +
                    "</div></body></html>")
        shot = os.path.join(svgs, "shot.png")
        with tempfile.TemporaryDirectory() as profile:
            subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                            f"--user-data-dir={profile}", "--force-device-scale-factor=1",
                            f"--window-size={SIDE * len(codes)},{SIDE}", f"--screenshot={shot}", "file://" + page],
                           capture_output=True, timeout=120, check=True)
        with Image.open(shot) as screen:
            screen = screen.convert("RGBA")
            for i, code in enumerate(codes):
                with self.subTest(code=code), Image.open(os.path.join(pngs, f"{code}_{SIDE}.png")) as png:
                    over_white = Image.new("RGBA", (SIDE, SIDE), (255, 255, 255, 255))
                    over_white.alpha_composite(png.convert("RGBA"))
                    cell = screen.crop((i * SIDE, 0, (i + 1) * SIDE, SIDE))
                    self.assertLess(mean_error(cell, over_white), 0.02)

    def test_current_colour_is_the_glyph_colour(self):
        pngs = self.make(["--fore=1F4E79", f"--sizes={SIDE}", "E01F"])
        svgs = self.make(["--fore=1F4E79", "--format=svg", "E01F"])
        with Image.open(os.path.join(pngs, f"E01F_{SIDE}.png")) as drawn, \
             rendered(os.path.join(svgs, "E01F.svg")) as from_svg:
            for picture in (drawn, from_svg):
                self.assertEqual(picture.convert("RGB").getpixel((SIDE // 4, SIDE // 2)), (0x1F, 0x4E, 0x79))
                self.assertEqual(picture.convert("RGB").getpixel((SIDE * 3 // 4, SIDE // 2)), (0x10, 0xA0, 0x10))

    def test_gradient_runs_left_to_right(self):
        out = self.make([f"--sizes={SIDE}", "E011"])
        with Image.open(os.path.join(out, f"E011_{SIDE}.png")) as icon:
            left, right = icon.getpixel((6, SIDE // 2)), icon.getpixel((SIDE - 7, SIDE // 2))
        self.assertGreater(left[0], left[1] + 100)
        self.assertGreater(right[1], right[0] + 100)

    def test_broken_documents_fall_back_to_the_one_colour_glyph(self):
        out = self.make(["--transparent", "--sizes=64", *self.bad])
        for code, wrong in self.bad.items():
            with self.subTest(code=code, wrong=wrong), Image.open(os.path.join(out, f"{code}_64.png")) as icon:
                # The outline square in the glyph colour: ink, none of it coloured.
                self.assertIsNotNone(icon.getchannel("A").getbbox())
                self.assertEqual(colourful(icon), 0)

    @unittest.skipUnless(os.environ.get("TOLVANE_NO_SVG_RENDERER"), "the stand-in renderer library is built by cmake")
    def test_missing_renderer_is_one_line_and_only_where_needed(self):
        env = dict(os.environ, LD_LIBRARY_PATH=os.environ["TOLVANE_NO_SVG_RENDERER"], LANG="C.UTF-8")
        # (arguments, exit status): only drawing an SVG glyph needs the library.
        cases = [
            (["--font", self.font, "--color=on", "E010"], 1),
            (["--font", self.font, "--color=off", "E010"], 0),
            (["--color=on", "1F600"], 0),   # a bitmap colour font
            (["2600"], 0),
        ]
        for args, status in cases:
            with self.subTest(args=args):
                SvgGlyphs.runs += 1
                out = os.path.join(self.scratch, f"out{SvgGlyphs.runs}")
                done = subprocess.run([CLI, "-q", "--out", out, *args], capture_output=True, timeout=300, env=env)
                self.assertEqual(done.returncode, status, done.stderr.decode())
                if status:
                    self.assertIn(b"librsvg-2.so.2", done.stderr)
                    self.assertEqual(done.stderr.count(b"\n"), 1)
                    self.assertEqual(os.listdir(out) if os.path.isdir(out) else [], [])


if __name__ == "__main__":
    unittest.main()
