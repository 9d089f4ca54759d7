"""A tiny variable TrueType font for the tests: one glyph, a box at U+E000,
whose right edge moves out with the weight axis and whose top comes down
with the optical size axis, so either axis shows in the drawn icon."""
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables.TupleVariation import TupleVariation

BOX = 0xE000
AXES = [("wght", 100, 400, 900, "Weight"), ("opsz", 8, 12, 144, "Optical size")]


def _box():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, 700))
    pen.lineTo((400, 700))
    pen.lineTo((400, 0))
    pen.closePath()
    return pen.glyph()


def build(path):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder([".notdef", "box"])
    fb.setupCharacterMap({BOX: "box"})
    fb.setupGlyf({".notdef": TTGlyphPen(None).glyph(), "box": _box()})
    fb.setupHorizontalMetrics({".notdef": (500, 0), "box": (600, 100)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Tolvane Test Variable", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.setupFvar(AXES, [])
    phantom = [(0, 0)] * 4
    fb.setupGvar({"box": [
        TupleVariation({"wght": (0, 1.0, 1.0)}, [(0, 0), (0, 0), (400, 0), (400, 0)] + phantom),
        TupleVariation({"opsz": (0, 1.0, 1.0)}, [(0, 0), (0, -400), (0, -400), (0, 0)] + phantom),
    ]})
    fb.save(path)
