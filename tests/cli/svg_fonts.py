"""A small font of SVG colour glyphs for the tests, made with fontTools: each
glyph a square outline for one-colour drawing, and an `SVG ` table written
byte by byte so that broken documents and indexes can be made too. The
characters are U+E010 on, one a glyph."""
import gzip
import struct

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables.DefaultTable import DefaultTable

FIRST_CODE = 0xE010
UNITS_PER_EM = 1000
SVG_NS = 'xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'


def document(*parts):
    return f"<svg {SVG_NS}>{''.join(parts)}</svg>"


def table(entries):
    """The `SVG ` table's bytes: entries of (first glyph, last glyph,
    document bytes, or (offset, length) for an index pointing anywhere)."""
    header_size, list_offset = 10, 10
    index_size = 2 + 12 * len(entries)
    body, index = b"", b""
    for first, last, doc in entries:
        if isinstance(doc, tuple):
            offset, length = doc
        else:
            offset, length = index_size + len(body), len(doc)
            body += doc
        index += struct.pack(">HHLL", first, last, offset, length)
    assert header_size == list_offset
    return struct.pack(">HLL", 0, list_offset, 0) + struct.pack(">H", len(entries)) + index + body


def svg_font(path, documents):
    """A font whose glyph i (1 on) is U+E010 + i - 1, with `documents` as
    its `SVG ` table's entries (see table())."""
    count = max(last for _, last, _ in documents)
    order = [".notdef"] + [f"g{i}" for i in range(1, count + 1)]
    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({FIRST_CODE + i - 1: f"g{i}" for i in range(1, count + 1)})
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0)), pen.lineTo((100, 700)), pen.lineTo((700, 700)), pen.lineTo((700, 0)), pen.closePath()
    square = pen.glyph()
    builder.setupGlyf({name: square for name in order})
    builder.setupHorizontalMetrics({name: (800, 100) for name in order})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Tolvane Svg Test", "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    builder.save(path)
    font = TTFont(path)
    raw = DefaultTable("SVG ")
    raw.data = table(documents)
    font["SVG "] = raw
    font.save(path)
    return path


def gzipped(text):
    return gzip.compress(text.encode(), mtime=0)
