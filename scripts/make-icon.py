#!/usr/bin/python3
"""Draws the application icon: a pencil outline on opaque white, 48x48.

Drawn without smoothing, so every pixel is either the ink or white. The pencil
lies at 45 degrees on whole pixels, where one-pixel lines come out as clean
staircases; each line is drawn twice, a pixel apart, to make it two thick.

Run with the system Python, which has Pillow:
    /usr/bin/python3 scripts/make-icon.py [output.png]
"""
import sys
from pathlib import Path

from PIL import Image, ImageDraw

SIZE = 48
INK = (241, 24, 225, 255)
PAPER = (255, 255, 255, 255)


def point(along, across):
    """A pixel `along` steps up the pencil's axis from the tip at (6, 41) and
    `across` steps to its lower right side (negative: upper left side)."""
    return (6 + along + across, 41 - along + across)


def pencil_outline():
    """Polylines of the outline: the body with its chamfered end, the band
    below the end, the sharpened wood and the lead at the tip."""
    body = [point(9, -4), point(33, -4), point(35, -2), point(35, 2),
            point(33, 4), point(9, 4), point(9, -4)]
    band = [point(28, -4), point(28, 4)]
    wood = [point(9, -4), point(0, 0), point(9, 4)]
    lead = [point(3, -1), point(3, 1)]
    return [body, band, wood, lead]


def draw(path):
    image = Image.new("RGBA", (SIZE, SIZE), PAPER)
    pen = ImageDraw.Draw(image)
    for line in pencil_outline():
        for shift in (0, 1):
            pen.line([(x + shift, y) for x, y in line], fill=INK, width=1)
    image.save(path)


if __name__ == "__main__":
    default = Path(__file__).resolve().parent.parent / "resources" / "tolvane.png"
    draw(sys.argv[1] if len(sys.argv) > 1 else default)
