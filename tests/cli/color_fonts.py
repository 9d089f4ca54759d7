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


def damaged_png(source, path):
    """The font with its first PNG's image data scrambled past its header."""
    with open(source, "rb") as font:
        data = bytearray(font.read())
    at = data.index(PNG_SIGNATURE) + 41  # after the signature and IHDR
    for i in range(at, at + 200):
        data[i] ^= 0x5A
    with open(path, "wb") as out:
        out.write(bytes(data))
    return path


def cbdt_length_past_table(source, path):
    """The font whose first CBDT picture says it is 4 GB long."""
    with open(source, "rb") as font:
        data = bytearray(font.read())
    at = data.index(PNG_SIGNATURE)
    data[at - 4:at] = struct.pack(">I", 0xFFFFFF00)
    with open(path, "wb") as out:
        out.write(bytes(data))
    return path


def sbix_offsets_outside(source, path):
    """The sbix font whose strike's glyph offsets point past the table."""
    with open(source, "rb") as font:
        data = bytearray(font.read())
    offset, length = table_span(data, b"sbix")
    # The first strike; after its ppem and resolution, an offset a glyph
    # and one more. All but the first now point far past the table.
    strike = offset + struct.unpack(">I", data[offset + 8:offset + 12])[0]
    at = strike + 8
    while at + 4 <= offset + length and at < strike + 4 + 4 * 64:
        data[at:at + 4] = struct.pack(">I", 0x7FFFFFF0 - at)
        at += 4
    with open(path, "wb") as out:
        out.write(bytes(data))
    return path
