"""Small colour fonts of bitmap pictures for the tests, made with fontTools
from the installed emoji font: a subset of its CBDT pictures, the same
pictures as an sbix font, and copies of both whose picture data is broken
(a damaged PNG, a length past the table, offsets outside the table)."""
import struct

from fontTools import subset
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import sbixGlyph, sbixStrike

NOTO_COLOR_EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
GRINNING = 0x1F600
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def cbdt_subset(path, codes=(GRINNING,)):
    """The emoji font's pictures of `codes` alone (CBDT/CBLC)."""
    options = subset.Options()
    options.drop_tables = []
    options.notdef_outline = False
    font = TTFont(NOTO_COLOR_EMOJI)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=list(codes))
    subsetter.subset(font)
    font.save(path)
    return path


def pictures(path):
    """Each glyph's PNG in a CBDT font, by glyph name."""
    font = TTFont(path)
    found = {}
    for strike in font["CBDT"].strikeData:
        for name, data in strike.items():
            found[name] = data.imageData
    return font.getGlyphOrder(), font["cmap"].getBestCmap(), found


def sbix_font(path, source_cbdt, ppem=109):
    """The CBDT font's pictures as an sbix font of empty outlines."""
    order, cmap, pngs = pictures(source_cbdt)
    order = [".notdef"] + [name for name in order if name in pngs]
    builder = FontBuilder(2048, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({code: name for code, name in cmap.items() if name in pngs})
    empty = TTGlyphPen(None).glyph()
    builder.setupGlyf({name: empty for name in order})
    builder.setupHorizontalMetrics({name: (2550, 0) for name in order})
    builder.setupHorizontalHeader(ascent=1900, descent=-500)
    builder.setupNameTable({"familyName": "Tolvane Sbix Test", "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=1900, sTypoDescender=-500, usWinAscent=1900, usWinDescent=500)
    builder.setupPost()
    table = newTable("sbix")
    strike = sbixStrike.Strike(ppem=ppem, resolution=72)
    for name in order:
        glyph = sbixGlyph.Glyph(glyphName=name)
        if name in pngs:
            glyph = sbixGlyph.Glyph(glyphName=name, graphicType="png ", imageData=pngs[name])
        strike.glyphs[name] = glyph
    table.strikes[ppem] = strike
    builder.font["sbix"] = table
    builder.save(path)
    return path


def table_span(data, tag):
    count = struct.unpack(">H", data[4:6])[0]
    for i in range(count):
        record = data[12 + 16 * i:28 + 16 * i]
        if record[:4] == tag:
            offset, length = struct.unpack(">II", record[8:16])
            return offset, length
    raise KeyError(tag)


def patched(source, path, change):
    """A copy of the font file `source` at `path`, its bytes changed in place
    by `change(data)`."""
    with open(source, "rb") as font:
        data = bytearray(font.read())
    change(data)
    with open(path, "wb") as out:
        out.write(bytes(data))
    return path


def damaged_png(source, path):
    """The font with its first PNG's image data scrambled past its header."""
    def scramble(data):
        at = data.index(PNG_SIGNATURE) + 41  # after the signature and IHDR
        for i in range(at, at + 200):
            data[i] ^= 0x5A
    return patched(source, path, scramble)


def cbdt_length_past_table(source, path):
    """The font whose first CBDT picture says it is 4 GB long."""
    def lengthen(data):
        at = data.index(PNG_SIGNATURE)
        data[at - 4:at] = struct.pack(">I", 0xFFFFFF00)
    return patched(source, path, lengthen)


def sbix_offsets_outside(source, path):
    """The sbix font whose strike's glyph offsets point past the table."""
    def point_outside(data):
        offset, length = table_span(data, b"sbix")
        # The first strike; after its ppem and resolution, an offset a glyph
        # and one more. All but the first now point far past the table.
        strike = offset + struct.unpack(">I", data[offset + 8:offset + 12])[0]
        at = strike + 8
        while at + 4 <= offset + length and at < strike + 4 + 4 * 64:
            data[at:at + 4] = struct.pack(">I", 0x7FFFFFF0 - at)
            at += 4
    return patched(source, path, point_outside)


def colr_font(path):
    """A font of outline colour glyphs mapped to characters: U+E000 two
    palette-coloured layers (COLR version 0), U+E001 a linear gradient and
    U+E002 a sweep inside a disc (version 1), U+E003 one cycle of glyphs
    referring to each other."""
    from fontTools.colorLib.builder import buildCOLR, buildCPAL
    from fontTools.ttLib.tables import otTables as ot

    def square(pen, left, bottom, right, top):
        pen.moveTo((left, bottom))
        pen.lineTo((left, top))
        pen.lineTo((right, top))
        pen.lineTo((right, bottom))
        pen.closePath()

    def shape(*boxes):
        pen = TTGlyphPen(None)
        for box in boxes:
            square(pen, *box)
        return pen.glyph()

    order = [".notdef", "box", "bar", "layers", "gradient", "sweep", "loopA", "loopB"]
    glyphs = {name: shape() for name in order}
    glyphs["box"] = shape((100, 0, 900, 800))
    glyphs["bar"] = shape((300, 200, 700, 600))
    for name in ("layers", "gradient", "sweep", "loopA", "loopB"):
        glyphs[name] = shape((100, 0, 900, 800))
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({0xE000: "layers", 0xE001: "gradient", 0xE002: "sweep", 0xE003: "loopA"})
    builder.setupGlyf(glyphs)
    # Each left side bearing is its glyph's xMin, as compilers write them.
    builder.setupHorizontalMetrics({name: (1000, getattr(glyphs[name], "xMin", 0)) for name in order})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Tolvane Colr Test", "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    line = {"Extend": "pad", "ColorStop": [{"StopOffset": 0, "PaletteIndex": 0}, {"StopOffset": 1, "PaletteIndex": 2}]}
    colour_glyphs = {
        "layers": [("box", 0), ("bar", 1)],
        "gradient": {"Format": ot.PaintFormat.PaintGlyph, "Glyph": "box",
                     "Paint": {"Format": ot.PaintFormat.PaintLinearGradient, "ColorLine": line,
                               "x0": 100, "y0": 0, "x1": 900, "y1": 0, "x2": 100, "y2": 800}},
        "sweep": {"Format": ot.PaintFormat.PaintGlyph, "Glyph": "box",
                  "Paint": {"Format": ot.PaintFormat.PaintSweepGradient, "ColorLine": line,
                            "centerX": 500, "centerY": 400, "startAngle": 0, "endAngle": 360}},
        "loopA": {"Format": ot.PaintFormat.PaintColrGlyph, "Glyph": "loopB"},
        "loopB": {"Format": ot.PaintFormat.PaintColrGlyph, "Glyph": "loopA"},
    }
    builder.font["COLR"] = buildCOLR(colour_glyphs, glyphMap=builder.font.getReverseGlyphMap())
    builder.font["CPAL"] = buildCPAL([[(0.9, 0.1, 0.1, 1.0), (0.1, 0.3, 0.9, 1.0), (0.1, 0.8, 0.2, 1.0)]])
    builder.save(path)
    return path
