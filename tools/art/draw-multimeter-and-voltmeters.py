#!/usr/bin/python3
"""Draws the meters' atlases as SVG, one file per frame, into
assets/atlases/<atlas>/, and the multimeter's seven-segment outline font into
assets/fonts/UniversalMetreWorld.ttf (the bitmap font's recipe names it).

    draw-multimeter-and-voltmeters.py [ASSETS]   (default: the tree's assets/)

Terminal pictures are invisible hit areas: posts and jacks are drawn into the
bodies. Scales are drawn at the angles the meters' code turns the needles to.
"""
import math

from atlas_svg import ASSETS, hit, svg, write

METAL = ('<linearGradient id="cap" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#f2f2f2"/><stop offset="0.45" stop-color="#a8acb0"/>'
         '<stop offset="1" stop-color="#5d6165"/></linearGradient>')
BAKELITE = ('<linearGradient id="case" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#3c4046"/><stop offset="1" stop-color="#17191c"/></linearGradient>')
FACE = ('<linearGradient id="face" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#fbfaf4"/><stop offset="1" stop-color="#dcd8c8"/></linearGradient>')


def post(cx, cy, r, colour):
    """A terminal post seen from above: knurled nut, coloured cap, screw."""
    return (f'<circle cx="{cx}" cy="{cy + 2}" r="{r}" fill="#000" fill-opacity="0.35"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#cap)" stroke="#2d2f31" stroke-width="2"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.62}" fill="{colour}" stroke="#111" stroke-width="1.5"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.22}" fill="#d8d8d8"/>\n')


def jack(cx, cy, r, colour):
    """A banana-plug jack: coloured collar, dark hole."""
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}" stroke="#0c0c0c" stroke-width="2"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.55}" fill="#c9c9c9" stroke="#333" stroke-width="1"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.32}" fill="#0a0a0a"/>\n')


def text(x, y, s, size, colour, anchor="middle", weight="bold", extra=""):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{x:.1f}" y="{y:.1f}" font-family="DejaVu Sans" font-size="{size}" '
            f'font-weight="{weight}" fill="{colour}" text-anchor="{anchor}" {extra}>{s}</text>\n')


def polar(cx, cy, r, degrees):
    """The point at `degrees` clockwise from straight up."""
    a = math.radians(degrees)
    return cx + r * math.sin(a), cy - r * math.cos(a)


# ---------------------------------------------------------------- multimeter

# Knob rotation (degrees clockwise from up) -> legend, colour of its kind.
YELLOW, ORANGE, GREEN, BLUE = "#ffe45a", "#ffb04a", "#9df05a", "#8ccaff"
POSITIONS = [(0, "200m", YELLOW), (18, "2", YELLOW), (36, "20", YELLOW), (54, "200", YELLOW),
             (72, "1000", YELLOW), (90, "750", ORANGE), (108, "200", ORANGE), (126, "200µ", GREEN),
             (144, "2m", GREEN), (162, "20m", GREEN), (180, "200m", GREEN), (198, "2", GREEN),
             (216, "10", GREEN), (234, "20M", BLUE), (252, "2M", BLUE), (270, "200k", BLUE),
             (288, "20k", BLUE), (306, "2k", BLUE), (324, "200", BLUE), (342, "200m", YELLOW)]
# Sector names, written on the rim between their legends.
SECTORS = [(27, "DCV", YELLOW), (99, "ACV", ORANGE), (171, "A", GREEN), (279, "Ω", BLUE)]


def multimeter_body():
    w, h = 240, 330
    kx, ky = 119.5, 172.55
    body = ['<defs>' + BAKELITE + METAL +
            '<linearGradient id="lcd" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1a2a22"/>'
            '<stop offset="1" stop-color="#0b1510"/></linearGradient>'
            '<linearGradient id="holster" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#e8b21c"/>'
            '<stop offset="0.5" stop-color="#ffd54a"/><stop offset="1" stop-color="#c28f10"/></linearGradient></defs>\n',
            f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="22" fill="url(#holster)" '
            'stroke="#6b4e06" stroke-width="2"/>\n',
            f'<rect x="10" y="8" width="{w - 20}" height="{h - 16}" rx="14" fill="url(#case)" '
            'stroke="#0a0a0a" stroke-width="2"/>\n',
            # The LCD: its window is where the read-out's digits go.
            '<rect x="24" y="14" width="192" height="56" rx="5" fill="#05080a" stroke="#5a6068" stroke-width="2"/>\n',
            '<rect x="30" y="20" width="180" height="44" rx="2" fill="url(#lcd)"/>\n',
            '<rect x="30" y="20" width="180" height="8" fill="#ffffff" fill-opacity="0.05"/>\n',
            f'<circle cx="{kx}" cy="{ky}" r="96" fill="#2a2e33" stroke="#0d0e10" stroke-width="2"/>\n']
    for rot, legend, colour in POSITIONS:
        x0, y0 = polar(kx, ky, 70, rot)
        x1, y1 = polar(kx, ky, 76, rot)
        body.append(f'<path d="M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f}" stroke="{colour}" stroke-width="2"/>\n')
        tx, ty = polar(kx, ky, 86, rot)
        body.append(text(tx, ty + 3.5, legend, 9.5, colour))
    for rot, name, colour in SECTORS:
        tx, ty = polar(kx, ky, 101, rot)
        body.append(text(tx, ty + 4, name, 10, colour, extra='stroke="#000" stroke-width="0.3"'))
    # The two jacks under their hit areas, COM black and the input red.
    body.append(jack(49.35, 290, 15, "#1e1e1e"))
    body.append(jack(188.35, 290, 15, "#c81e1e"))
    body.append(text(49.35, 317, "COM", 10, "#e8e8e8"))
    body.append(text(188.35, 317, "VΩmA", 10, "#ff8a8a"))
    body.append(text(119.5, 296, "MULTIMETER", 9, "#8a9098", weight="normal",
                     extra='letter-spacing="1"'))
    return svg(w, h, "".join(body))


def multimeter_knob():
    w, h = 137, 135
    cx, cy = 68.5, 67.5
    ridges = "".join(
        f'<path d="M{polar(cx, cy, 52, a)[0]:.1f} {polar(cx, cy, 52, a)[1]:.1f} '
        f'L{polar(cx, cy, 60, a)[0]:.1f} {polar(cx, cy, 60, a)[1]:.1f}" stroke="#555b62" stroke-width="3"/>\n'
        for a in range(0, 360, 15))
    body = ('<defs><radialGradient id="knob" cx="0.4" cy="0.35" r="0.75"><stop offset="0" stop-color="#60656c"/>'
            '<stop offset="1" stop-color="#1b1d20"/></radialGradient></defs>\n'
            f'<circle cx="{cx}" cy="{cy + 3}" r="62" fill="#000" fill-opacity="0.4"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="62" fill="url(#knob)" stroke="#0a0a0a" stroke-width="2"/>\n'
            + ridges +
            f'<circle cx="{cx}" cy="{cy}" r="46" fill="#2e3237" stroke="#111" stroke-width="1.5"/>\n'
            # The grip bar runs through the centre; its upper end is the pointer.
            f'<rect x="{cx - 11}" y="{cy - 58}" width="22" height="116" rx="10" fill="#3b4047" '
            'stroke="#0c0c0c" stroke-width="2"/>\n'
            f'<path d="M{cx} {cy - 64} L{cx - 8} {cy - 46} L{cx + 8} {cy - 46} Z" fill="#ffffff" '
            'stroke="#222" stroke-width="1"/>\n'
            f'<path d="M{cx} {cy - 46} V{cy - 24}" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>\n')
    return svg(w, h, body)


def multimeter_bubble():
    w, h = 74, 58
    body = ('<path d="M6 2 H68 Q72 2 72 6 V46 Q72 50 68 50 H44 L37 56 L30 50 H6 Q2 50 2 46 V6 Q2 2 6 2 Z" '
            'fill="#1f2a36" fill-opacity="0.92" stroke="#9fb4c8" stroke-width="2"/>\n')
    return svg(w, h, body)


def multimeter():
    return {"bg": multimeter_body(), "rotationButton": multimeter_knob(), "miaoshu": multimeter_bubble(),
            "bposter0": hit(50, 50), "bposter1": hit(50, 50)}


# -------------------------------------------------------------- needle meters

def needle(w, h, colour="#1a1a1a", tip="#d01818"):
    """A needle pointing up, turning about the middle of its bottom edge."""
    c = w / 2
    return svg(w, h, f'<path d="M{c} 0 L{c + w * 0.32} {h * 0.55} L{c + w * 0.5} {h} H{c - w * 0.5} '
                     f'L{c - w * 0.32} {h * 0.55} Z" fill="{colour}"/>\n'
                     f'<path d="M{c} 0 L{c + w * 0.2} {h * 0.25} H{c - w * 0.2} Z" fill="{tip}"/>\n')


def smoke(w, h, step, steps, seed):
    """A burn-out frame: a flash, rising smoke, then the scorched glass and a crack."""
    t = step / (steps - 1)
    parts = []
    cx, cy = w * 0.5, h * 0.45
    if t < 0.5:
        parts.append(f'<circle cx="{cx}" cy="{cy}" r="{20 + 90 * t:.1f}" fill="#fff0a0" '
                     f'fill-opacity="{0.8 - 1.4 * t:.2f}"/>\n')
    # The puffs stay inside the frame, whose edge would cut them flat, and
    # clear away by the last frame, which stays on show behind the read-out.
    for k in range(7):
        rise = 70 * t + 12 * ((k * 37 + seed) % 5)
        x = cx + (k - 3) * 22 + 8 * math.sin(k + t * 4)
        r = 14 + 22 * t + 3 * (k % 3)
        y = max(cy - rise, r + 1)
        parts.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="#3a3a3a" '
                     f'fill-opacity="{min(0.75, 0.2 + 0.6 * t) * (1 - t):.2f}"/>\n')
    scorch = min(1.0, t * 1.4)
    parts.append(f'<ellipse cx="{cx}" cy="{cy + 10}" rx="{40 + 30 * scorch:.1f}" ry="{26 + 18 * scorch:.1f}" '
                 f'fill="#1a1206" fill-opacity="{0.55 * scorch:.2f}"/>\n')
    if step == steps - 1:
        parts.append(f'<path d="M{cx - 50} {cy - 20} L{cx - 20} {cy} L{cx - 28} {cy + 14} L{cx + 6} {cy + 22} '
                     f'L{cx + 2} {cy + 40} M{cx - 20} {cy} L{cx + 30} {cy - 12} L{cx + 56} {cy + 4}" '
                     'fill="none" stroke="#f4f4f4" stroke-width="2" stroke-opacity="0.8"/>\n')
    return svg(w, h, "".join(parts))


def voltmeter_body():
    w, h = 284, 262
    px, py = 141, 194.45
    body = ['<defs>' + BAKELITE + METAL + FACE + '</defs>\n',
            # The case rises above the face: the reading stands on it.
            f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="16" fill="url(#case)" '
            'stroke="#0a0a0a" stroke-width="2"/>\n',
            f'<rect x="18" y="50" width="{w - 36}" height="158" rx="10" fill="url(#face)" stroke="#777" '
            'stroke-width="2"/>\n',
            text(px, 196 + 28 - 30, "V", 22, "#202020"),
            f'<path d="M18 172 H{w - 18}" stroke="#b8b4a4" stroke-width="1"/>\n',
            post(56.45, 232.5, 17, "#c81e1e"), post(227.2, 232.5, 17, "#1e1e1e"),
            text(92, 238, "+", 18, "#ff7070"), text(192, 238, "−", 18, "#e0e0e0")]
    return svg(w, h, "".join(body))


def voltmeter_scale():
    """The visible arc. Its top corners are where the needle's travel ends;
    the arc itself runs about the needle's pivot, one quarter of it negative."""
    w, h = 128, 44
    px, py = 64, 194.45 - 119.25
    left = math.degrees(math.atan2(-64, 75.2))
    span = -2 * left
    parts = []
    r0, r1 = 64, 74
    for i in range(0, 41):
        a = left + span * i / 40
        major = i % 5 == 0
        x0, y0 = polar(px, py, r0 + (0 if major else 4), a)
        x1, y1 = polar(px, py, r1, a)
        colour = "#b01010" if i < 10 else "#202020"
        parts.append(f'<path d="M{x0:.2f} {y0:.2f} L{x1:.2f} {y1:.2f}" stroke="{colour}" '
                     f'stroke-width="{2 if major else 1}"/>\n')
    a0 = left + span / 4
    x, y = polar(px, py, r0 - 7, a0)
    parts.append(text(x, y + 2, "0", 9, "#202020"))
    x, y = polar(px, py, r0 - 7, left + span)
    parts.append(text(x - 2, y + 2, "FS", 8, "#202020"))
    # The arc line itself.
    (ax, ay), (bx, by) = polar(px, py, r1, left), polar(px, py, r1, left + span)
    parts.append(f'<path d="M{ax:.2f} {ay:.2f} A{r1} {r1} 0 0 1 {bx:.2f} {by:.2f}" fill="none" '
                 'stroke="#202020" stroke-width="1.5"/>\n')
    return svg(w, h, "".join(parts))


def voltmeter_hub():
    # The hub's picture is placed 4.5 units right of the needle's pivot, so its
    # disc is drawn off-centre to sit on the pivot.
    return svg(39, 36, '<circle cx="15" cy="17" r="13" fill="url(#cap)" stroke="#222" stroke-width="2"/>\n'
                       '<defs>' + METAL + '</defs>\n<circle cx="15" cy="17" r="4" fill="#333"/>\n')


def elec_voltmeter():
    frames = {"bg": voltmeter_body(), "line0000": needle(13, 78), "hafCir0000": voltmeter_hub(),
              "limit0000": voltmeter_scale(), "bposter00000": hit(49, 49), "bposter10000": hit(49, 49)}
    frames.update({f"shaohuaidonghua{i:04d}": smoke(284, 262, i, 16, 3) for i in range(16)})
    return frames


# ---------------------------------------------------------------- school meters

PIVOT = (130, 163)          # the needle's pivot in the meter
NUM_AT = (35, 25)           # where the scale picture stands


def school_scale(outer, inner):
    """Two printed scales about the pivot: `outer` and `inner` are
    (full value, step, major every, angle of a value) for each range."""
    w, h = 200, 125
    px, py = PIVOT[0] - NUM_AT[0], PIVOT[1] - NUM_AT[1]
    parts = []
    for (full, step, major, angle, r0, r1, label_r, colour) in (
            outer + (92, 102, 111, "#1a1a1a"), inner + (78, 86, 70, "#1a3a8a")):
        n = round(full / step)
        for i in range(n + 1):
            v = i * step
            a = math.degrees(angle(v))
            big = i % major == 0
            x0, y0 = polar(px, py, r0 if big or r0 > 90 else r0 + 3, a)
            x1, y1 = polar(px, py, r1 if big or r0 < 90 else r1 - 4, a)
            parts.append(f'<path d="M{x0:.2f} {y0:.2f} L{x1:.2f} {y1:.2f}" stroke="{colour}" '
                         f'stroke-width="{1.8 if big else 1}"/>\n')
            if big:
                x, y = polar(px, py, label_r, a)
                parts.append(text(x, y + 4, f"{v:g}", 11, colour))
        (ax, ay) = polar(px, py, r0, math.degrees(angle(0)))
        (bx, by) = polar(px, py, r0, math.degrees(angle(full)))
        parts.append(f'<path d="M{ax:.2f} {ay:.2f} A{r0} {r0} 0 0 1 {bx:.2f} {by:.2f}" fill="none" '
                     f'stroke="{colour}" stroke-width="1.2"/>\n')
    return svg(w, h, "".join(parts))


# The school meters' case rises this far above the meter's origin: the
# reading stands on that band, over the face.
SCHOOL_BAND = 34


def school_box(unit, labels):
    w, h = 270, 256
    body = ['<defs>' + BAKELITE + METAL + FACE + '</defs>\n',
            f'<rect x="1" y="{1 - SCHOOL_BAND}" width="{w - 2}" height="{h - 2 + SCHOOL_BAND}" rx="14" '
            'fill="url(#case)" stroke="#08090a" stroke-width="2"/>\n',
            f'<path d="M22 178 V30 Q22 16 36 16 H{w - 36} Q{w - 22} 16 {w - 22} 30 V178 Z" fill="url(#face)" '
            'stroke="#8a8678" stroke-width="2"/>\n',
            text(56, 166, unit, 26, "#202020"),
            f'<rect x="16" y="190" width="{w - 32}" height="58" rx="8" fill="#26292d" stroke="#0d0d0d"/>\n']
    for (x, (label, colour)) in zip((80, 150, 225), labels):
        body.append(post(x, 220, 16, colour))
        body.append(text(x, 252, label, 10, "#f0f0f0"))
    return svg(w, h + SCHOOL_BAND, f'<g transform="translate(0 {SCHOOL_BAND})">' + "".join(body) + '</g>\n')


def school_meter(unit, outer, inner, labels):
    frames = {"box0000": school_box(unit, labels), "num": school_scale(outer, inner),
              "zhen0000": needle(10, 113), "post0000": hit(40, 40),
              "dizuo": svg(30, 30, '<defs>' + METAL + '</defs>\n<circle cx="15" cy="15" r="13" fill="url(#cap)" '
                                   'stroke="#1a1a1a" stroke-width="2"/>\n<circle cx="15" cy="15" r="4" fill="#2a2a2a"/>\n')}
    frames.update({f"shaohuaidonghua{i:04d}": smoke(290, 290, i, 16, 1) for i in range(16)})
    return frames


def ammeter_angle_low(i):
    return i / 0.46 - 0.41887902047863906


def ammeter_angle_high(i):
    return i / 2.38 - 0.41887902047863906


ANGLE = 0.8203047484373349


def voltmeter_angle(full):
    return lambda v: v / full * ANGLE * 2 - ANGLE


# ----------------------------------------------------------- seven-segment font

def seven_segment_font(path):
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen

    em, advance = 1000, 620
    # Segment centre lines in a 0..440 x 0..800 cell, slanted a little.
    x0, x1, y0, ym, y1, t = 90, 510, 40, 420, 800, 70
    slant = 0.08

    def seg(ax, ay, bx, by):
        pen_pts = []
        if ay == by:   # horizontal
            pen_pts = [(ax + t / 2, ay), (ax + t, ay + t / 2), (bx - t, by + t / 2), (bx - t / 2, by),
                       (bx - t, by - t / 2), (ax + t, ay - t / 2)]
        else:          # vertical
            pen_pts = [(ax, ay + t / 2), (ax + t / 2, ay + t), (bx + t / 2, by - t), (bx, by - t / 2),
                       (bx - t / 2, by - t), (ax - t / 2, ay + t)]
        return [(round(x + slant * y), round(y)) for x, y in pen_pts]

    segs = {"a": seg(x0, y1, x1, y1), "b": seg(x1, ym, x1, y1), "c": seg(x1, y0, x1, ym),
            "d": seg(x0, y0, x1, y0), "e": seg(x0, y0, x0, ym), "f": seg(x0, ym, x0, y1),
            "g": seg(x0, ym, x1, ym)}
    digits = {"0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg",
              "6": "acdefg", "7": "abc", "8": "abcdefg", "9": "abcdfg", "-": "g",
              # The over-range mark of the ohm positions.
              "O": "abcdef", "L": "def"}
    names = {"0": "zero", "1": "one", "2": "two", "3": "three", "4": "four", "5": "five", "6": "six",
             "7": "seven", "8": "eight", "9": "nine", "-": "hyphen", ".": "period", " ": "space",
             "O": "O", "L": "L"}
    order = [".notdef"] + [names[c] for c in names]
    glyphs, metrics = {}, {}

    def draw(polys):
        pen = TTGlyphPen(None)
        for poly in polys:
            pen.moveTo(poly[0])
            for p in poly[1:]:
                pen.lineTo(p)
            pen.closePath()
        return pen.glyph()

    glyphs[".notdef"] = draw([])
    metrics[".notdef"] = (advance, 0)
    for ch, lit in digits.items():
        glyphs[names[ch]] = draw([segs[s] for s in lit])
        metrics[names[ch]] = (advance, 0)
    dot = [(250, 40), (330, 40), (330, 120), (250, 120)]
    glyphs["period"] = draw([[(round(x + slant * y), y) for x, y in dot]])
    metrics["period"] = (360, 0)
    glyphs["space"] = draw([])
    metrics["space"] = (advance, 0)

    fb = FontBuilder(em, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord(c): n for c, n in names.items()})
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=880, descent=-120)
    fb.setupNameTable({"familyName": "UniversalMetreWorld", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=880, sTypoDescender=-120, usWinAscent=880, usWinDescent=120)
    fb.setupPost()
    # A fixed date, so drawing again changes nothing that did not change.
    fb.font["head"].created = fb.font["head"].modified = 3786825600
    fb.font.recalcTimestamp = False
    path.parent.mkdir(parents=True, exist_ok=True)
    fb.save(str(path))


write("UniversalMetre", "The multimeter: body with LCD and selector legends, knob, range bubble.",
      multimeter())
write("ElecVoltmeter", "The needle voltmeter: body, needle, hub, scale arc, burn-out.", elec_voltmeter())
write("InlandAmpereMeter", "The school ammeter: case, 0.6 A and 3 A scales, needle, burn-out.",
      school_meter("A", (0.6, 0.02, 10, ammeter_angle_low), (3, 0.1, 10, ammeter_angle_high),
                   [("−", "#1e1e1e"), ("0.6", "#c81e1e"), ("3", "#c81e1e")]), page="png")
write("InlandVoltmeter", "The school voltmeter: case, 3 V and 15 V scales, needle, burn-out.",
      school_meter("V", (3, 0.1, 10, voltmeter_angle(3)), (15, 0.5, 10, voltmeter_angle(15)),
                   [("−", "#1e1e1e"), ("3", "#c81e1e"), ("15", "#c81e1e")]), page="png")
seven_segment_font(ASSETS / "fonts" / "UniversalMetreWorld.ttf")
