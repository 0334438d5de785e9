#!/usr/bin/python3
"""Draws the common atlases as SVG: one toolbox icon per apparatus kind, named
by its class, and the school circuit diagrams of the blackboard, each small
("circuit" + k) and large ("circuit_big" + k, all one size).

    draw-common-atlas.py [ASSETS]   (default: the tree's assets/)

Icons are the bench pictures reduced: one light from the top left, 2-unit dark
outlines, a soft shadow below. Pictures holding words are drawn once per
language; the English folder holds only those. Each drawing carries this
script's mark; hand-drawn files carry none and are left alone. It reads the
bench pictures the other drawers write into the same folder, so it runs after
them (`./lab art` does).
"""
import sys
from pathlib import Path

ASSETS = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets"
ROOT = ASSETS / "atlases"
ZH, EN = ROOT / "common_atlas", ROOT / "common_atlas_en"
MARK = "draw-common-atlas"
INK = "#2d2f31"
FONT = 'font-family="DejaVu Sans, WenQuanYi Micro Hei" font-weight="bold"'

# Gradients every icon may use (ids are per file, so each file carries them all).
DEFS = """  <defs>
    <linearGradient id="metal" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#f2f2f2"/><stop offset="0.45" stop-color="#a8acb0"/><stop offset="1" stop-color="#5d6165"/>
    </linearGradient>
    <linearGradient id="brass" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#8a6a2a"/><stop offset="0.35" stop-color="#f0d48a"/><stop offset="1" stop-color="#7a5a1e"/>
    </linearGradient>
    <linearGradient id="bakelite" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#5a5e64"/><stop offset="1" stop-color="#1e2023"/>
    </linearGradient>
    <linearGradient id="wood" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#d8ab6c"/><stop offset="1" stop-color="#93642f"/>
    </linearGradient>
    <linearGradient id="dial" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#d9dde1"/>
    </linearGradient>
    <linearGradient id="case" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#e9ecef"/><stop offset="1" stop-color="#9aa1a8"/>
    </linearGradient>
    <linearGradient id="blue" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#5b8fd6"/><stop offset="1" stop-color="#234f8c"/>
    </linearGradient>
    <linearGradient id="green" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#5cc46a"/><stop offset="0.4" stop-color="#2f8f3c"/><stop offset="1" stop-color="#1c5a25"/>
    </linearGradient>
    <linearGradient id="yellow" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#ffd54a"/><stop offset="1" stop-color="#c98d0a"/>
    </linearGradient>
    <radialGradient id="red" cx="0.35" cy="0.3" r="0.75">
      <stop offset="0" stop-color="#ff8a7a"/><stop offset="0.5" stop-color="#d7301f"/><stop offset="1" stop-color="#7d140b"/>
    </radialGradient>
    <radialGradient id="black" cx="0.35" cy="0.3" r="0.75">
      <stop offset="0" stop-color="#8a8d92"/><stop offset="0.5" stop-color="#2c2e31"/><stop offset="1" stop-color="#0c0c0d"/>
    </radialGradient>
    <radialGradient id="glass" cx="0.38" cy="0.32" r="0.7">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.95"/><stop offset="0.45" stop-color="#fff4c8" stop-opacity="0.85"/>
      <stop offset="1" stop-color="#e8c860" stop-opacity="0.8"/>
    </radialGradient>
  </defs>
"""


def clear(folder):
    """Takes away this script's earlier drawings, so one it no longer makes
    does not stay behind."""
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("*.svg"):
        if f"<!-- {MARK}: " in old.read_text():
            old.unlink()


def write(folder, name, width, height, body, note):
    assert width <= 150 and height <= 120 or name.startswith("circuit"), name
    (folder / f"{name}.svg").write_text(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                    f'viewBox="0 0 {width} {height}">\n  <!-- {MARK}: {note} -->\n{DEFS}{body}\n</svg>\n')


def icon(name, width, height, body, note):
    write(ZH, name, width, height, body, f"Toolbox icon: {note}.")


def worded(name, width, height, draw, note):
    """An icon with words on it: the Chinese picture in the shared folder, the
    English one in the English folder, both the same size."""
    write(ZH, name, width, height, draw("zh"), f"Toolbox icon: {note} (Chinese words).")
    write(EN, name, width, height, draw("en"), f"Toolbox icon: {note} (English words).")


def bench_icon(name, picture, width, height, note):
    """An icon that is the kind's bench picture itself, reduced to fit: the
    toolbox and the bench cannot show a kind two ways. The picture's own ids
    are renamed so they cannot meet the icon gradients. Run after the bench
    pictures' scripts."""
    source = (ROOT / picture).read_text()
    head_end = source.index(">", source.index("<svg")) + 1
    view = source[:head_end].split('viewBox="')[1].split('"')[0]
    vw, vh = (float(v) for v in view.split()[2:])
    inner = source[head_end:source.rindex("</svg>")]
    while "<!--" in inner:
        start = inner.index("<!--")
        end = inner.index("-->", start) + 3
        inner = inner[:start] + inner[end:].lstrip("\n")
    inner = inner.replace(' id="', ' id="bench-').replace("url(#", "url(#bench-").replace('href="#', 'href="#bench-')
    scale = min((width - 4) / vw, (height - 8) / vh)
    w, h = vw * scale, vh * scale
    x, y = (width - w) / 2, (height - 6 - h) / 2
    body = (shadow(width / 2, y + h + 1, w / 2 - 4) +
            f'  <svg x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" viewBox="{view}">\n'
            f'  <!-- bench picture: {picture} -->\n{inner}  </svg>')
    icon(name, width, height, body, note)


def shadow(cx, cy, rx, ry=4):
    return f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#000000" fill-opacity="0.25"/>\n'


def post(cx, cy, colour, r=9):
    """A binding post seen from above: a knurled knob on a brass stem."""
    return (f'  <circle cx="{cx}" cy="{cy + 2}" r="{r}" fill="#000000" fill-opacity="0.3"/>\n'
            f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#{colour})" stroke="{INK}" stroke-width="2"/>\n'
            f'  <circle cx="{cx}" cy="{cy}" r="{r * 0.35:.1f}" fill="url(#brass)" stroke="{INK}" stroke-width="1"/>\n')


def board(x, y, w, h, r=5):
    return (f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="url(#wood)" stroke="#5a3c18" '
            f'stroke-width="2"/>\n'
            f'  <path d="M{x + r} {y + 3} H{x + w - r}" stroke="#f3d5a4" stroke-opacity="0.7" stroke-width="2" '
            f'stroke-linecap="round"/>\n')


def text(x, y, size, words, fill="#ffffff", anchor="middle"):
    return f'  <text x="{x}" y="{y}" font-size="{size}" {FONT} fill="{fill}" text-anchor="{anchor}">{words}</text>\n'


clear(ZH)
clear(EN)

# --- Sources -------------------------------------------------------------------

icon("Battery", 110, 112,
     shadow(55, 107, 48) +
     '  <rect x="6" y="26" width="98" height="78" rx="6" fill="url(#blue)" stroke="#122a4d" stroke-width="2"/>\n'
     '  <rect x="6" y="26" width="98" height="16" rx="6" fill="#1d3f70" stroke="#122a4d" stroke-width="2"/>\n'
     '  <rect x="18" y="58" width="74" height="30" rx="4" fill="#ffffff" fill-opacity="0.9"/>\n'
     '  <path d="M30 73 H44 M37 66 V80 M66 73 H80" stroke="#234f8c" stroke-width="4" stroke-linecap="round"/>\n'
     '  <rect x="20" y="12" width="16" height="18" rx="3" fill="url(#brass)" stroke="#4a3a14" stroke-width="2"/>\n'
     '  <rect x="74" y="12" width="16" height="18" rx="3" fill="url(#brass)" stroke="#4a3a14" stroke-width="2"/>\n'
     + post(28, 12, "red", 10) + post(82, 12, "black", 10),
     "a square battery with a red positive post on the left and a black negative post on the right")

icon("BatteryHolder", 150, 56,
     shadow(75, 51, 70) +
     '  <rect x="4" y="10" width="142" height="38" rx="5" fill="url(#bakelite)" stroke="#111214" stroke-width="2"/>\n'
     '  <rect x="20" y="16" width="110" height="26" rx="3" fill="#15171a"/>\n'
     '  <rect x="24" y="18" width="50" height="22" rx="4" fill="url(#green)" stroke="#123a18" stroke-width="1.5"/>\n'
     '  <rect x="76" y="18" width="50" height="22" rx="4" fill="url(#green)" stroke="#123a18" stroke-width="1.5"/>\n'
     '  <rect x="24" y="18" width="9" height="22" rx="3" fill="url(#metal)"/>\n'
     '  <rect x="76" y="18" width="9" height="22" rx="3" fill="url(#metal)"/>\n'
     '  <path d="M44 29 H54 M49 24 V34 M96 29 H106 M101 24 V34" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/>\n'
     + post(12, 29, "red", 7) + post(138, 29, "black", 7),
     "a holder of two cells between a red and a black post")


def power_supply(lang):
    label = "学生电源" if lang == "zh" else "POWER"
    size = 11 if lang == "zh" else 10
    return (shadow(75, 92, 70) +
            '  <rect x="4" y="8" width="142" height="82" rx="7" fill="url(#case)" stroke="#4e555c" stroke-width="2"/>\n'
            '  <rect x="10" y="14" width="130" height="70" rx="4" fill="#3b4047" stroke="#25292e" stroke-width="1.5"/>\n'
            '  <rect x="16" y="20" width="50" height="20" rx="2" fill="#0f1a12" stroke="#111" stroke-width="1"/>\n'
            '  <text x="62" y="35" font-size="15" font-family="DejaVu Sans Mono" fill="#8af831" text-anchor="end">12.0</text>\n'
            + text(41, 55, size, label, "#e9ecef") +
            '  <path d="M84 52 A22 22 0 0 1 128 52" fill="none" stroke="#ffffff" stroke-width="1.5" stroke-dasharray="2 3"/>\n'
            '  <circle cx="106" cy="48" r="15" fill="url(#black)" stroke="#0c0c0d" stroke-width="2"/>\n'
            '  <path d="M106 48 L106 35" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>\n'
            '  <rect x="16" y="62" width="18" height="14" rx="3" fill="#c62828" stroke="#5b0f0f" stroke-width="1.5"/>\n'
            + post(52, 70, "red", 7) + post(72, 70, "black", 7) + post(118, 72, "red", 6) + post(134, 72, "black", 6))


worded("ElecPowerStudent", 150, 98, power_supply,
       "the student power supply: read-out, voltage knob, power switch and two pairs of posts")

icon("Capacitance", 64, 110,
     shadow(32, 106, 24) +
     '  <path d="M22 78 V104 M42 78 V104" stroke="url(#metal)" stroke-width="4" stroke-linecap="round"/>\n'
     '  <path d="M22 78 V104 M42 78 V104" stroke="' + INK + '" stroke-width="1" fill="none"/>\n'
     '  <rect x="8" y="6" width="48" height="76" rx="8" fill="url(#blue)" stroke="#122a4d" stroke-width="2"/>\n'
     '  <rect x="40" y="6" width="10" height="76" fill="#c9d3e0" fill-opacity="0.8"/>\n'
     '  <path d="M45 14 V74" stroke="#234f8c" stroke-width="3" stroke-dasharray="5 3"/>\n'
     '  <ellipse cx="32" cy="10" rx="22" ry="4" fill="url(#metal)" stroke="' + INK + '" stroke-width="1.5"/>\n'
     '  <path d="M16 22 V66" stroke="#ffffff" stroke-opacity="0.45" stroke-width="4" stroke-linecap="round"/>\n'
     '  <text x="26" y="52" font-size="12" font-family="DejaVu Sans" font-weight="bold" fill="#ffffff" text-anchor="middle">μF</text>\n',
     "an electrolytic capacitor standing on its two legs, the negative side striped")

# --- Lamps ----------------------------------------------------------------------

BULB = ('  <path d="M50 4 A40 40 0 0 1 72 77 Q66 82 66 90 H34 Q34 82 28 77 A40 40 0 0 1 50 4 Z" '
        'fill="url(#glass)" stroke="#5a4a20" stroke-width="2" stroke-linejoin="round"/>\n'
        '  <path d="M42 89 V66 L46 56 L50 64 L54 56 L58 66 V89" fill="none" stroke="#6b5320" stroke-width="2" '
        'stroke-linejoin="round"/>\n'
        '  <ellipse cx="36" cy="28" rx="8" ry="12" fill="#ffffff" fill-opacity="0.7" transform="rotate(-30 36 28)"/>\n'
        '  <rect x="33" y="89" width="34" height="22" rx="3" fill="url(#brass)" stroke="#4a3a14" stroke-width="2"/>\n'
        '  <path d="M34 96 H66 M34 103 H66" stroke="#5a4516" stroke-width="2"/>\n')


def lamp_holder(y):
    """The holder's board, 150 wide, with its socket in the middle and two posts."""
    return (board(4, y + 18, 142, 30) +
            f'  <rect x="52" y="{y}" width="46" height="26" rx="5" fill="url(#bakelite)" stroke="#111214" stroke-width="2"/>\n'
            f'  <ellipse cx="75" cy="{y + 3}" rx="17" ry="5" fill="#15171a" stroke="url(#brass)" stroke-width="2"/>\n'
            + post(22, y + 33, "red", 8) + post(128, y + 33, "black", 8))


icon("ElecLampHolder", 150, 58,
     shadow(75, 53, 70) + lamp_holder(4),
     "an empty lamp holder on a wooden board between two posts")

icon("ElecLampAndHolder", 150, 120,
     shadow(75, 115, 70) + lamp_holder(66) +
     '  <g transform="translate(45 0) scale(0.6)">\n' + BULB + '  </g>\n',
     "a bulb screwed into its holder on a wooden board")

# --- Resistors and switches -------------------------------------------------------

icon("ElecResistance", 150, 62,
     shadow(75, 57, 70) + board(4, 20, 142, 34) +
     '  <path d="M24 32 H126" stroke="url(#metal)" stroke-width="3"/>\n'
     '  <rect x="46" y="22" width="58" height="20" rx="9" fill="#d8c7a0" stroke="#6b5a36" stroke-width="2"/>\n'
     '  <rect x="56" y="22" width="5" height="20" fill="#8b4513"/><rect x="66" y="22" width="5" height="20" fill="#111111"/>\n'
     '  <rect x="76" y="22" width="5" height="20" fill="#d7301f"/><rect x="92" y="22" width="5" height="20" fill="#c9a227"/>\n'
     '  <path d="M52 26 H98" stroke="#ffffff" stroke-opacity="0.5" stroke-width="2" stroke-linecap="round"/>\n'
     + post(20, 40, "red", 8) + post(130, 40, "black", 8),
     "a fixed resistor with colour bands on a wooden board between two posts")

icon("ElecSlideRheostat", 150, 72,
     shadow(75, 67, 70) +
     '  <rect x="6" y="50" width="12" height="16" fill="url(#bakelite)"/><rect x="132" y="50" width="12" height="16" fill="url(#bakelite)"/>\n'
     '  <rect x="12" y="34" width="126" height="26" rx="6" fill="#e9e1cf" stroke="#6b5a36" stroke-width="2"/>\n'
     '  <path d="' + " ".join(f"M{x} 35 V59" for x in range(18, 134, 4)) + '" stroke="#b87333" stroke-width="2"/>\n'
     '  <path d="M8 16 H142" stroke="url(#metal)" stroke-width="5" stroke-linecap="round"/>\n'
     '  <path d="M8 16 H142" stroke="' + INK + '" stroke-width="1" stroke-opacity="0.5"/>\n'
     '  <rect x="8" y="10" width="8" height="50" fill="url(#bakelite)" stroke="#111" stroke-width="1.5"/>\n'
     '  <rect x="134" y="10" width="8" height="50" fill="url(#bakelite)" stroke="#111" stroke-width="1.5"/>\n'
     '  <path d="M62 8 H84 V22 L76 36 H70 L62 22 Z" fill="url(#black)" stroke="#0c0c0d" stroke-width="2" stroke-linejoin="round"/>\n'
     + post(12, 62, "red", 6) + post(138, 62, "black", 6) + post(12, 8, "red", 6) + post(138, 8, "black", 6),
     "a slide rheostat: a coil on a tube, a bar above it and the slider between")

icon("ElecSinglePloeSingleThrowSwitch", 150, 80,
     shadow(75, 75, 70) + board(4, 40, 142, 32) +
     '  <rect x="26" y="36" width="18" height="16" rx="2" fill="url(#brass)" stroke="#4a3a14" stroke-width="2"/>\n'
     '  <path d="M108 52 V34 M120 52 V34" stroke="url(#brass)" stroke-width="5"/>\n'
     '  <path d="M108 52 V34 M120 52 V34" stroke="#4a3a14" stroke-width="1"/>\n'
     '  <path d="M35 42 L118 6" stroke="url(#metal)" stroke-width="7" stroke-linecap="round"/>\n'
     '  <path d="M35 42 L118 6" stroke="' + INK + '" stroke-width="1.5" stroke-opacity="0.6"/>\n'
     '  <rect x="110" y="-2" width="22" height="14" rx="4" fill="url(#black)" stroke="#0c0c0d" stroke-width="2" transform="rotate(-23 121 5)"/>\n'
     '  <circle cx="35" cy="43" r="5" fill="url(#metal)" stroke="' + INK + '" stroke-width="2"/>\n'
     + post(14, 60, "red", 7) + post(136, 60, "black", 7),
     "an open knife switch: the blade raised from its hinge, the clip empty")

icon("ElecSinglePloeDoubleThrowSwitch", 150, 80,
     shadow(75, 75, 70) + board(4, 40, 142, 32) +
     '  <path d="M20 52 V36 M30 52 V36 M120 52 V36 M130 52 V36" stroke="url(#brass)" stroke-width="4"/>\n'
     '  <path d="M20 52 V36 M30 52 V36 M120 52 V36 M130 52 V36" stroke="#4a3a14" stroke-width="1"/>\n'
     '  <rect x="66" y="38" width="18" height="14" rx="2" fill="url(#brass)" stroke="#4a3a14" stroke-width="2"/>\n'
     '  <path d="M75 42 L122 14" stroke="url(#metal)" stroke-width="7" stroke-linecap="round"/>\n'
     '  <path d="M75 42 L122 14" stroke="' + INK + '" stroke-width="1.5" stroke-opacity="0.6"/>\n'
     '  <rect x="114" y="4" width="22" height="14" rx="4" fill="url(#black)" stroke="#0c0c0d" stroke-width="2" transform="rotate(-30 125 11)"/>\n'
     '  <circle cx="75" cy="43" r="5" fill="url(#metal)" stroke="' + INK + '" stroke-width="2"/>\n'
     + post(12, 62, "red", 7) + post(75, 64, "black", 7) + post(138, 62, "red", 7),
     "a double-throw knife switch: the blade on its middle hinge between two clips")

bench_icon("ElecTwo", "ElecTwo/bg.svg", 150, 56,
           "the diode on its board as the bench shows it, anode left, the band at the cathode")
bench_icon("ElecAnd", "ElecAnd/bg0000.svg", 140, 112,
           "the AND gate on its board as the bench shows it: two inputs left, the output right")
bench_icon("ElecOr", "ElecOr/bg0000.svg", 140, 112,
           "the OR gate on its board as the bench shows it: two inputs left, the output right")

# --- Meters ------------------------------------------------------------------------


def needle_meter(letter, scale):
    """A black bench meter with a white dial, its needle at rest and two posts."""
    return (shadow(60, 115, 54) +
            '  <rect x="6" y="8" width="108" height="104" rx="10" fill="url(#bakelite)" stroke="#0c0c0d" stroke-width="2"/>\n'
            '  <path d="M14 64 A46 46 0 0 1 106 64 V74 H14 Z" fill="url(#dial)" stroke="#0c0c0d" stroke-width="2"/>\n'
            '  <path d="M24 64 A36 36 0 0 1 96 64" fill="none" stroke="#2d2f31" stroke-width="2"/>\n'
            + scale +
            text(60, 58, 16, letter, "#2d2f31") +
            '  <path d="M60 70 L46 34" stroke="#d7301f" stroke-width="2.5" stroke-linecap="round"/>\n'
            '  <circle cx="60" cy="70" r="5" fill="url(#black)" stroke="#0c0c0d" stroke-width="1.5"/>\n'
            + post(34, 96, "red", 9) + post(86, 96, "black", 9))


def ticks(cx, cy, r, start, end, count):
    import math
    parts = []
    for i in range(count + 1):
        a = math.radians(start + (end - start) * i / count)
        inner = r - (6 if i % 2 == 0 else 3)
        parts.append(f"M{cx + inner * math.sin(a):.1f} {cy - inner * math.cos(a):.1f} "
                     f"L{cx + r * math.sin(a):.1f} {cy - r * math.cos(a):.1f}")
    return f'  <path d="{" ".join(parts)}" stroke="#2d2f31" stroke-width="1.5"/>\n'


icon("ElecAmpereMeter", 120, 120, needle_meter("A", ticks(60, 64, 36, -40, 40, 8)),
     "an ammeter: black case, white centre-zero dial marked A, two posts")
icon("ElecVoltmeter", 120, 120, needle_meter("V", ticks(60, 64, 36, -50, 50, 10)),
     "a voltmeter: black case, white dial marked V, two posts")


def school_meter(letter):
    """The school meter: a light box case, the printed scale, three posts."""
    return (shadow(60, 115, 56) +
            '  <path d="M6 20 L18 8 H102 L114 20 V110 H6 Z" fill="url(#case)" stroke="#4e555c" stroke-width="2" stroke-linejoin="round"/>\n'
            '  <rect x="14" y="18" width="92" height="56" rx="4" fill="url(#dial)" stroke="#4e555c" stroke-width="1.5"/>\n'
            '  <path d="M24 62 A40 40 0 0 1 96 62" fill="none" stroke="#2d2f31" stroke-width="1.5"/>\n'
            + ticks(60, 74, 42, -47, 47, 10) + text(60, 64, 15, letter, "#2d2f31") +
            '  <path d="M60 72 L36 36" stroke="#2d2f31" stroke-width="2" stroke-linecap="round"/>\n'
            '  <rect x="50" y="70" width="20" height="8" rx="2" fill="#4e555c"/>\n'
            + post(26, 94, "black", 8) + post(60, 94, "red", 8) + post(94, 94, "red", 8) +
            text(26, 84, 9, "−", "#2d2f31") + text(60, 84, 9, "0.6" if letter == "A" else "3", "#2d2f31") +
            text(94, 84, 9, "3" if letter == "A" else "15", "#2d2f31"))


icon("InlandAmpereMeter", 120, 120, school_meter("A"),
     "the school ammeter: light case, printed scale marked A, posts −, 0.6 and 3")
icon("InlandVoltmeter", 120, 120, school_meter("V"),
     "the school voltmeter: light case, printed scale marked V, posts −, 3 and 15")

icon("UniversalMetre", 84, 120,
     shadow(42, 116, 38) +
     '  <rect x="4" y="4" width="76" height="110" rx="9" fill="url(#yellow)" stroke="#6b4a05" stroke-width="2"/>\n'
     '  <rect x="10" y="10" width="64" height="98" rx="6" fill="#26292d"/>\n'
     '  <rect x="16" y="16" width="52" height="22" rx="2" fill="#9fb59a" stroke="#111" stroke-width="1"/>\n'
     '  <text x="64" y="33" font-size="14" font-family="DejaVu Sans Mono" fill="#1a2a18" text-anchor="end">1.50</text>\n'
     '  <circle cx="42" cy="66" r="17" fill="url(#black)" stroke="#0c0c0d" stroke-width="2"/>\n'
     '  <path d="M42 66 L42 50" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>\n'
     '  <text x="18" y="54" font-size="8" font-family="DejaVu Sans" fill="#ffffff" text-anchor="middle">V</text>\n'
     '  <text x="66" y="54" font-size="8" font-family="DejaVu Sans" fill="#ffffff" text-anchor="middle">A</text>\n'
     '  <text x="42" y="94" font-size="8" font-family="DejaVu Sans" fill="#ffffff" text-anchor="middle">Ω</text>\n'
     + post(24, 98, "black", 6) + post(60, 98, "red", 6),
     "a multimeter: yellow case, green LCD, selector knob and two jacks")


bench_icon("ElecEnergyEURO", "ElecEnergyEURO/bg.svg", 100, 120,
           "the square grey energy meter as the bench shows it")
bench_icon("ElecEnergyUSA", "ElecEnergyUSA/bg.svg", 100, 120,
           "the round glass-fronted energy meter as the bench shows it")
bench_icon("InlandElecEnergy", "ElecEnergyUSA/inland_bg.svg", 100, 120,
           "the domestic energy meter, tall and dark with a blue band, as the bench shows it")

# --- Wires ------------------------------------------------------------------------


def wire(colour, core):
    return (shadow(75, 74, 64) +
            f'  <path d="M22 60 C10 20 60 8 74 36 S128 74 128 24" fill="none" stroke="#000000" stroke-opacity="0.25" '
            f'stroke-width="9" stroke-linecap="round" transform="translate(0 3)"/>\n'
            f'  <path d="M22 60 C10 20 60 8 74 36 S128 74 128 24" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>\n'
            f'  <path d="M22 60 C10 20 60 8 74 36 S128 74 128 24" fill="none" stroke="{colour}" stroke-width="6" stroke-linecap="round"/>\n'
            f'  <path d="M22 60 C10 20 60 8 74 36 S128 74 128 24" fill="none" stroke="{core}" stroke-opacity="0.6" stroke-width="2" '
            f'stroke-linecap="round" transform="translate(-1 -1)"/>\n'
            '  <path d="M14 58 L30 62 L26 74 L10 70 Z" fill="url(#metal)" stroke="' + INK + '" stroke-width="2" stroke-linejoin="round"/>\n'
            '  <path d="M120 12 L136 14 L134 28 L118 26 Z" fill="url(#metal)" stroke="' + INK + '" stroke-width="2" stroke-linejoin="round"/>\n')


icon("ElecWire", 150, 80, wire("#3a3d42", "#9aa1a8"), "a black connecting wire with a clip at each end")
icon("ElecWireRed", 150, 80, wire("#d7301f", "#ff9c90"), "a red connecting wire with a clip at each end")
icon("ElecWireBlue", 150, 80, wire("#2f6fd0", "#9cc2ff"), "a blue connecting wire with a clip at each end")

# --- Circuit diagrams -------------------------------------------------------------
# School symbols on a 172 x 102 grid, white on the blackboard. Each diagram is a
# list of parts; the large one is the same drawing at 2.5 x with thinner lines,
# so it fits inside the blackboard's 444 x 324 slate.


def cell(x, y):  # a cell across a horizontal wire: long thin plate left (+), short thick right
    return f'<path d="M{x} {y - 12} V{y + 12}"/><path d="M{x + 8} {y - 6} V{y + 6}" stroke-width="5"/>'


def lamp(x, y):
    return f'<circle cx="{x}" cy="{y}" r="10"/><path d="M{x - 7} {y - 7} L{x + 7} {y + 7} M{x + 7} {y - 7} L{x - 7} {y + 7}"/>'


def switch(x, y):  # an open switch on a horizontal wire, 26 long
    return (f'<circle cx="{x}" cy="{y}" r="2.5" fill="#ffffff"/><circle cx="{x + 26}" cy="{y}" r="2.5" fill="#ffffff"/>'
            f'<path d="M{x} {y} L{x + 24} {y - 10}"/>')


def meter(x, y, letter):
    return (f'<circle cx="{x}" cy="{y}" r="10"/>'
            f'<text x="{x}" y="{y + 5}" font-size="14" {FONT} fill="#ffffff" stroke="none" text-anchor="middle">{letter}</text>')


def resistor(x, y, vertical=False):
    return (f'<rect x="{x - 6}" y="{y - 14}" width="12" height="28"/>' if vertical
            else f'<rect x="{x - 14}" y="{y - 6}" width="28" height="12"/>')


def rheostat(x, y):
    return f'<rect x="{x - 16}" y="{y - 6}" width="32" height="12"/><path d="M{x + 4} {y - 18} L{x - 2} {y - 8} M{x - 2} {y - 8} l-1 -6 M{x - 2} {y - 8} l6 -2"/>'


def diode(x, y):
    return (f'<path d="M{x - 8} {y - 9} V{y + 9} L{x + 7} {y} Z" fill="#ffffff"/><path d="M{x + 8} {y - 9} V{y + 9}"/>')


def gaps(*segments):
    return "".join(f'<path d="{s}"/>' for s in segments)


# The loop: top wire y 16, bottom wire y 86, left x 20, right x 152; the cell
# and the switch stand on the bottom wire.
BOTTOM = gaps("M20 86 H80", "M88 86 H104", "M130 86 H152") + cell(80, 86) + switch(104, 86)

def dot(x, y):
    return f'<circle cx="{x}" cy="{y}" r="3" fill="#ffffff"/>'


CIRCUITS = [
    ("a cell, a switch and a lamp in series",
     gaps("M20 86 V16 H76", "M96 16 H152 V86") + lamp(86, 16) + BOTTOM),
    ("two lamps in series",
     gaps("M20 86 V16 H50", "M70 16 H102", "M122 16 H152 V86") + lamp(60, 16) + lamp(112, 16) + BOTTOM),
    ("two lamps in parallel",
     gaps("M20 86 V16 H76", "M96 16 H152 V86", "M44 16 V50 H76", "M96 50 H128 V16")
     + lamp(86, 16) + lamp(86, 50) + dot(44, 16) + dot(128, 16) + BOTTOM),
    ("an ammeter in series with a lamp",
     gaps("M20 86 V16 H48", "M68 16 H100", "M120 16 H152 V86") + meter(58, 16, "A") + lamp(110, 16) + BOTTOM),
    ("a voltmeter across a lamp",
     gaps("M20 86 V16 H76", "M96 16 H152 V86", "M62 16 V50 H76", "M96 50 H110 V16") + lamp(86, 16)
     + meter(86, 50, "V") + dot(62, 16) + dot(110, 16) + BOTTOM),
    ("a rheostat dimming a lamp",
     gaps("M20 86 V16 H46", "M66 16 H94", "M126 16 H152 V86") + lamp(56, 16) + rheostat(110, 16) + BOTTOM),
    ("a diode letting the current through a lamp",
     gaps("M20 86 V16 H50", "M70 16 H100", "M116 16 H152 V86") + lamp(60, 16) + diode(108, 16) + BOTTOM),
    ("measuring a resistance with an ammeter, a voltmeter and a rheostat",
     gaps("M20 86 V16 H36", "M56 16 H70", "M98 16 H118", "M150 16 H152 V86", "M62 16 V50 H74", "M94 50 H106 V16")
     + meter(46, 16, "A") + resistor(84, 16) + meter(84, 50, "V") + rheostat(134, 16) + dot(62, 16) + dot(106, 16)
     + BOTTOM),
]


def circuit(k, note, parts):
    for name, width, height, stroke in ((f"circuit{k}", 172, 102, 3), (f"circuit_big{k}", 430, 255, 2.2)):
        body = (f'  <g fill="none" stroke="#ffffff" stroke-width="{stroke}" stroke-linecap="round" '
                f'stroke-linejoin="round">{parts}</g>')
        (ZH / f"{name}.svg").write_text(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                        f'viewBox="0 0 172 102">\n  <!-- {MARK}: Blackboard diagram {k}: {note}. -->\n{body}\n</svg>\n')


for k, (note, parts) in enumerate(CIRCUITS, start=1):
    circuit(k, note, parts)
