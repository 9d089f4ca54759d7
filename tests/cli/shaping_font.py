"""A tiny TrueType font whose drawing shows shaping: "A", "B" and "C" are a
bar each; its ligature rule makes "AB" one solid box, and its kerning rule
pulls "C" towards an "A" before it, so shaped "AC" is narrower than "CA"."""
from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FEATURES = """
languagesystem DFLT dflt;
languagesystem latn dflt;
feature liga { sub A B by A_B; } liga;
feature kern { pos A C -300; } kern;
"""


def _rectangle(left, bottom, right, top):
    pen = TTGlyphPen(None)
    pen.moveTo((left, bottom))
    pen.lineTo((left, top))
    pen.lineTo((right, top))
    pen.lineTo((right, bottom))
    pen.closePath()
    return pen.glyph()


def build(path):
    fb = FontBuilder(1000, isTTF=True)
    order = [".notdef", "A", "B", "C", "A_B"]
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord("A"): "A", ord("B"): "B", ord("C"): "C"})
    fb.setupGlyf({
        ".notdef": TTGlyphPen(None).glyph(),
        "A": _rectangle(100, 0, 200, 700),
        "B": _rectangle(100, 0, 200, 700),
        "C": _rectangle(100, 0, 200, 700),
        "A_B": _rectangle(100, 0, 900, 700),   # one solid box where the two bars were
    })
    fb.setupHorizontalMetrics({".notdef": (500, 0), "A": (500, 100), "B": (500, 100), "C": (500, 100),
                               "A_B": (1000, 100)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Tolvane Test Shaping", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    addOpenTypeFeaturesFromString(fb.font, FEATURES)
    fb.save(path)
