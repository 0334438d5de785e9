#!/usr/bin/python3
"""Draws the atlases of the knife switch, the changeover switch, the slide
rheostat, the diode and the resistor as SVG, one file per frame, into
assets/atlases/<atlas>/.

    draw-switches.py [ASSETS]   (default: the tree's assets/)

Terminal pictures are invisible hit areas: the posts are drawn into the bodies.
A switch base is drawn over its blade, so it stays clear where the blade swings
but for the hinge cap and the contact clips, which hold the blade from the front.
"""
import math

from atlas_svg import hit, svg, write

METAL = ('<linearGradient id="cap" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#f2f2f2"/><stop offset="0.45" stop-color="#a8acb0"/>'
         '<stop offset="1" stop-color="#5d6165"/></linearGradient>')
COPPER = ('<linearGradient id="copper" x1="0" y1="0" x2="0" y2="1">'
          '<stop offset="0" stop-color="#ffd9a8"/><stop offset="0.4" stop-color="#d08a3c"/>'
          '<stop offset="1" stop-color="#7a4a18"/></linearGradient>')
SLATE = ('<linearGradient id="slate" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#5b6b7a"/><stop offset="1" stop-color="#27313b"/></linearGradient>')
WOOD = ('<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#c99a5b"/><stop offset="1" stop-color="#8a5f2c"/></linearGradient>')
GRIP = ('<linearGradient id="grip" x1="0" y1="0" x2="1" y2="0">'
        '<stop offset="0" stop-color="#7a1010"/><stop offset="0.4" stop-color="#e04040"/>'
        '<stop offset="1" stop-color="#6a0c0c"/></linearGradient>')

def post(cx, cy, r, sign=""):
    """A terminal post seen from the front: knurled nut with its screw."""
    colour = "#d42020" if sign == "+" else "#2a2a2a"
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#cap)" stroke="#2d2f31" stroke-width="2"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.55}" fill="{colour}" stroke="#111" stroke-width="1.5"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.2}" fill="#d8d8d8"/>\n')

def board(x, y, w, h):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="7" fill="url(#slate)" '
            f'stroke="#141a20" stroke-width="2.5"/>\n'
            f'<path d="M{x + 6} {y + 5} H{x + w - 6}" stroke="#ffffff" stroke-opacity="0.2" stroke-width="2"/>\n')

def strip(x1, y1, x2, y2):
    return (f'<path d="M{x1} {y1} L{x2} {y2}" stroke="#7a4a18" stroke-width="7" stroke-linecap="round"/>\n'
            f'<path d="M{x1} {y1} L{x2} {y2}" stroke="#e0a060" stroke-width="3" stroke-linecap="round"/>\n')

def hinge(cx, cy, foot):
    """The hinge: a bracket from the board up to the pin, capped in front."""
    return (f'<path d="M{cx - 9} {foot} L{cx - 6} {cy} H{cx + 6} L{cx + 9} {foot} Z" fill="url(#copper)" '
            f'stroke="#4a2c0c" stroke-width="1.5"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="8.5" fill="url(#cap)" stroke="#2d2f31" stroke-width="2"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="3" fill="#3a3a3a"/>\n')

def clip(cx, top, foot):
    """A contact clip's front jaw: the blade slides in behind it."""
    return (f'<path d="M{cx - 10} {foot} V{top + 6} Q{cx - 10} {top} {cx - 4} {top} H{cx + 4} '
            f'Q{cx + 10} {top} {cx + 10} {top + 6} V{foot} Z" fill="url(#copper)" stroke="#4a2c0c" '
            f'stroke-width="1.5"/>\n'
            f'<path d="M{cx - 5} {top + 5} V{foot - 4}" stroke="#ffe2bc" stroke-opacity="0.7" stroke-width="2"/>\n')

def blade(width, height, pivot_x, pivot_y, grip_x0, grip_x1, upright):
    """A copper blade from its hinge eye to a red insulated handle."""
    body = (f'<defs>{COPPER}{GRIP}{METAL}</defs>\n'
            f'<rect x="{pivot_x - 8}" y="{pivot_y - 4.5}" width="{grip_x0 - pivot_x + 12}" height="9" rx="3" '
            f'fill="url(#copper)" stroke="#4a2c0c" stroke-width="1.5"/>\n'
            f'<circle cx="{pivot_x}" cy="{pivot_y}" r="8" fill="url(#copper)" stroke="#4a2c0c" stroke-width="1.5"/>\n'
            f'<circle cx="{pivot_x}" cy="{pivot_y}" r="3" fill="#3a2008"/>\n')
    if upright:
        # A knob standing up from the blade's end.
        body += (f'<rect x="{grip_x0}" y="{pivot_y - 3.5}" width="{grip_x1 - grip_x0}" height="7" rx="2" '
                 f'fill="url(#cap)" stroke="#2d2f31" stroke-width="1.2"/>\n'
                 f'<path d="M{grip_x0 + 5} {pivot_y + 2} L{grip_x0 + 3} 6 Q{grip_x0 + 3} 1 {(grip_x0 + grip_x1) / 2} 1 '
                 f'Q{grip_x1 - 3} 1 {grip_x1 - 3} 6 L{grip_x1 - 5} {pivot_y + 2} Z" fill="url(#grip)" '
                 f'stroke="#3a0606" stroke-width="1.5"/>\n'
                 f'<path d="M{grip_x0 + 7} 8 V{pivot_y - 4}" stroke="#ffffff" stroke-opacity="0.45" stroke-width="2"/>\n')
    else:
        # A sleeve along the blade's end, the same seen from either side.
        body += (f'<rect x="{grip_x0}" y="{pivot_y - 11}" width="{grip_x1 - grip_x0}" height="22" rx="8" '
                 f'fill="url(#grip)" stroke="#3a0606" stroke-width="1.5"/>\n'
                 f'<path d="M{grip_x0 + 6} {pivot_y - 6} H{grip_x1 - 6}" stroke="#ffffff" stroke-opacity="0.4" '
                 f'stroke-width="2.5" stroke-linecap="round"/>\n')
        for k in range(3):
            x = grip_x0 + 9 + k * (grip_x1 - grip_x0 - 18) / 2
            body += f'<path d="M{x} {pivot_y - 9} V{pivot_y + 9}" stroke="#3a0606" stroke-opacity="0.5"/>\n'
    return svg(width, height, body)

def single_throw():
    # Base 256 x 132 at the origin: the hinge pin stands at (60.6, 57.8), the
    # posts at (12.65, 100.7) and (236, 100.7).
    defs = f'<defs>{SLATE}{METAL}{COPPER}</defs>\n'
    base = (defs + board(1, 74, 254, 54) + strip(13, 101, 60.6, 94) + strip(165, 94, 236, 101)
            + hinge(60.6, 57.8, 88) + clip(165, 46, 88) + post(12.65, 100.7, 11) + post(236, 100.7, 11))
    return {"throwSwitch0000": svg(256, 132, base),
            "ganMc0000": blade(217, 43, 24, 29.5, 186, 215, True),
            "bposter00000": hit(66, 55), "bposter10000": hit(66, 55)}

def double_throw():
    # Hinge pin at (206.25, 59.6); posts at (21.9, 104.6), (192.85, 104.6), (382.3, 104.6).
    # The blade reaches x 399.6 to the right and 12.9 to the left, clipped at about 60 from each end.
    defs = f'<defs>{SLATE}{METAL}{COPPER}</defs>\n'
    left, right = 206.25 * 2 - 352, 352
    base = (defs + board(1, 80, 400, 50) + strip(22, 105, left, 95) + strip(193, 105, 206.25, 95)
            + strip(right, 95, 382, 105) + hinge(206.25, 59.6, 92) + clip(left, 50, 92) + clip(right, 50, 92)
            + post(21.9, 104.6, 11) + post(192.85, 104.6, 11) + post(382.3, 104.6, 11))
    frames = {"bg20000": svg(402, 132, base), "ganMc0000": blade(217, 28, 23.65, 14.4, 176, 214, False)}
    for k in range(3):
        frames[f"bposter{k}0000"] = hit(63, 63)
    return frames

def rheostat():
    """A coil wound on a ceramic tube between two end blocks, a bar above it."""
    defs = ('<defs>' + METAL + COPPER + WOOD +
            '<linearGradient id="tube" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f4efe2"/>'
            '<stop offset="0.5" stop-color="#d8cfb8"/><stop offset="1" stop-color="#8f866e"/></linearGradient>'
            '<linearGradient id="coil" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f0c890"/>'
            '<stop offset="0.5" stop-color="#b0702c"/><stop offset="1" stop-color="#5a3410"/></linearGradient></defs>\n')
    body = defs
    # Feet and end blocks.
    body += ('<rect x="30" y="150" width="420" height="14" rx="5" fill="url(#wood)" stroke="#5a3c18" stroke-width="2"/>\n'
             '<rect x="48" y="30" width="40" height="122" rx="6" fill="url(#slate)" stroke="#141a20" stroke-width="2"/>\n'
             '<rect x="394" y="30" width="40" height="122" rx="6" fill="url(#slate)" stroke="#141a20" stroke-width="2"/>\n')
    body = body.replace("</defs>", SLATE + "</defs>", 1)
    # The tube and its winding: the turns the slider's brush rides on.
    body += '<rect x="84" y="80" width="314" height="58" rx="10" fill="url(#tube)" stroke="#6a624e" stroke-width="2"/>\n'
    body += '<rect x="92" y="84" width="298" height="50" fill="url(#coil)"/>\n'
    x = 92.0
    while x < 390:
        body += f'<path d="M{x:.1f} 84 L{x + 2.5:.1f} 134" stroke="#4a2a0c" stroke-width="1.2"/>\n'
        x += 4.2
    # The bar above the coil, on its brackets.
    body += ('<rect x="40" y="6" width="404" height="10" rx="5" fill="url(#cap)" stroke="#2d2f31" stroke-width="1.5"/>\n'
             '<path d="M60 16 V32 M422 16 V32" stroke="#5d6165" stroke-width="6"/>\n')
    body += post(70.95, 104.65, 11) + post(414.1, 103.95, 11) + post(49.15, 11, 9) + post(437.1, 11, 9)
    track = ('<defs>' + METAL + '</defs>\n'
             '<rect x="1" y="2" width="318" height="8" rx="4" fill="url(#cap)" stroke="#2d2f31" stroke-width="1.2"/>\n')
    for k in range(11):
        tx = 1 + k * 31.8
        track += f'<path d="M{tx:.1f} 10 V13" stroke="#e8e8e8" stroke-width="1.5"/>\n'
    slider = ('<defs>' + METAL + GRIP + '</defs>\n'
              # The knob the finger takes, above the bar.
              '<rect x="14" y="2" width="32" height="26" rx="8" fill="url(#grip)" stroke="#3a0606" stroke-width="1.5"/>\n'
              '<path d="M20 8 H40" stroke="#ffffff" stroke-opacity="0.45" stroke-width="2.5" stroke-linecap="round"/>\n'
              # The collar around the bar and the stem down to the brush.
              '<rect x="6" y="30" width="48" height="24" rx="4" fill="url(#cap)" stroke="#2d2f31" stroke-width="1.5"/>\n'
              '<rect x="25" y="54" width="10" height="46" fill="url(#cap)" stroke="#2d2f31" stroke-width="1.2"/>\n'
              '<path d="M16 100 H44 L38 111 H22 Z" fill="#3a3a3a" stroke="#111" stroke-width="1.2"/>\n')
    frames = {"ElecSlideRheostat0000": svg(480, 200, body), "limit0000": svg(320, 14, track),
              "drager0000": svg(60, 112, slider)}
    for k, (w, h) in enumerate([(56, 53), (42, 54), (53, 54), (34, 58)]):
        frames[f"slidPoster{k}0000"] = hit(w, h)
    return frames

def diode():
    """A diode on its board: its leads run down from the posts at the board's top
    corners into the body, anode left, cathode band right; the symbol below."""
    defs = f'<defs>{SLATE}{METAL}</defs>\n'
    body = (defs + board(1, 2, 136, 60)
            + '<path d="M16.4 6.75 V28 H44 M120.5 6.75 V28 H94" fill="none" stroke="#7a4a18" stroke-width="5" '
            'stroke-linejoin="round"/>\n'
            '<path d="M16.4 6.75 V28 H44 M120.5 6.75 V28 H94" fill="none" stroke="#e0a060" stroke-width="2" '
            'stroke-linejoin="round"/>\n'
            '<rect x="42" y="18" width="54" height="20" rx="7" fill="#1e1e1e" stroke="#000" stroke-width="1"/>\n'
            '<rect x="82" y="18" width="8" height="20" fill="#d8d8d8"/>\n'
            '<path d="M47 23 H78" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>\n'
            # The symbol printed under it.
            '<path d="M46 50 H60 M60 43 V57 L76 50 Z M76 43 V57 M76 50 H92" fill="#f0f0f0" stroke="#f0f0f0" '
            'stroke-width="2" stroke-linejoin="round"/>\n'
            + post(16.4, 6.75, 6.2, "+") + post(120.5, 6.75, 6.2))
    return {"bg": svg(138, 64, body), "bposter0": hit(51, 51), "bposter1": hit(51, 51)}

def resistor():
    """A banded resistor on its board between two posts."""
    defs = f'<defs>{SLATE}{METAL}</defs>\n'
    bands = ""
    for x, colour in [(104, "#6b3a1e"), (116, "#111111"), (128, "#d42020"), (146, "#d4af37")]:
        bands += f'<rect x="{x}" y="34" width="6" height="26" fill="{colour}"/>\n'
    body = (defs + board(36, 18, 192, 62) + strip(70.1, 47.75, 193.5, 46.5)
            + '<rect x="94" y="34" width="76" height="26" rx="11" fill="#d9c28f" stroke="#6a5a30" stroke-width="1.5"/>\n'
            + bands + '<path d="M100 39 H164" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>\n'
            + post(70.1, 47.75, 12) + post(193.5, 46.5, 12))
    return {"bg": svg(264, 96, body), "bposter0": hit(36, 35), "bposter1": hit(36, 35)}


write("ElecSinglePloeSingleThrowSwitch", "The knife switch: base, hinge and clip over the blade.", single_throw())
write("ElecSinglePloeDoubleThrowSwitch", "The changeover switch: base with two clips, the blade.", double_throw())
write("ElecSlideRheostat", "The slide rheostat: coil, bar, track and slider.", rheostat())
write("ElecTwo", "The diode on its board, anode left.", diode())
write("ElecResistance", "The banded resistor on its board.", resistor())
