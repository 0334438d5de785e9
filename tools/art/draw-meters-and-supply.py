#!/usr/bin/python3
"""Draws the atlases of the student power supply, the capacitor, the ammeter and
the two energy meters as SVG, one file per frame, into assets/atlases/<atlas>/.

    draw-meters-and-supply.py [ASSETS]   (default: the tree's assets/)

Terminal pictures of the capacitor, the ammeter and the energy meters are
invisible hit areas (their posts are drawn into the bodies); the supply's four
posts are pictures of their own, since its rows trade places.
"""
import math

from atlas_svg import hit, svg, write


METAL = ('<linearGradient id="cap" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#f2f2f2"/><stop offset="0.45" stop-color="#a8acb0"/>'
         '<stop offset="1" stop-color="#5d6165"/></linearGradient>')


def post(cx, cy, r, sign):
    """A terminal post seen from above: knurled nut, coloured cap, sign beside it."""
    colour = "#d42020" if sign == "+" else "#2a2a2a"
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#cap)" stroke="#2d2f31" stroke-width="2"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.55}" fill="{colour}" stroke="#111" stroke-width="1.5"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.2}" fill="#d8d8d8"/>\n')


def text(x, y, size, colour, words, anchor="middle", weight="bold"):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans, sans-serif" font-size="{size}" '
            f'font-weight="{weight}" fill="{colour}" text-anchor="{anchor}">{words}</text>\n')


# --- capacitor ----------------------------------------------------------------

def capacitance():
    """An upright can on two wire legs whose feet are the terminals."""
    defs = ('<defs>' + METAL + '<linearGradient id="can" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#1d3f86"/><stop offset="0.4" stop-color="#4f7fe0"/>'
            '<stop offset="1" stop-color="#142b5c"/></linearGradient></defs>\n')
    body = (defs +
            '<path d="M26 62 V78 L2 92 M40 62 V78 L64 92" fill="none" stroke="#b8bcc0" stroke-width="3"/>\n'
            '<rect x="14" y="2" width="38" height="62" rx="7" fill="url(#can)" stroke="#0c1a3a" stroke-width="2"/>\n'
            '<ellipse cx="33" cy="5" rx="17" ry="3" fill="#c8ccd2" stroke="#5d6165" stroke-width="1"/>\n'
            '<rect x="41" y="8" width="7" height="52" rx="3" fill="#dfe6f2" fill-opacity="0.85"/>\n'
            '<path d="M44 14 h0 M44 20 h0" stroke="#1d3f86" stroke-width="4" stroke-linecap="round"/>\n'
            + text(27, 38, 12, "#ffffff", "C")
            + post(4, 91.6, 5, "+") + post(62, 91.6, 5, "-"))
    return {"bg": svg(66, 97, body), "bposter0": hit(23, 22), "bposter1": hit(23, 22)}


# --- ammeter ------------------------------------------------------------------

AMMETER_PIVOT = (141, 194.45)


def dial_ticks(cx, cy, radius, half_span_deg, count, long_every):
    out = []
    for k in range(count + 1):
        a = math.radians(-half_span_deg + 2 * half_span_deg * k / count)
        inner = radius - (12 if k % long_every == 0 else 6)
        x1, y1 = cx + inner * math.sin(a), cy - inner * math.cos(a)
        x2, y2 = cx + radius * math.sin(a), cy - radius * math.cos(a)
        width = 2.4 if k % long_every == 0 else 1.4
        out.append(f'<path d="M{x1:.1f} {y1:.1f} L{x2:.1f} {y2:.1f}" stroke="#1a1a1a" stroke-width="{width}"/>\n')
    return "".join(out)


def ammeter_face(scorched=0.0):
    """The black case with a white window and a centre-zero scale."""
    cx, cy = AMMETER_PIVOT
    defs = ('<defs>' + METAL + '<linearGradient id="case" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#3a3d42"/><stop offset="1" stop-color="#121315"/></linearGradient>'
            '<linearGradient id="glass" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fbfbf6"/>'
            '<stop offset="1" stop-color="#e2e2da"/></linearGradient></defs>\n')
    r = 98
    a = math.radians(46)
    body = (defs +
            '<rect x="4" y="4" width="274" height="256" rx="18" fill="url(#case)" stroke="#050505" stroke-width="3"/>\n'
            '<rect x="24" y="40" width="234" height="164" rx="10" fill="url(#glass)" stroke="#050505" stroke-width="3"/>\n'
            f'<path d="M{cx - r * math.sin(a):.1f} {cy - r * math.cos(a):.1f} A{r} {r} 0 0 1 '
            f'{cx + r * math.sin(a):.1f} {cy - r * math.cos(a):.1f}" fill="none" stroke="#1a1a1a" stroke-width="2"/>\n'
            + dial_ticks(cx, cy, r, 41, 20, 5) +
            f'<path d="M{cx + 92 * math.sin(math.radians(30)):.1f} {cy - 92 * math.cos(math.radians(30)):.1f} '
            f'A92 92 0 0 1 {cx + 92 * math.sin(math.radians(41)):.1f} {cy - 92 * math.cos(math.radians(41)):.1f}" '
            'fill="none" stroke="#c62828" stroke-width="5"/>\n'
            + text(cx, cy - r - 8, 16, "#1a1a1a", "0")
            + text(cx - 70, cy - r + 26, 16, "#1a1a1a", "-")
            + text(cx + 70, cy - r + 26, 16, "#1a1a1a", "+")
            + text(cx, cy - 40, 30, "#1a1a1a", "A")
            + post(56.45, 232.5, 17, "+") + post(227.2, 232.5, 17, "-"))
    return body


def scorch(step, steps):
    """Smoke rising from a scorched dial; the last frame keeps the scorch."""
    t = step / (steps - 1)
    cx, cy = AMMETER_PIVOT
    parts = [f'<defs><radialGradient id="soot"><stop offset="0" stop-color="#1a1208" stop-opacity="0.85"/>'
             '<stop offset="1" stop-color="#1a1208" stop-opacity="0"/></radialGradient>'
             '<radialGradient id="smoke"><stop offset="0" stop-color="#8a8a8a" stop-opacity="0.8"/>'
             '<stop offset="1" stop-color="#8a8a8a" stop-opacity="0"/></radialGradient></defs>\n',
             f'<ellipse cx="{cx}" cy="{cy - 40}" rx="{40 + 50 * t:.1f}" ry="{30 + 40 * t:.1f}" fill="url(#soot)"/>\n',
             f'<path d="M{cx - 30} {cy - 70} l14 18 l-8 10 l18 14 M{cx + 24} {cy - 84} l-10 20 l12 8" '
             f'fill="none" stroke="#2a1a0a" stroke-width="2" stroke-opacity="{0.3 + 0.6 * t:.2f}"/>\n']
    if step < steps - 1:
        parts.append(f'<circle cx="{cx}" cy="{cy - 60}" r="{12 + 10 * (1 - t):.1f}" fill="#ffb020" '
                     f'fill-opacity="{0.9 * (1 - t):.2f}"/>\n')
        for k in range(5):
            rise = 30 + 140 * t + 18 * k
            x = cx - 40 + 20 * k + 12 * math.sin(3 * t + k)
            parts.append(f'<circle cx="{x:.1f}" cy="{cy - rise:.1f}" r="{16 + 14 * t:.1f}" fill="url(#smoke)"/>\n')
    return svg(282, 264, "".join(parts))


def ammeter():
    frames = {"bg": svg(282, 264, ammeter_face()),
              "line": svg(11, 90, '<path d="M5.5 2 L8 84 L5.5 90 L3 84 Z" fill="#101010"/>\n'
                                  '<path d="M5.5 2 L6.5 30 L4.5 30 Z" fill="#c62828"/>\n'),
              "circle": svg(37, 36, '<defs>' + METAL + '</defs>\n'
                                    '<circle cx="18.5" cy="18" r="15" fill="url(#cap)" stroke="#202020" stroke-width="2"/>\n'
                                    '<circle cx="18.5" cy="18" r="4" fill="#202020"/>\n'),
              "limit0000": svg(131.5, 10, '<rect width="131.5" height="10" fill="#000000" fill-opacity="0"/>\n'),
              "bposter0": hit(68, 56), "bposter1": hit(68, 56)}
    frames.update({f"shaohuaidonghua{i:04d}": scorch(i, 10) for i in range(10)})
    return frames


# --- energy meters ------------------------------------------------------------

def counter_window(x, y, digits=6, gap=25):
    w = digits * gap + 6
    cells = "".join(f'<rect x="{x + i * gap}" y="{y}" width="{gap - 3}" height="44" rx="2" '
                    f'fill="{"#1a1a1a" if i < digits - 1 else "#8a1010"}"/>\n' for i in range(digits))
    return (f'<rect x="{x - 4}" y="{y - 4}" width="{w}" height="52" rx="4" fill="#0a0a0a" '
            'stroke="#6a6a6a" stroke-width="2"/>\n' + cells)


def disc_window(x, y, w, h):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="4" fill="#0d0d0d" stroke="#6a6a6a" stroke-width="2"/>\n'
            f'<rect x="{x + 2}" y="{y + h / 2 - 3}" width="{w - 4}" height="6" fill="url(#disc)"/>\n')


DISC = ('<linearGradient id="disc" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#6a6a6a"/>'
        '<stop offset="0.5" stop-color="#e8e8e8"/><stop offset="1" stop-color="#6a6a6a"/></linearGradient>')


def energy_euro():
    """A square grey face: counter above the edge-on disc, posts below."""
    defs = ('<defs>' + METAL + DISC + '<linearGradient id="face" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#e4e6e8"/><stop offset="1" stop-color="#a9adb2"/></linearGradient></defs>\n')
    body = (defs +
            '<rect x="2" y="2" width="206" height="240" rx="12" fill="url(#face)" stroke="#3a3d42" stroke-width="3"/>\n'
            '<rect x="14" y="12" width="182" height="130" rx="6" fill="#f6f6f2" stroke="#6a6d72" stroke-width="2"/>\n'
            + text(105, 40, 15, "#1a1a1a", "kWh")
            + counter_window(33, 66)
            + disc_window(22, 112, 172, 24)
            + text(105, 160, 11, "#2a2a2a", "220V  50Hz", weight="normal")
            + '<rect x="14" y="178" width="182" height="60" rx="6" fill="#5a5e64" stroke="#2a2d32" stroke-width="2"/>\n'
            + post(57.75, 215.9, 16, "+") + post(146.5, 215.9, 16, "-"))
    mark = svg(12, 20, '<rect x="1" y="1" width="10" height="18" rx="2" fill="#d01818" stroke="#400" stroke-width="1"/>\n')
    return {"bg": svg(210, 244, body), "speed_head": mark, "bposter0": hit(50, 50), "bposter1": hit(50, 50)}


def energy_usa():
    """A round glass-fronted meter: counter, disc window, posts on the base."""
    defs = ('<defs>' + METAL + DISC + '<radialGradient id="dome" cx="0.4" cy="0.3" r="0.8">'
            '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#b8c2cc"/></radialGradient>'
            '<linearGradient id="base" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4a4e54"/>'
            '<stop offset="1" stop-color="#1e2024"/></linearGradient></defs>\n')
    body = (defs +
            '<rect x="8" y="196" width="196" height="52" rx="8" fill="url(#base)" stroke="#101214" stroke-width="2"/>\n'
            '<circle cx="106" cy="104" r="100" fill="#8a9098" stroke="#2a2d32" stroke-width="3"/>\n'
            '<circle cx="106" cy="104" r="92" fill="url(#dome)" stroke="#5a5e64" stroke-width="2"/>\n'
            + text(106, 60, 15, "#1a1a1a", "KILOWATT-HOURS", weight="normal").replace('font-size="15"', 'font-size="11"')
            + counter_window(33, 78)
            + disc_window(24, 124, 168, 24)
            + text(106, 172, 11, "#2a2a2a", "120V  60Hz", weight="normal")
            + post(60.55, 228.2, 12, "+") + post(150.9, 228.2, 12, "-"))
    mark = svg(12, 20, '<rect x="1" y="1" width="10" height="18" rx="2" fill="#101010" stroke="#555" stroke-width="1"/>\n')
    return {"bg": svg(212, 250, body), "inland_bg": energy_inland(), "speed_head0000": mark,
            "bposter00000": hit(24, 31), "bposter10000": hit(24, 31)}


def energy_inland():
    """The domestic meter, in the American meter's atlas and on its layout: a
    tall dark case with a blue band, a flat window over the nameplate and a
    sealed terminal cover."""
    defs = ('<defs>' + METAL + DISC + '<linearGradient id="shell" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#4a5058"/><stop offset="1" stop-color="#23272c"/></linearGradient>'
            '<linearGradient id="band" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3f7fd0"/>'
            '<stop offset="1" stop-color="#1f4f96"/></linearGradient></defs>\n')
    body = (defs +
            '<rect x="6" y="2" width="200" height="246" rx="10" fill="url(#shell)" stroke="#101214" stroke-width="3"/>\n'
            '<rect x="6" y="2" width="200" height="22" rx="10" fill="url(#band)"/>\n'
            '<rect x="6" y="14" width="200" height="10" fill="url(#band)"/>\n'
            '<rect x="16" y="32" width="180" height="152" rx="4" fill="#eef3f8" stroke="#8a96a4" stroke-width="2"/>\n'
            + text(106, 62, 16, "#1f4f96", "kW·h")
            + counter_window(33, 78)
            + disc_window(24, 124, 168, 24)
            + text(106, 172, 10, "#2a2a2a", "220V  10(40)A  50Hz", weight="normal")
            + '<rect x="16" y="194" width="180" height="50" rx="6" fill="#1a1d21" stroke="#0a0b0c" stroke-width="2"/>\n'
            '<circle cx="106" cy="238" r="4" fill="#b02020" stroke="#400" stroke-width="1"/>\n'
            + post(60.55, 228.2, 12, "+") + post(150.9, 228.2, 12, "-"))
    return svg(212, 250, body)


# --- student power supply -----------------------------------------------------

# The case stands 12.3 above the supply's origin: points below are in supply
# space, shifted into the picture.
CASE_Y = 12.3
KNOB = (330, 110.25)
# The read-out's window in the picture: x, y, width, height. The supply puts
# its read-out in the middle of it.
READOUT = (66, 6, 188, 37)


def supply_case():
    kx, ky = KNOB[0], KNOB[1] + CASE_Y
    defs = ('<defs>' + METAL + '<linearGradient id="case" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#dfe3e8"/><stop offset="1" stop-color="#9aa2ac"/></linearGradient></defs>\n')
    scale = []
    low, high = -133, 133
    for k in range(21):
        deg = low + (high - low) * k / 20
        a = math.radians(deg)
        inner = 60 if k % 5 else 56
        x1, y1 = kx + inner * math.sin(a), ky - inner * math.cos(a)
        x2, y2 = kx + 66 * math.sin(a), ky - 66 * math.cos(a)
        scale.append(f'<path d="M{x1:.1f} {y1:.1f} L{x2:.1f} {y2:.1f}" stroke="#2a2d32" '
                     f'stroke-width="{2.4 if k % 5 == 0 else 1.3}"/>\n')
    body = (defs +
            '<rect x="2" y="2" width="460" height="243" rx="16" fill="url(#case)" stroke="#3a3f46" stroke-width="3"/>\n'
            # The read-out's window over the terminal panel.
            + f'<rect x="{READOUT[0]}" y="{READOUT[1]}" width="{READOUT[2]}" height="{READOUT[3]}" rx="5" '
            'fill="#161c1a" stroke="#5a6068" stroke-width="2"/>\n'
            # The terminal panel: direct output above, alternating below.
            '<rect x="62" y="50" width="196" height="140" rx="8" fill="#c8ced6" stroke="#6a717a" stroke-width="2"/>\n'
            + text(166, 86, 15, "#1e4a9a", "DC")
            + text(166, 152, 18, "#b02020", "~")
            + text(166, 170, 11, "#b02020", "AC")
            + "".join(scale)
            + text(kx - 62, ky + 66, 13, "#2a2d32", "0")
            # The light panel behind the grey range label.
            + '<rect x="366" y="192" width="78" height="36" rx="5" fill="#f4f6f0" stroke="#7a828c" stroke-width="2"/>\n'
            + text(100, 234, 12, "#2a2d32", "POWER", weight="normal")
            + text(330, 236, 12, "#2a2d32", "VOLTAGE", weight="normal"))
    return svg(464, 247, body)


def knob():
    defs = ('<defs><radialGradient id="knob" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#5a5f66"/>'
            '<stop offset="1" stop-color="#16181b"/></radialGradient></defs>\n')
    ridges = "".join(
        f'<path d="M{54 + 50 * math.sin(math.radians(d)):.1f} {54 - 50 * math.cos(math.radians(d)):.1f} '
        f'L{54 + 44 * math.sin(math.radians(d)):.1f} {54 - 44 * math.cos(math.radians(d)):.1f}" '
        'stroke="#0a0a0a" stroke-width="3"/>\n' for d in range(0, 360, 15))
    return svg(108, 108, defs + '<circle cx="54" cy="54" r="51" fill="url(#knob)" stroke="#0a0a0a" stroke-width="2"/>\n'
               + ridges + '<path d="M54 6 V30" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n')


def knob_cap():
    # Drawn 12.75 below the knob's centre by its layout: the disc sits high in
    # the picture so that it covers the knob's hub.
    return svg(62, 62, '<defs>' + METAL + '</defs>\n'
               '<circle cx="31" cy="18.25" r="17" fill="url(#cap)" stroke="#2d2f31" stroke-width="2"/>\n'
               '<circle cx="31" cy="18.25" r="6" fill="#6a6e72"/>\n')


def supply_post(w, h, px, py, sign):
    return svg(w, h, '<defs>' + METAL + '</defs>\n' + post(px, py, 22, sign)
               + text(px + (26 if sign == "+" else -26), py - 20, 16, "#d42020" if sign == "+" else "#2a2a2a",
                      sign))


def button(lit):
    glow = "#ff3030" if lit else "#5a1010"
    halo = ('<circle cx="46" cy="32" r="30" fill="#ff4040" fill-opacity="0.35"/>\n' if lit else "")
    return svg(93, 65, '<rect x="6" y="6" width="81" height="53" rx="10" fill="#2a2d32" stroke="#0a0a0a" stroke-width="2"/>\n'
               + halo + f'<circle cx="46" cy="32" r="18" fill="{glow}" stroke="#0a0a0a" stroke-width="2"/>\n'
               '<path d="M46 20 V32 M38 25 A11 11 0 1 0 54 25" fill="none" stroke="#ffffff" stroke-width="3" '
               'stroke-linecap="round"/>\n')


def supply():
    return {"bg0000": supply_case(), "ros0000": knob(), "gai0000": knob_cap(),
            "limit0000": svg(107.8, 16.15, '<rect width="107.8" height="16.15" rx="3" fill="#3a3f46"/>\n'),
            "bposter00000": supply_post(79.2, 66.7, 47.95, 37.35, "+"),
            "bposter10000": supply_post(79.2, 73.9, 32.9, 36.95, "-"),
            "bposter20000": supply_post(79.2, 70.4, 53.4, 39.95, "+"),
            "bposter30000": supply_post(86.4, 70.3, 30.7, 41.65, "-"),
            "powob0000": button(False), "powob0001": button(True)}


write("Capacitance", "The capacitor: a can on two legs.", capacitance())
write("ElecAmpereMeter", "The ammeter: case, needle, hub, scale ends, burn-out smoke.", ammeter())
write("ElecEnergyEURO", "The square energy meter: face and the disc's mark.", energy_euro())
write("ElecEnergyUSA", "The round energy meter and the domestic one: faces and the disc's mark.", energy_usa())
write("ElecPowerStudent", "The student power supply: case, knob, cap, posts, power button.", supply())
