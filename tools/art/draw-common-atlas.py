#!/usr/bin/python3
"""Draws the common atlases as SVG: one toolbox icon per apparatus kind, named
by its class, and the school circuit diagrams of the blackboard, each small
("circuit" + k) and large ("circuit_big" + k, all one size).

    draw-common-atlas.py [ASSETS]   (default: the tree's assets/)

Icons are the kinds as the bench shows them, their bench pictures reduced, the
same in both languages (the English folder, whose drawings would replace shared
ones of the same name, holds none). Each drawing carries this script's mark;
hand-drawn files carry none and are left alone. It reads the bench pictures
the other drawers write into the same assets folder, so it runs after them
(`./lab art` does).
"""
import math
import sys
from pathlib import Path

# The hand-drawn sources it reads are the tree's; the drawn ones, the folder it draws into.
TREE = Path(__file__).resolve().parents[2] / "assets"
ROOT = (Path(sys.argv[1]) if len(sys.argv) > 1 else TREE) / "atlases"
ZH = ROOT / "common_atlas"
MARK = "draw-common-atlas"
FONT = 'font-family="DejaVu Sans, WenQuanYi Micro Hei" font-weight="bold"'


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
                                        f'viewBox="0 0 {width} {height}">\n  <!-- {MARK}: {note} -->\n{body}\n</svg>\n')


def icon(name, width, height, body, note):
    write(ZH, name, width, height, body, f"Toolbox icon: {note}.")


class Part:
    """A bench picture where the kind's constructor places it: its point
    (`px`, `py`) at (`x`, `y`) of the kind, turned by `turn` degrees about it."""

    def __init__(self, picture, x=0, y=0, px=0, py=0, turn=0):
        self.picture, self.x, self.y, self.px, self.py, self.turn = picture, x, y, px, py, turn
        # Drawn by another drawer into the same folder, or drawn by hand in the tree.
        path = ROOT / picture if (ROOT / picture).exists() else TREE / "atlases" / picture
        source = path.read_text()
        head_end = source.index(">", source.index("<svg")) + 1
        head = source[:head_end]
        self.view = head.split('viewBox="')[1].split('"')[0]
        self.w, self.h = (float(head.split(f' {a}="')[1].split('"')[0]) for a in ("width", "height"))
        inner = source[head_end:source.rindex("</svg>")]
        while "<!--" in inner:
            start = inner.index("<!--")
            end = inner.index("-->", start) + 3
            inner = inner[:start] + inner[end:].lstrip("\n")
        self.inner = inner

    def corners(self):
        a = math.radians(self.turn)
        for u, v in ((0, 0), (self.w, 0), (0, self.h), (self.w, self.h)):
            u, v = u - self.px, v - self.py
            yield self.x + u * math.cos(a) - v * math.sin(a), self.y + u * math.sin(a) + v * math.cos(a)

    def drawing(self, prefix):
        """The picture as the icon holds it, its ids renamed with `prefix` so that
        they cannot meet another part's."""
        inner = self.inner.replace(' id="', f' id="{prefix}').replace("url(#", f"url(#{prefix}")
        inner = inner.replace('href="#', f'href="#{prefix}')
        place = []
        if self.x or self.y:
            place.append(f"translate({self.x:g} {self.y:g})")
        if self.turn:
            place.append(f"rotate({self.turn:.2f})")
        if self.px or self.py:
            place.append(f"translate({-self.px:g} {-self.py:g})")
        picture = (f'  <svg width="{self.w:g}" height="{self.h:g}" viewBox="{self.view}">\n'
                   f'  <!-- bench picture: {self.picture} -->\n{inner}  </svg>\n')
        return f'  <g transform="{" ".join(place)}">\n{picture}  </g>\n' if place else picture


def bench_icon(name, parts, note, under=""):
    """An icon that is the kind as the bench shows it on arrival, its pictures
    placed as the kind places them, reduced to fit: the toolbox and the bench
    cannot show a kind two ways. `under` is drawn below the pictures, in the
    kind's units. The bench pictures are drawn by the other drawers, which run
    first. The first part's ids take the prefix "bench-", part k's "bench<k>-"."""
    xs, ys = zip(*(corner for part in parts for corner in part.corners()))
    left, top, right, bottom = min(xs), min(ys), max(xs), max(ys)
    scale = min(146 / (right - left), 112 / (bottom - top))
    w, h = (right - left) * scale, (bottom - top) * scale
    width, height = math.ceil(w + 4), math.ceil(h + 8)
    x, y = (width - w) / 2, (height - 6 - h) / 2
    body = (shadow(f"{width / 2:g}", f"{y + h + 1:.2f}", f"{w / 2 - 4:.2f}") +
            f'  <g transform="translate({x:.2f} {y:.2f}) scale({scale:.4f}) translate({-left:.2f} {-top:.2f})">\n'
            + under + "".join(part.drawing("bench-" if k == 0 else f"bench{k}-") for k, part in enumerate(parts))
            + "  </g>")
    icon(name, width, height, body, note)


def shadow(cx, cy, rx, ry=4):
    return f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#000000" fill-opacity="0.25"/>\n'


clear(ZH)

# --- Toolbox icons ------------------------------------------------------------------
# Each kind as it arrives on the bench: its pictures where its constructor puts
# them (the numbers are the kinds' layouts), switches open, knobs and needles at
# rest. Terminal pictures are unseen hit areas and stay out, but for the
# supply's posts, which it shows.

bench_icon("DryBattery", [Part("DryBattery/power.svg")], "the dry cell as the bench shows it, positive end left")
bench_icon("Battery", [Part("Battery/bg.svg")], "the battery box with its two posts as the bench shows it")
bench_icon("BatteryHolder", [Part("BatteryHolder/bg0002.svg")],
           "the cell holder with its two cells, as the bench shows it")
bench_icon("Capacitance", [Part("Capacitance/bg.svg")], "the capacitor on its two legs as the bench shows it")


def supply_knob_turn():
    """The supply's knob starts at the low stop: pointing at the left top corner
    of its scale, seen from the knob's centre."""
    knob_x, knob_y, scale_x, scale_y = 330, 110.25, 276.4, 160.3
    return math.degrees(math.atan2(scale_y - knob_y, scale_x - knob_x) + math.pi / 2 - 2 * math.pi)


bench_icon("ElecPowerStudent",
           [Part("ElecPowerStudent/limit0000.svg", 276.4, 160.3), Part("ElecPowerStudent/bg0000.svg", 0, -12.3),
            Part("ElecPowerStudent/bposter00000.svg", 126.7, 134.75, 47.95, 37.35),
            Part("ElecPowerStudent/bposter10000.svg", 206.35, 134.5, 32.9, 36.95),
            Part("ElecPowerStudent/bposter20000.svg", 125.3, 64.65, 53.4, 39.95),
            Part("ElecPowerStudent/bposter30000.svg", 206.7, 68.45, 30.7, 41.65),
            Part("ElecPowerStudent/ros0000.svg", 330, 110.25, 54, 54, supply_knob_turn()),
            Part("ElecPowerStudent/powob0000.svg", 54, 166), Part("ElecPowerStudent/gai0000.svg", 330, 123, 31, 31)],
           "the student power supply as the bench shows it: switched off, the knob at its low stop")

bench_icon("ElecLamp", [Part("ElecLamp/lamp00000.svg")], "the bare bulb, unlit, as the bench shows it")
bench_icon("ElecLampHolder", [Part("ElecLampHolder/lampholder0000.svg")],
           "the empty lamp holder on its board as the bench shows it")
bench_icon("ElecLampAndHolder",
           [Part("ElecLampAndHolder/lampholder0.svg", 0, 13), Part("ElecLampAndHolder/lamp00000.svg", 50.65, -73.35)],
           "the bulb in its holder, unlit, as the bench shows it")

bench_icon("ElecResistance", [Part("ElecResistance/bg.svg")],
           "the banded resistor on its slate board between two posts, as the bench shows it")
bench_icon("ElecSlideRheostat",
           [Part("ElecSlideRheostat/ElecSlideRheostat0000.svg"), Part("ElecSlideRheostat/limit0000.svg", 93, 10.55),
            Part("ElecSlideRheostat/drager0000.svg", 96.1, 14, 30, 42.05)],
           "the slide rheostat as the bench shows it, the slider at the left end")
# A switch arrives open: the blade raised 30 degrees, under the base that holds it.
bench_icon("ElecSinglePloeSingleThrowSwitch",
           [Part("ElecSinglePloeSingleThrowSwitch/ganMc0000.svg", 60.6, 57.8, 24, 29.5, -30),
            Part("ElecSinglePloeSingleThrowSwitch/throwSwitch0000.svg")],
           "the open knife switch on its slate base, as the bench shows it")
bench_icon("ElecSinglePloeDoubleThrowSwitch",
           [Part("ElecSinglePloeDoubleThrowSwitch/ganMc0000.svg", 206.25, 59.6, 23.65, 14.4, -30),
            Part("ElecSinglePloeDoubleThrowSwitch/bg20000.svg")],
           "the changeover switch on its slate base, the blade raised, as the bench shows it")

bench_icon("ElecTwo", [Part("ElecTwo/bg.svg")],
           "the diode on its board as the bench shows it, anode left, the band at the cathode")
bench_icon("ElecAnd", [Part("ElecAnd/bg0000.svg")],
           "the AND gate on its board as the bench shows it: two inputs left, the output right")
bench_icon("ElecOr", [Part("ElecOr/bg0000.svg")],
           "the OR gate on its board as the bench shows it: two inputs left, the output right")

# --- Meters ------------------------------------------------------------------------

bench_icon("ElecAmpereMeter",
           [Part("ElecAmpereMeter/bg.svg"), Part("ElecAmpereMeter/line.svg", 141, 194.45, 5.5, 90),
            Part("ElecAmpereMeter/circle.svg", 122.5, 176.45)],
           "the ammeter as the bench shows it, its needle at the centre zero")


def voltmeter_rest_turn():
    """The voltmeter's needle rests a quarter of its travel in from the scale's
    left top corner, as seen from the needle's pivot (its first quarter lies
    below zero)."""
    pivot_x, pivot_y, scale_x, scale_y, scale_w = 141, 194.45, 77, 119.25, 128
    left = math.atan2(scale_y - pivot_y, scale_x - pivot_x)
    right = math.atan2(scale_y - pivot_y, scale_x + scale_w - pivot_x)
    return math.degrees(left + math.pi / 2 + abs(left - right) / 4)


bench_icon("ElecVoltmeter",
           [Part("ElecVoltmeter/bg.svg"), Part("ElecVoltmeter/limit0000.svg", 77, 119.25),
            Part("ElecVoltmeter/line0000.svg", 141, 194.45, 6.5, 78, voltmeter_rest_turn()),
            Part("ElecVoltmeter/hafCir0000.svg", 145.5, 195.5, 19.5, 18)],
           "the voltmeter as the bench shows it, its needle at zero")


def school_meter(atlas, rest_radians, note):
    bench_icon(atlas,
               [Part(f"{atlas}/box0000.svg"), Part(f"{atlas}/num.svg", 35, 25),
                Part(f"{atlas}/zhen0000.svg", 130, 163, 5, 113, math.degrees(rest_radians)),
                Part(f"{atlas}/dizuo.svg", 115, 148)], note)


school_meter("InlandAmpereMeter", -0.41887902047863906,
             "the school ammeter as the bench shows it, its needle at zero")
school_meter("InlandVoltmeter", -0.8203047484373349,
             "the school voltmeter as the bench shows it, its needle at zero")
bench_icon("UniversalMetre",
           [Part("UniversalMetre/bg.svg"), Part("UniversalMetre/rotationButton.svg", 119.5, 172.55, 68.5, 67.5)],
           "the multimeter as the bench shows it, its selector at rest")

bench_icon("ElecEnergyEURO", [Part("ElecEnergyEURO/bg.svg"), Part("ElecEnergyEURO/speed_head.svg", 29.6, 115.3)],
           "the square grey energy meter as the bench shows it")
bench_icon("ElecEnergyUSA",
           [Part("ElecEnergyUSA/bg.svg"), Part("ElecEnergyUSA/speed_head0000.svg", 31, 127.9)],
           "the round glass-fronted energy meter as the bench shows it")
bench_icon("InlandElecEnergy",
           [Part("ElecEnergyUSA/inland_bg.svg"), Part("ElecEnergyUSA/speed_head0000.svg", 31, 127.9)],
           "the domestic energy meter, tall and dark with a blue band, as the bench shows it")

# --- Wires ------------------------------------------------------------------------


def wire(name, line_picture, note):
    """A wire as it arrives: its two plugs 190 apart, the cord hanging between in
    the colours of the line picture the bench strokes it with (edge, shine and
    body, from its shading across)."""
    stops = [stop.split('"')[0] for stop in (TREE / "pictures" / line_picture).read_text().split('stop-color="')[1:]]
    edge, shine, body = stops[0], stops[1], stops[2]
    cord = "M0 0 C50 60 140 60 190 0"
    under = (f'  <path d="{cord}" fill="none" stroke="{edge}" stroke-width="10" stroke-linecap="round"/>\n'
             f'  <path d="{cord}" fill="none" stroke="{body}" stroke-width="6" stroke-linecap="round"/>\n'
             f'  <path d="{cord}" fill="none" stroke="{shine}" stroke-width="2" stroke-linecap="round" '
             f'transform="translate(0 -2)"/>\n')
    bench_icon(name, [Part("ElecWire/h1_mc0001.svg", 0, 0, 46, 34.9), Part("ElecWire/h1_mc0000.svg", 190, 0, 46, 34.9)],
               note, under)


wire("ElecWire", "ElecWireLineStyle.svg", "a black wire between its two plugs, as the bench shows it")
wire("ElecWireRed", "ElecWireLineStyleRed.svg", "a red wire between its two plugs, as the bench shows it")
wire("ElecWireBlue", "ElecWireLineStyleBlue.svg", "a blue wire between its two plugs, as the bench shows it")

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
