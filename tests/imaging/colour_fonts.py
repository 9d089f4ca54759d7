"""Builds the colour glyph test fonts and the pictures they should give.

colour-test.ttf holds one glyph per kind of colour paint (layers, solids,
gradients, transforms, composites, clip boxes); for each, references/NAME.png
is the expected 256-pixel picture, drawn from a hand-written SVG by
rsvg-convert (and, for sweep gradients, which SVG lacks, computed here with
numpy inside the shape's coverage). colour-faults.ttf holds broken or extreme
paint graphs. Both use 1000 units to the em; pictures map 0..1000 in x and y
(y up) onto 256 pixels.

    colour_fonts.py OUTPUT_FOLDER
"""
import math
import os
import subprocess
import sys

import numpy as np
from PIL import Image
from fontTools.colorLib.builder import buildCOLR, buildCPAL
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables import otTables as ot

SIZE = 256
PF = ot.PaintFormat
# Palette: red, blue, orange, half-transparent green, teal, violet-blue.
PALETTE = [(0.878, 0.188, 0.125, 1.0), (0.125, 0.314, 0.878, 1.0), (0.941, 0.502, 0.125, 1.0),
           (0.125, 0.753, 0.251, 0.5), (0.125, 0.627, 0.627, 1.0), (0.188, 0.376, 0.816, 1.0)]
FOREGROUND = (0.078, 0.078, 0.471)  # the test's text colour: 20, 20, 120


def hexcolour(index):
    if index == 0xFFFF:
        r, g, b = FOREGROUND
        a = 1.0
    else:
        r, g, b, a = PALETTE[index]
    return "#%02x%02x%02x" % tuple(round(v * 255) for v in (r, g, b)), a


# Shapes: contours of on-curve points and quadratic control points, so that
# the glyph and the reference path are the same curve.
def rect(l, b, r, t):
    return [[("L", (l, b)), ("L", (l, t)), ("L", (r, t)), ("L", (r, b))]]


def circle(cx, cy, r, n=8):
    steps = []
    for k in range(n):
        a0 = 2 * math.pi * k / n
        am = 2 * math.pi * (k + 0.5) / n
        far = r / math.cos(math.pi / n)
        steps.append(("Q", (round(cx + far * math.cos(am)), round(cy + far * math.sin(am))),
                      (round(cx + r * math.cos(a0 + 2 * math.pi / n)), round(cy + r * math.sin(a0 + 2 * math.pi / n)))))
    start = (round(cx + r), round(cy))
    return [[("L", start)] + steps[:-1] + [("Q", steps[-1][1], start)]]


def triangle():
    return [[("L", (500, 900)), ("L", (850, 150)), ("L", (150, 150))]]


SHAPES = {
    "square": rect(150, 150, 850, 850),
    "box": rect(120, 120, 640, 640),
    "disc": circle(600, 600, 280),
    "tri": triangle(),
}


def glyph_of(contours):
    pen = TTGlyphPen(None)
    for contour in contours:
        pen.moveTo(contour[0][1])
        for step in contour[1:]:
            if step[0] == "L":
                pen.lineTo(step[1])
            else:
                pen.qCurveTo(step[1], step[2])
        pen.closePath()
    return pen.glyph()


def path_of(name):
    d = []
    for contour in SHAPES[name]:
        d.append("M%d %d" % contour[0][1])
        for step in contour[1:]:
            if step[0] == "L":
                d.append("L%d %d" % step[1])
            else:
                d.append("Q%d %d %d %d" % (step[1] + step[2]))
        d.append("Z")
    return " ".join(d)


def stops(*pairs, extend="pad"):
    return {"Extend": extend,
            "ColorStop": [{"StopOffset": o, "PaletteIndex": i, "Alpha": a} for o, i, a in pairs]}


def solid(index, alpha=1.0):
    return {"Format": PF.PaintSolid, "PaletteIndex": index, "Alpha": alpha}


def on(shape, paint):
    return {"Format": PF.PaintGlyph, "Glyph": shape, "Paint": paint}


def svg_stops(pairs):
    out = []
    for offset, index, alpha in pairs:
        colour, a = hexcolour(index)
        out.append('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (offset, colour, a * alpha))
    return "".join(out)


def svg_fill(shape, index, alpha=1.0, extra=""):
    colour, a = hexcolour(index)
    return '<path d="%s" fill="%s" fill-opacity="%g"%s/>' % (path_of(shape), colour, a * alpha, extra)


# Each case: name -> (paint graph or v0 layer list, reference SVG body in font
# units with y up, optional sweep (centre, start, end, stops, extend, shape)).
LINEAR_STOPS = [(0.0, 0, 1.0), (1.0, 1, 1.0)]
CASES = {}

CASES["layers"] = ([("square", 0), ("disc", 3), ("tri", 0xFFFF)],
                   svg_fill("square", 0) + svg_fill("disc", 3) + svg_fill("tri", 0xFFFF), None)
CASES["solid"] = (on("square", solid(1, 0.75)), svg_fill("square", 1, 0.75), None)
CASES["foreground"] = (on("tri", solid(0xFFFF, 0.5)), svg_fill("tri", 0xFFFF, 0.5), None)

CASES["linear"] = (
    on("square", {"Format": PF.PaintLinearGradient, "ColorLine": stops(*LINEAR_STOPS),
                  "x0": 150, "y0": 500, "x1": 850, "y1": 500, "x2": 150, "y2": 900}),
    '<linearGradient id="g" gradientUnits="userSpaceOnUse" x1="150" y1="500" x2="850" y2="500">%s</linearGradient>'
    '<path d="%s" fill="url(#g)"/>' % (svg_stops(LINEAR_STOPS), path_of("square")), None)

# p2 off the perpendicular: the colour runs along p0 -> p3, p3 the foot of p1
# on the normal of p0-p2 through p0. p0 (300, 300), p1 (700, 300), p2 (400,
# 700): p0-p2 = (100, 400), its normal (-400, 100); p3 = p0 + n * (p1-p0).n / n.n.
def _foot():
    nx, ny = -400.0, 100.0
    k = (400 * nx + 0 * ny) / (nx * nx + ny * ny)
    return 300 + nx * k, 300 + ny * k


_P3 = _foot()
REFLECT_STOPS = [(0.0, 2, 1.0), (0.5, 4, 1.0)]
CASES["linear_skewed_reflect"] = (
    on("square", {"Format": PF.PaintLinearGradient, "ColorLine": stops(*REFLECT_STOPS, extend="reflect"),
                  "x0": 300, "y0": 300, "x1": 700, "y1": 300, "x2": 400, "y2": 700}),
    '<linearGradient id="g" gradientUnits="userSpaceOnUse" spreadMethod="reflect" x1="300" y1="300" x2="%g" y2="%g">'
    '%s</linearGradient><path d="%s" fill="url(#g)"/>'
    % (300 + 0.5 * (_P3[0] - 300), 300 + 0.5 * (_P3[1] - 300),
       svg_stops([(0.0, 2, 1.0), (1.0, 4, 1.0)]), path_of("square")), None)

REPEAT_STOPS = [(0.25, 0, 1.0), (0.5, 1, 0.5), (0.75, 2, 1.0)]
CASES["linear_repeat"] = (
    on("square", {"Format": PF.PaintLinearGradient, "ColorLine": stops(*REPEAT_STOPS, extend="repeat"),
                  "x0": 200, "y0": 200, "x1": 600, "y1": 600, "x2": 0, "y2": 400}),
    '<linearGradient id="g" gradientUnits="userSpaceOnUse" spreadMethod="repeat" x1="300" y1="300" x2="500" y2="500">'
    '%s</linearGradient><path d="%s" fill="url(#g)"/>'
    % (svg_stops([(0.0, 0, 1.0), (0.5, 1, 0.5), (1.0, 2, 1.0)]), path_of("square")), None)

RADIAL_STOPS = [(0.0, 2, 1.0), (0.6, 0, 1.0), (1.0, 1, 1.0)]
CASES["radial"] = (
    on("square", {"Format": PF.PaintRadialGradient, "ColorLine": stops(*RADIAL_STOPS),
                  "x0": 420, "y0": 460, "r0": 40, "x1": 500, "y1": 500, "r1": 380}),
    '<radialGradient id="g" gradientUnits="userSpaceOnUse" fx="420" fy="460" fr="40" cx="500" cy="500" r="380">'
    '%s</radialGradient><path d="%s" fill="url(#g)"/>' % (svg_stops(RADIAL_STOPS), path_of("square")), None)

RADIAL_REPEAT = [(0.0, 4, 1.0), (1.0, 2, 1.0)]
CASES["radial_repeat"] = (
    on("square", {"Format": PF.PaintRadialGradient, "ColorLine": stops(*RADIAL_REPEAT, extend="repeat"),
                  "x0": 500, "y0": 500, "r0": 0, "x1": 500, "y1": 500, "r1": 150}),
    '<radialGradient id="g" gradientUnits="userSpaceOnUse" spreadMethod="repeat" fx="500" fy="500" cx="500" cy="500" '
    'r="150">%s</radialGradient><path d="%s" fill="url(#g)"/>' % (svg_stops(RADIAL_REPEAT), path_of("square")), None)

SWEEP_STOPS = [(0.0, 0, 1.0), (0.33, 2, 1.0), (0.66, 1, 1.0), (1.0, 0, 1.0)]
CASES["sweep"] = (
    on("square", {"Format": PF.PaintSweepGradient, "ColorLine": stops(*SWEEP_STOPS),
                  "centerX": 500, "centerY": 500, "startAngle": 0, "endAngle": 360}),
    svg_fill("square", 0), ((500, 500), 0, 360, SWEEP_STOPS, "pad"))
SWEEP_PART = [(0.0, 4, 1.0), (1.0, 2, 1.0)]
CASES["sweep_partial"] = (
    on("square", {"Format": PF.PaintSweepGradient, "ColorLine": stops(*SWEEP_PART),
                  "centerX": 400, "centerY": 450, "startAngle": 45, "endAngle": 225}),
    svg_fill("square", 0), ((400, 450), 45, 225, SWEEP_PART, "pad"))

# Variable paints drawn at the font's default: as their static forms.
NO_VARIATION = 0xFFFFFFFF
CASES["var_solid"] = (on("square", {"Format": PF.PaintVarSolid, "PaletteIndex": 1, "Alpha": 0.75,
                                    "VarIndexBase": NO_VARIATION}), svg_fill("square", 1, 0.75), None)
CASES["var_linear_rotate"] = (
    {"Format": PF.PaintVarRotateAroundCenter, "angle": 30, "centerX": 500, "centerY": 500,
     "VarIndexBase": NO_VARIATION,
     "Paint": on("square", {"Format": PF.PaintVarLinearGradient, "VarIndexBase": NO_VARIATION,
                            "ColorLine": {"Extend": "pad", "ColorStop": [
                                {"StopOffset": o, "PaletteIndex": i, "Alpha": a, "VarIndexBase": NO_VARIATION}
                                for o, i, a in LINEAR_STOPS]},
                            "x0": 150, "y0": 500, "x1": 850, "y1": 500, "x2": 150, "y2": 900})},
    '<g transform="rotate(30 500 500)"><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="150" y1="500" '
    'x2="850" y2="500">%s</linearGradient><path d="%s" fill="url(#g)"/></g>'
    % (svg_stops(LINEAR_STOPS), path_of("square")), None)

GRADIENT_SQUARE = on("square", {"Format": PF.PaintLinearGradient, "ColorLine": stops(*LINEAR_STOPS),
                                "x0": 150, "y0": 500, "x1": 850, "y1": 500, "x2": 150, "y2": 900})
GRADIENT_SQUARE_SVG = ('<linearGradient id="g" gradientUnits="userSpaceOnUse" x1="150" y1="500" x2="850" y2="500">'
                       '%s</linearGradient><path d="%s" fill="url(#g)"/>' % (svg_stops(LINEAR_STOPS), path_of("square")))


def wrapped(transform_svg):
    return '<g transform="%s">%s</g>' % (transform_svg, GRADIENT_SQUARE_SVG)


CASES["transform"] = (
    {"Format": PF.PaintTransform, "Paint": GRADIENT_SQUARE,
     "Transform": {"xx": 0.6, "yx": 0.2, "xy": -0.3, "yy": 0.7, "dx": 250, "dy": 80}},
    wrapped("matrix(0.6 0.2 -0.3 0.7 250 80)"), None)
CASES["translate"] = ({"Format": PF.PaintTranslate, "Paint": on("tri", solid(4)), "dx": -120, "dy": 60},
                      '<g transform="translate(-120 60)">%s</g>' % svg_fill("tri", 4), None)
CASES["scale_centre"] = (
    {"Format": PF.PaintScaleAroundCenter, "Paint": GRADIENT_SQUARE, "scaleX": 0.5, "scaleY": 0.8,
     "centerX": 500, "centerY": 500},
    wrapped("translate(500 500) scale(0.5 0.8) translate(-500 -500)"), None)
CASES["scale"] = ({"Format": PF.PaintScale, "Paint": GRADIENT_SQUARE, "scaleX": 1.1, "scaleY": 0.6},
                  wrapped("scale(1.1 0.6)"), None)
CASES["rotate_centre"] = (
    {"Format": PF.PaintRotateAroundCenter, "Paint": GRADIENT_SQUARE, "angle": 30, "centerX": 500, "centerY": 500},
    wrapped("rotate(30 500 500)"), None)
CASES["rotate"] = ({"Format": PF.PaintRotate, "Paint": GRADIENT_SQUARE, "angle": 10}, wrapped("rotate(10)"), None)
# A positive skew angle turns the axis it names counter-clockwise; both
# skews make one matrix (1, tan y, -tan x, 1), not one skew after the other.
CASES["skew_centre"] = (
    {"Format": PF.PaintSkewAroundCenter, "Paint": GRADIENT_SQUARE, "xSkewAngle": 20, "ySkewAngle": -10,
     "centerX": 500, "centerY": 500},
    wrapped("translate(500 500) matrix(1 %.6f %.6f 1 0 0) translate(-500 -500)"
            % (math.tan(math.radians(-10)), -math.tan(math.radians(20)))), None)
CASES["skew"] = ({"Format": PF.PaintSkew, "Paint": GRADIENT_SQUARE, "xSkewAngle": -15, "ySkewAngle": 0},
                 wrapped("skewX(15)"), None)
# A transform between the glyph and its fill moves the fill, not the shape.
CASES["fill_transform"] = (
    on("square", {"Format": PF.PaintRotateAroundCenter, "angle": 90, "centerX": 500, "centerY": 500,
                  "Paint": {"Format": PF.PaintLinearGradient, "ColorLine": stops(*LINEAR_STOPS),
                            "x0": 150, "y0": 500, "x1": 850, "y1": 500, "x2": 150, "y2": 900}}),
    '<linearGradient id="g" gradientUnits="userSpaceOnUse" x1="500" y1="150" x2="500" y2="850">%s</linearGradient>'
    '<path d="%s" fill="url(#g)"/>' % (svg_stops(LINEAR_STOPS), path_of("square")), None)
CASES["colr_glyph"] = (
    {"Format": PF.PaintColrLayers, "Layers": [
        {"Format": PF.PaintColrGlyph, "Glyph": "c_linear"},
        {"Format": PF.PaintTranslate, "dx": 100, "dy": -100, "Paint": {"Format": PF.PaintColrGlyph, "Glyph": "c_foreground"}}]},
    GRADIENT_SQUARE_SVG + '<g transform="translate(100 -100)">%s</g>' % svg_fill("tri", 0xFFFF, 0.5), None)
CASES["clip_box"] = (on("square", solid(0)),
                     '<clipPath id="c"><rect x="200" y="300" width="400" height="450"/></clipPath>'
                     '<g clip-path="url(#c)">%s</g>' % svg_fill("square", 0), None)
CLIP_BOXES = {"c_clip_box": (200, 300, 600, 750)}

# Composites: a blue disc (source) over a red box (backdrop), both opaque, for
# the Porter-Duff operators; references drawn from the shapes' overlaps.
BIG = "M-100 -100 L-100 1100 L1100 1100 L1100 -100 Z"
PD_REFERENCES = {
    "clear": "",
    "src": svg_fill("disc", 1),
    "dest": svg_fill("box", 0),
    "src_over": svg_fill("box", 0) + svg_fill("disc", 1),
    "dest_over": svg_fill("disc", 1) + svg_fill("box", 0),
    "src_in": svg_fill("disc", 1, extra=' clip-path="url(#inbox)"'),
    "dest_in": svg_fill("box", 0, extra=' clip-path="url(#indisc)"'),
    "src_out": svg_fill("disc", 1, extra=' clip-path="url(#outbox)"'),
    "dest_out": svg_fill("box", 0, extra=' clip-path="url(#outdisc)"'),
    "src_atop": svg_fill("box", 0) + svg_fill("disc", 1, extra=' clip-path="url(#inbox)"'),
    "dest_atop": svg_fill("disc", 1) + svg_fill("box", 0, extra=' clip-path="url(#indisc)"'),
    "xor": svg_fill("box", 0, extra=' clip-path="url(#outdisc)"') + svg_fill("disc", 1, extra=' clip-path="url(#outbox)"'),
    "plus": svg_fill("box", 0) + svg_fill("disc", 1)
            + '<path d="%s" fill="#ff80ff" clip-path="url(#inbox)"/>' % path_of("disc"),
}
PD_CLIPS = ('<clipPath id="inbox"><path d="%s"/></clipPath><clipPath id="indisc"><path d="%s"/></clipPath>'
            '<clipPath id="outbox"><path clip-rule="evenodd" d="%s %s"/></clipPath>'
            '<clipPath id="outdisc"><path clip-rule="evenodd" d="%s %s"/></clipPath>'
            % (path_of("box"), path_of("disc"), BIG, path_of("box"), BIG, path_of("disc")))
for mode, body in PD_REFERENCES.items():
    CASES["pd_" + mode] = ({"Format": PF.PaintComposite, "CompositeMode": mode,
                            "SourcePaint": on("disc", solid(1)), "BackdropPaint": on("box", solid(0))},
                           PD_CLIPS + body, None)

# Blend modes: a translucent disc over a box with a gradient, the reference
# blended by librsvg.
BLEND_STOPS = [(0.0, 2, 1.0), (1.0, 4, 1.0)]
BLEND_MODES = {"screen": "screen", "overlay": "overlay", "darken": "darken", "lighten": "lighten",
               "color_dodge": "color-dodge", "color_burn": "color-burn", "hard_light": "hard-light",
               "soft_light": "soft-light", "difference": "difference", "exclusion": "exclusion",
               "multiply": "multiply", "hsl_hue": "hue", "hsl_saturation": "saturation", "hsl_color": "color",
               "hsl_luminosity": "luminosity"}
for mode, css in BLEND_MODES.items():
    CASES["blend_" + mode] = (
        {"Format": PF.PaintComposite, "CompositeMode": mode, "SourcePaint": on("disc", solid(5, 0.8)),
         "BackdropPaint": on("box", {"Format": PF.PaintLinearGradient, "ColorLine": stops(*BLEND_STOPS),
                                     "x0": 120, "y0": 0, "x1": 640, "y1": 0, "x2": 120, "y2": 100})},
        '<linearGradient id="g" gradientUnits="userSpaceOnUse" x1="120" y1="0" x2="640" y2="0">%s</linearGradient>'
        '<g style="isolation:isolate"><path d="%s" fill="url(#g)"/><g style="mix-blend-mode:%s">%s</g></g>'
        % (svg_stops(BLEND_STOPS), path_of("box"), css, svg_fill("disc", 5, 0.8)), None)


def reference_svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 1000 1000">'
            '<g transform="matrix(1 0 0 -1 0 1000)">%s</g></svg>' % (SIZE, SIZE, body))


def rsvg(svg_text, png_path):
    svg_path = png_path[:-4] + ".svg"
    with open(svg_path, "w") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-w", str(SIZE), "-h", str(SIZE), "-o", png_path, svg_path], check=True)


def colour_line(t, pairs, extend):
    first, last = pairs[0][0], pairs[-1][0]
    span = last - first
    if extend == "pad":
        t = np.clip(t, first, last)
    rgba = []
    for index, alpha in ((i, a) for _, i, a in pairs):
        r, g, b, a = PALETTE[index]
        rgba.append((r, g, b, a * alpha))
    offsets = [o for o, _, _ in pairs]
    channels = [np.interp(t, offsets, [c[k] for c in rgba]) for k in range(4)]
    return channels


def sweep_reference(png_path, sweep):
    """The sweep inside the shape: colour from the angle, alpha from rsvg's coverage."""
    (cx, cy), start, end, pairs, extend = sweep
    coverage = np.asarray(Image.open(png_path).convert("RGBA"), dtype=np.float64)[:, :, 3] / 255.0
    ys, xs = np.mgrid[0:SIZE, 0:SIZE]
    fx = (xs + 0.5) * 1000.0 / SIZE
    fy = 1000.0 - (ys + 0.5) * 1000.0 / SIZE
    angle = np.degrees(np.arctan2(fy - cy, fx - cx)) % 360.0
    t = (angle - start) / (end - start)
    r, g, b, a = colour_line(t, pairs, extend)
    alpha = a * coverage
    out = np.stack([r, g, b, alpha], axis=-1)
    Image.fromarray(np.round(np.clip(out, 0, 1) * 255).astype(np.uint8), "RGBA").save(png_path)


def base_font(order, shapes):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({})
    glyphs = {".notdef": TTGlyphPen(None).glyph()}
    for name in order[1:]:
        glyphs[name] = glyph_of(shapes.get(name, [])) if name in shapes else TTGlyphPen(None).glyph()
    fb.setupGlyf(glyphs)
    # Left side bearings equal to each outline's left edge, so that FreeType
    # leaves the outlines where they are drawn.
    glyf = fb.font["glyf"]
    fb.setupHorizontalMetrics({name: (1000, getattr(glyf[name], "xMin", 0)) for name in order})
    fb.setupHorizontalHeader(ascent=1000, descent=0)
    fb.setupOS2()
    fb.setupPost()
    return fb


def build_test_font(folder):
    names = ["c_" + name for name in CASES]
    order = [".notdef"] + list(SHAPES) + names
    fb = base_font(order, SHAPES)
    fb.setupNameTable({"familyName": "Colour Test", "styleName": "Regular"})
    glyphs = {"c_" + name: case[0] for name, case in CASES.items()}
    fb.font["COLR"] = buildCOLR(glyphs, glyphMap=fb.font.getReverseGlyphMap(), clipBoxes=CLIP_BOXES)
    fb.font["CPAL"] = buildCPAL([PALETTE])
    fb.save(os.path.join(folder, "colour-test.ttf"))
    references = os.path.join(folder, "references")
    os.makedirs(references, exist_ok=True)
    for name, (_, body, sweep) in CASES.items():
        png = os.path.join(references, name + ".png")
        rsvg(reference_svg(body), png)
        if sweep:
            sweep_reference(png, sweep)


def nested(depth, inner):
    paint = inner
    for _ in range(depth):
        paint = {"Format": PF.PaintTranslate, "dx": 1, "dy": 0, "Paint": paint}
    return paint


def build_fault_font(folder):
    red_square = on("square", solid(0))
    many = [(i / 65534.0, i % 2, 1.0) for i in range(65535)]
    faults = {
        "cycle_a": {"Format": PF.PaintColrGlyph, "Glyph": "cycle_b"},
        "cycle_b": {"Format": PF.PaintColrGlyph, "Glyph": "cycle_a"},
        "self_layers": {"Format": PF.PaintColrLayers,
                        "Layers": [red_square, {"Format": PF.PaintColrGlyph, "Glyph": "self_layers"}]},
        "too_deep": nested(70, red_square),
        "deep_enough": nested(40, red_square),
        "no_stops": on("square", {"Format": PF.PaintLinearGradient, "ColorLine": stops(),
                                  "x0": 0, "y0": 0, "x1": 1000, "y1": 0, "x2": 0, "y2": 1000}),
        "many_stops": on("square", {"Format": PF.PaintLinearGradient, "ColorLine": stops(*many),
                                    "x0": 0, "y0": 0, "x1": 1000, "y1": 0, "x2": 0, "y2": 1000}),
        # The largest scale there is, about a square round the origin: it
        # covers the canvas many million times over.
        "huge_transform": {"Format": PF.PaintTransform,
                           "Paint": on("centred", {"Format": PF.PaintLinearGradient, "ColorLine": stops(*LINEAR_STOPS),
                                                   "x0": -10, "y0": 0, "x1": 10, "y1": 0, "x2": -10, "y2": 10}),
                           "Transform": {"xx": 32767, "yx": 0, "xy": 0, "yy": 32767, "dx": 500, "dy": 500}},
        "far_transform": {"Format": PF.PaintTransform, "Paint": GRADIENT_SQUARE,
                          "Transform": {"xx": 32767, "yx": -32768, "xy": 32767, "yy": 32767, "dx": -32768, "dy": 32767}},
        "degenerate_scale": {"Format": PF.PaintScale, "Paint": GRADIENT_SQUARE, "scaleX": 0, "scaleY": 0},
        "flat_fill": on("square", {"Format": PF.PaintScale, "scaleX": 0, "scaleY": 1,
                                   "Paint": {"Format": PF.PaintSweepGradient, "ColorLine": stops(*SWEEP_STOPS),
                                             "centerX": 500, "centerY": 500, "startAngle": 0, "endAngle": 360}}),
        "skew_right_angle": {"Format": PF.PaintSkew, "Paint": GRADIENT_SQUARE, "xSkewAngle": 90, "ySkewAngle": -90},
        "flat_linear": on("square", {"Format": PF.PaintLinearGradient, "ColorLine": stops(*LINEAR_STOPS),
                                     "x0": 500, "y0": 500, "x1": 500, "y1": 500, "x2": 500, "y2": 500}),
        "flat_radial": on("square", {"Format": PF.PaintRadialGradient, "ColorLine": stops(*LINEAR_STOPS),
                                     "x0": 500, "y0": 500, "r0": 100, "x1": 500, "y1": 500, "r1": 100}),
        "huge_clip": red_square,
        "clip_off_canvas": red_square,
        "layer_fan": {"Format": PF.PaintColrLayers,
                      "Layers": [{"Format": PF.PaintColrGlyph, "Glyph": "fan_1"} for _ in range(8)]},
    }
    for level in range(1, 6):
        inner = red_square if level == 5 else {"Format": PF.PaintColrGlyph, "Glyph": "fan_%d" % (level + 1)}
        faults["fan_%d" % level] = {"Format": PF.PaintColrLayers,
                                    "Layers": [dict(inner, Format=inner["Format"]) for _ in range(8)]}
    order = [".notdef", "square", "centred"] + list(faults)
    fb = base_font(order, {"square": SHAPES["square"], "centred": rect(-500, -500, 500, 500)})
    fb.setupNameTable({"familyName": "Colour Faults", "styleName": "Regular"})
    clips = {"huge_clip": (-32768, -32768, 32767, 32767), "clip_off_canvas": (5000, 5000, 6000, 6000)}
    fb.font["COLR"] = buildCOLR(faults, glyphMap=fb.font.getReverseGlyphMap(), clipBoxes=clips)
    fb.font["CPAL"] = buildCPAL([PALETTE])
    fb.save(os.path.join(folder, "colour-faults.ttf"))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    build_test_font(folder)
    build_fault_font(folder)


if __name__ == "__main__":
    main()
