"""The web sets through their real consumers. On a page holding only a
viewport tag, head.html and a line of text (Lighthouse wants something
painted), Debian's Chromium reports no installability
error and Lighthouse 11 (pinned in package-lock.json) passes its
installable-manifest, splash-screen, themed-omnibox and maskable-icon audits.
The favicon.svg of every palette character's transparent set keeps a
contrast of 3:1 against the tab under a light and a dark colour scheme: its
colours read from every file, and its drawing by Chromium under an emulated
light and dark scheme on the tab's colour, in pages of a few hundred images
(Chromium takes minutes over thousands of SVG images on one page)."""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

CLI = os.environ["TOLVANE_CLI"]
FAVICON_SVGS = os.environ["FAVICON_SVGS"]
HERE = os.path.dirname(os.path.abspath(__file__))
NODE = "node"
TABS = {"light": (0xFF, 0xFF, 0xFF), "dark": (0x35, 0x36, 0x3A)}
CELL = 32  # the favicon's side on a tab at twice the density
COLUMNS = 64
PAGE_IMAGES = 256  # favicons a page Chromium draws
TIMEOUT = 600


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def page(head, title="Set", body="<p>Set</p>"):
    return ('<!doctype html>\n<html lang="en"><head><meta charset="utf-8"><title>' + title + '</title>\n'
            '<meta name="viewport" content="width=device-width, initial-scale=1">\n' + head + '</head><body>' + body +
            '</body></html>\n')


def ensure_lighthouse():
    if not os.path.isfile(os.path.join(HERE, "node_modules", "lighthouse", "package.json")):
        subprocess.run(["npm", "ci", "--ignore-scripts", "--no-audit", "--no-fund", "--loglevel=error"], cwd=HERE,
                       check=True, timeout=TIMEOUT)


class WebSetsInChromium(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        ensure_lighthouse()
        cls.tmp = tempfile.TemporaryDirectory()
        root = cls.root = cls.tmp.name
        # Two sets: the defaults, and a clear one in a colour with a name
        # that needs escaping.
        runs = [("plain", ["2603"]), ("clear", ["--transparent", "--fore=C81E64", "--name=Snow & <Ice>", "23F0"])]
        cls.sets = []
        for name, args in runs:
            out = os.path.join(root, name)
            subprocess.run([CLI, "-q", "--kit=web", "--out", out, *args], check=True, timeout=TIMEOUT)
            folder = os.path.join(out, os.listdir(out)[0])
            with open(os.path.join(folder, "head.html")) as head, open(os.path.join(folder, "index.html"), "w") as index:
                index.write(page(head.read()))
            cls.sets.append(os.path.relpath(os.path.join(folder, "index.html"), root))
        # Every palette character's clear favicon.svg, one grid a scheme.
        svgs = os.path.join(root, "svgs")
        os.mkdir(svgs)
        subprocess.run([FAVICON_SVGS, svgs], check=True, timeout=TIMEOUT, capture_output=True)
        cls.codes = sorted(name[:-4] for name in os.listdir(svgs))
        # Blank characters draw no path: nothing to see on either tab.
        cls.blank = set()
        for code in cls.codes:
            with open(os.path.join(svgs, f"{code}.svg")) as file:
                if '<path fill="' not in file.read():
                    cls.blank.add(code)
        cls.pages = [cls.codes[i:i + PAGE_IMAGES] for i in range(0, len(cls.codes), PAGE_IMAGES)]
        plan = {"installable": cls.sets, "lighthouse": cls.sets[1:], "screenshots": []}
        for scheme, colour in TABS.items():
            style = ("<style>body{margin:0;background:#%02x%02x%02x}div{display:flex;flex-wrap:wrap;width:%dpx}"
                     "img{display:block}</style>" % (*colour, CELL * COLUMNS))
            for number, codes in enumerate(cls.pages):
                images = "".join(f'<img src="svgs/{code}.svg" width="{CELL}" height="{CELL}" alt="">' for code in codes)
                with open(os.path.join(root, f"grid-{scheme}-{number}.html"), "w") as grid:
                    grid.write(page(style, "Favicons", f"<div>{images}</div>"))
                plan["screenshots"].append({"page": f"grid-{scheme}-{number}.html", "scheme": scheme,
                                            "file": os.path.join(root, f"grid-{scheme}-{number}.png")})
        with open(os.path.join(root, "plan.json"), "w") as file:
            json.dump(plan, file)
        subprocess.run([NODE, os.path.join(HERE, "drive_chromium.mjs"), root, os.path.join(root, "plan.json"),
                        os.path.join(root, "result.json")], check=True, timeout=TIMEOUT)
        with open(os.path.join(root, "result.json")) as file:
            cls.result = json.load(file)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_chromium_finds_each_set_installable(self):
        for page_path in self.sets:
            with self.subTest(page=page_path):
                self.assertEqual(self.result["installable"][page_path], [])

    def test_lighthouse_passes_the_installability_audits(self):
        for page_path in self.sets[1:]:
            with self.subTest(page=page_path):
                scores = self.result["lighthouse"][page_path]
                self.assertEqual(scores, {"installable-manifest": 1, "splash-screen": 1, "themed-omnibox": 1,
                                          "maskable-icon": 1})

    def test_every_clear_favicon_names_colours_that_stand_out_on_both_tabs(self):
        self.assertGreater(len(self.codes), 3600)
        faint = []
        for code in self.codes:
            with open(os.path.join(self.root, "svgs", f"{code}.svg")) as file:
                svg = file.read()
            light = re.search(r'<path fill="#([0-9a-f]{6})"', svg)
            dark = re.search(r"@media \(prefers-color-scheme:dark\)\{path\{fill:#([0-9a-f]{6})\}\}", svg)
            if not light:
                continue  # a character no font draws: an empty icon
            self.assertTrue(dark, code)
            for scheme, found in (("light", light), ("dark", dark)):
                if contrast(bytes.fromhex(found.group(1)), TABS[scheme]) < 3:
                    faint.append(f"{code} {scheme}")
        self.assertEqual(faint, [])

    def test_clear_favicons_drawn_by_chromium_stand_out_on_light_and_dark_tabs(self):
        for scheme, tab in TABS.items():
            faint = []
            for number, codes in enumerate(self.pages):
                with Image.open(os.path.join(self.root, f"grid-{scheme}-{number}.png")) as shot:
                    shot = shot.convert("RGB")
                for i, code in enumerate(codes):
                    if code in self.blank:
                        continue
                    x, y = (i % COLUMNS) * CELL, (i // COLUMNS) * CELL
                    colours = shot.crop((x, y, x + CELL, y + CELL)).getcolors(CELL * CELL)
                    best = max(contrast(colour, tab) for _, colour in colours)
                    if best < 3:
                        faint.append(f"{code} {best:.2f}")
            with self.subTest(scheme=scheme):
                self.assertEqual(faint, [], f"{len(faint)} faint on the {scheme} tab")


if __name__ == "__main__":
    unittest.main()
