#!/usr/bin/python3
"""Draws the atlases of the cells, the battery box, the cell holder, the lamps
and the logic gates as SVG, one file per frame, into assets/atlases/<atlas>/.

    draw-cells-and-lamps.py [ASSETS]   (default: the tree's assets/)

Terminal pictures are invisible hit areas: the posts are drawn into the bodies.
"""
import math

from atlas_svg import hit, svg, write

METAL = ('<linearGradient id="cap" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#f2f2f2"/><stop offset="0.45" stop-color="#a8acb0"/>'
         '<stop offset="1" stop-color="#5d6165"/></linearGradient>')

def cell(x, y, w, h, gid="body"):
    """A dry cell lying flat, positive end on the left."""
    return (f'<rect x="{x}" y="{y + h * 0.33}" width="{w * 0.06}" height="{h * 0.34}" rx="2" '
            f'fill="url(#cap)" stroke="#2d2f31" stroke-width="2"/>\n'
            f'<rect x="{x + w * 0.05}" y="{y}" width="{w * 0.95}" height="{h}" rx="6" '
            f'fill="url(#{gid})" stroke="#123a18" stroke-width="2"/>\n'
            f'<rect x="{x + w * 0.05}" y="{y}" width="{w * 0.17}" height="{h}" rx="6" '
            f'fill="url(#cap)" stroke="#2d2f31" stroke-width="2"/>\n'
            f'<rect x="{x + w * 0.9}" y="{y}" width="{w * 0.1}" height="{h}" rx="5" '
            f'fill="url(#cap)" stroke="#2d2f31" stroke-width="2"/>\n'
            f'<path d="M{x + w * 0.36} {y + h / 2} h{w * 0.11} M{x + w * 0.415} {y + h / 2 - w * 0.055} '
            f'v{w * 0.11}" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>\n'
            f'<path d="M{x + w * 0.6} {y + h / 2} h{w * 0.11}" stroke="#ffffff" stroke-width="4" '
            f'stroke-linecap="round"/>\n')

GREEN = ('<linearGradient id="body" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5cc46a"/>'
         '<stop offset="0.4" stop-color="#2f8f3c"/><stop offset="1" stop-color="#1c5a25"/></linearGradient>')

def post(cx, cy, r, sign):
    """A terminal post seen from above: knurled nut, shaft, sign beside it."""
    colour = "#d42020" if sign == "+" else "#2a2a2a"
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#cap)" stroke="#2d2f31" stroke-width="2"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.55}" fill="{colour}" stroke="#111" stroke-width="1.5"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.2}" fill="#d8d8d8"/>\n')

def dry_battery():
    body = f'<defs>{GREEN}{METAL}</defs>\n' + cell(1, 4, 131, 48)
    return {"power": svg(133, 56, body), "bposter0": hit(52, 50), "bposter1": hit(52, 50)}

def battery():
    defs = ('<defs>' + METAL + '<linearGradient id="box" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="#3d5a8a"/><stop offset="1" stop-color="#1c2c48"/></linearGradient></defs>\n')
    body = (defs + '<rect x="4" y="24" width="191" height="164" rx="10" fill="url(#box)" '
            'stroke="#0e1626" stroke-width="3"/>\n'
            '<rect x="4" y="24" width="191" height="22" rx="10" fill="#ffffff" fill-opacity="0.15"/>\n'
            + post(38, 22, 18, "+") + post(160, 22, 18, "-") +
            '<path d="M30 70 h16 M38 62 v16" stroke="#ff5a5a" stroke-width="5" stroke-linecap="round"/>\n'
            '<path d="M152 70 h16" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n'
            '<rect x="34" y="100" width="131" height="46" rx="6" fill="#0b1220" stroke="#8aa0c8" stroke-width="2"/>\n'
            '<path d="M60 123 h30 M90 108 v30 M104 114 v18 M104 123 h34" stroke="#ffd54a" stroke-width="4"/>\n')
    return {"bg": svg(199, 192, body), "bposter0": hit(84, 68), "bposter1": hit(84, 68)}

def battery_holder():
    frames = {}
    for n in range(3):
        defs = ('<defs>' + GREEN + METAL + '<linearGradient id="tray" x1="0" y1="0" x2="0" y2="1">'
                '<stop offset="0" stop-color="#505458"/><stop offset="1" stop-color="#1e2022"/></linearGradient></defs>\n')
        body = (defs + '<rect x="2" y="8" width="368" height="72" rx="8" fill="url(#tray)" '
                'stroke="#0c0d0e" stroke-width="3"/>\n')
        for i in range(n):
            body += cell(44 + i * 145, 20, 140, 48)
        body += ('<path d="M16 30 v28 M356 30 v28" stroke="#c0c4c8" stroke-width="5"/>\n'
                 + post(32, 58, 12, "+") + post(350, 56, 12, "-"))
        frames[f"bg000{n}"] = svg(372, 83, body)
    frames["bposter00000"] = hit(10, 10)
    frames["bposter10000"] = hit(10, 10)
    return frames

def bulb(glow):
    """The bulb on its base, glass lit by `glow` from 0 (dark) to 1 (full). Any glow
    at all reads as lit: the warmth starts at a third and grows from there."""
    warm = 0.35 + 0.65 * glow if glow > 0 else 0
    core = f'#{int(150 + 105 * warm):02x}{int(150 + 95 * warm):02x}{int(160 - 90 * warm):02x}'
    halo = (f'<circle cx="59" cy="44" r="{24 + 32 * glow}" fill="url(#halo)" fill-opacity="{warm:.2f}"/>\n'
            if glow > 0 else "")
    shine = "#ffffff" if glow == 0 else "#fff4c0"
    filament = "#7a5a20" if glow == 0 else f'#ff{int(150 + 105 * glow):02x}{int(60 + 150 * glow):02x}'
    return ('<defs><radialGradient id="halo"><stop offset="0" stop-color="#fff6a0"/>'
            '<stop offset="1" stop-color="#ffd040" stop-opacity="0"/></radialGradient>'
            '<radialGradient id="glass" cx="0.4" cy="0.35" r="0.7">'
            f'<stop offset="0" stop-color="{shine}" stop-opacity="{0.9 - 0.4 * warm:.2f}"/><stop offset="1" stop-color="{core}" stop-opacity="0.85"/>'
            '</radialGradient><linearGradient id="brass" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#8a6a2a"/><stop offset="0.35" stop-color="#f0d48a"/>'
            '<stop offset="1" stop-color="#7a5a1e"/></linearGradient></defs>\n' + halo +
            '<path d="M59 12 A30 30 0 0 1 76 66 Q72 70 72 76 H46 Q46 70 42 66 A30 30 0 0 1 59 12 Z" '
            'fill="url(#glass)" stroke="#5a4a20" stroke-width="2"/>\n'
            f'<path d="M53 76 V58 L56 50 L59 56 L62 50 L65 58 V76" fill="none" stroke="{filament}" stroke-width="2"/>\n'
            '<ellipse cx="50" cy="32" rx="5" ry="9" fill="#ffffff" fill-opacity="0.6" transform="rotate(-30 50 32)"/>\n'
            '<rect x="45" y="76" width="28" height="20" rx="3" fill="url(#brass)" stroke="#4a3a14" stroke-width="2"/>\n'
            '<path d="M46 82 H72 M46 89 H72" stroke="#5a4516" stroke-width="2"/>\n'
            '<path d="M51 96 H67 L63 103 H55 Z" fill="#2a2a2a" stroke="#111" stroke-width="2"/>\n')

def burst(step, steps):
    """The bulb bursting: a flash and flying shards, ending in a blackened bulb."""
    t = step / (steps - 1)
    parts = ['<defs><linearGradient id="brass" x1="0" y1="0" x2="1" y2="0">'
             '<stop offset="0" stop-color="#8a6a2a"/><stop offset="0.35" stop-color="#f0d48a"/>'
             '<stop offset="1" stop-color="#7a5a1e"/></linearGradient></defs>\n']
    if step < steps - 1:
        parts.append(f'<circle cx="51" cy="40" r="{14 + 30 * t}" fill="#fff2a0" fill-opacity="{1 - t:.2f}"/>\n')
        for k in range(8):

            a = k * math.pi / 4 + 0.3
            d = 12 + 34 * t
            x, y = 51 + d * math.cos(a), 40 + d * math.sin(a)
            parts.append(f'<path d="M{x:.1f} {y:.1f} l4 -6 l3 7 Z" fill="#cfd8dc" fill-opacity="{1 - t * 0.7:.2f}"/>\n')
    parts.append('<path d="M51 10 A28 28 0 0 1 67 62 Q63 66 63 72 H39 Q39 66 35 62 A28 28 0 0 1 51 10 Z" '
                 f'fill="#2b2b2b" fill-opacity="{0.3 + 0.5 * t:.2f}" stroke="#3a3a3a" stroke-width="2" '
                 'stroke-dasharray="14 5"/>\n'
                 '<path d="M45 72 V58 L48 52 M57 72 V60" fill="none" stroke="#444" stroke-width="2"/>\n'
                 '<rect x="38" y="72" width="26" height="18" rx="3" fill="url(#brass)" stroke="#4a3a14" stroke-width="2"/>\n'
                 '<path d="M44 90 H58 L55 96 H47 Z" fill="#2a2a2a" stroke="#111" stroke-width="2"/>\n')
    return svg(102, 99, "".join(parts))

def lamp():
    frames = {f"lamp0000{i}": svg(118, 118, bulb(i / 9)) for i in range(10)}
    frames.update({f"animation000{i}": burst(i, 8) for i in range(8)})
    frames["lightPoster00000"] = hit(57, 33)
    frames["lightPoster10000"] = hit(45, 14)
    return frames

def lamp_holder():
    """The empty holder on its board: a screw socket between two posts."""
    defs = ('<defs>' + METAL + '<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#c99a5b"/><stop offset="1" stop-color="#8a5f2c"/></linearGradient>'
            '<linearGradient id="socket" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#2a2a2a"/>'
            '<stop offset="0.4" stop-color="#5a5a5a"/><stop offset="1" stop-color="#1a1a1a"/></linearGradient></defs>\n')
    body = (defs + '<rect x="2" y="6" width="211" height="44" rx="6" fill="url(#wood)" stroke="#5a3c18" stroke-width="2"/>\n'
            '<path d="M8 14 H207" stroke="#ffffff" stroke-opacity="0.25" stroke-width="2"/>\n'
            '<path d="M36 22 H92 M123 22 H179" stroke="#b08030" stroke-width="3"/>\n'
            '<rect x="88" y="2" width="39" height="32" rx="4" fill="url(#socket)" stroke="#0d0d0d" stroke-width="2"/>\n'
            '<ellipse cx="107.5" cy="4" rx="15" ry="3" fill="#8a6a2a" stroke="#4a3a14" stroke-width="1.5"/>\n'
            + post(24.5, 22, 12, "+") + post(190.5, 22, 12, "-"))
    frames = {"lampholder0000": svg(215, 52, body)}
    frames.update({k: v for k, v in lamp().items()})
    return frames

def lamp_and_holder():
    """The lamp in its holder: the same board, the bulb drawn on it by the lamp frames."""
    frames = {"lampholder0": lamp_holder()["lampholder0000"]}
    frames.update(lamp())
    del frames["lightPoster00000"], frames["lightPoster10000"]
    frames["bposter0"] = hit(69, 67)
    frames["bposter1"] = hit(69, 67)
    return frames

def gate(symbol, posts):
    """A gate's symbol on a board: inputs on the left, the output on the right.
    `posts` are the centres of the two inputs and the output."""
    (ax, ay), (bx, by), (ox, oy) = posts
    body = ('<defs>' + METAL + '<linearGradient id="board" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#2f6fb0"/><stop offset="1" stop-color="#1b4372"/></linearGradient></defs>\n'
            '<rect x="1" y="8" width="140" height="112" rx="8" fill="url(#board)" stroke="#0d2240" stroke-width="2"/>\n'
            '<path d="M6 14 H136" stroke="#ffffff" stroke-opacity="0.25" stroke-width="2"/>\n'
            f'<path d="M{ax} {ay} H46 M{bx} {by} H46 M96 {oy} H{ox}" stroke="#e8e8e8" stroke-width="3"/>\n'
            + symbol +
            post(ax, ay, 6, "+") + post(bx, by, 6, "+") + post(ox, oy, 6, "-") +
            f'<text x="{ax + 14}" y="{ay - 8}" font-size="11" font-family="DejaVu Sans" fill="#ffffff">A</text>\n'
            f'<text x="{bx + 14}" y="{by + 18}" font-size="11" font-family="DejaVu Sans" fill="#ffffff">B</text>\n'
            f'<text x="{ox - 22}" y="{oy - 10}" font-size="11" font-family="DejaVu Sans" fill="#ffffff">Y</text>\n')
    return {"bg0000": svg(142, 122, body), "bposter00000": hit(50, 50), "bposter10000": hit(50, 50),
            "bposter20000": hit(50, 50)}

AND_SYMBOL = ('<path d="M46 34 H72 A29 29 0 0 1 72 92 H46 Z" fill="#ffffff" stroke="#10161c" stroke-width="3"/>\n'
              '<text x="66" y="70" font-size="20" font-family="DejaVu Sans" font-weight="bold" fill="#10161c" '
              'text-anchor="middle">&amp;</text>\n')
OR_SYMBOL = ('<path d="M40 34 Q78 34 98 63 Q78 92 40 92 Q54 63 40 34 Z" fill="#ffffff" stroke="#10161c" stroke-width="3"/>\n'
             '<text x="68" y="69" font-size="16" font-family="DejaVu Sans" font-weight="bold" fill="#10161c" '
             'text-anchor="middle">\u22651</text>\n')


write("DryBattery", "A 1.5 V dry cell lying flat, positive end left.", dry_battery())
write("Battery", "The battery box with its two posts on top.", battery())
write("BatteryHolder", "The cell holder: empty, one cell, two cells (the one shown).", battery_holder())
write("ElecLamp", "The bare lamp: dark to full glow, then bursting.", lamp())
write("ElecLampHolder", "The empty lamp holder on its board, and the lamp that goes in.", lamp_holder())
write("ElecLampAndHolder", "The lamp in its holder on a board.", lamp_and_holder())
write("ElecAnd", "The AND gate on a board.", gate(AND_SYMBOL, [(7, 35), (8, 92), (130, 62)]))
write("ElecOr", "The OR gate on a board.", gate(OR_SYMBOL, [(8, 33), (8, 93), (132, 63)]))
