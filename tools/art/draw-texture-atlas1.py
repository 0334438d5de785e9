#!/usr/bin/python3
"""Draws the start-up atlas's chrome as SVG, one file per region, from a few
shared templates, so every button family has one shape and one palette.

    draw-texture-atlas1.py [ASSETS]   (default: the tree's assets/)

Each drawing carries this script's mark; the hand-drawn files of the folder
carry none and are left alone. Change a drawing here, run `./lab art` and
commit the SVGs it writes.
"""
import random
import sys
from pathlib import Path

ASSETS = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets"
OUT = ASSETS / "atlases" / "texture_atlas1"
MARK = "draw-texture-atlas1"

# The chrome palette: dark plates, white marks, one blue accent.
PLATE, PLATE_EDGE = "#3a3e44", "#5a5f66"
PRESSED, PRESSED_EDGE = "#2f8fd8", "#6cb6ee"
BUBBLE, BUBBLE_EDGE = "#2b2b2c", "#4d4e52"
LIGHT, LIGHT_EDGE = "#f4f5f7", "#c9ccd1"
WHITE = "#ffffff"
FONT = "font-family=\"DejaVu Sans, WenQuanYi Micro Hei\" font-weight=\"bold\""


def svg(name, width, height, body, note, view=None):
    """One region; `view` is the size of the drawing when it is shown smaller."""
    vw, vh = view or (width, height)
    (OUT / f"{name}.svg").write_text(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                                     f'viewBox="0 0 {vw} {vh}">\n  <!-- {MARK}: {note} -->\n{body}\n</svg>\n')


# Tool bar: round 90 x 90 buttons with a white mark, as undo and redo. `look`
# is the state whose colours the picture takes (by default its own).
def round_button(name, mark, state, note, look=None):
    face, edge = {"up": (PLATE, PLATE_EDGE), "down": (PRESSED, PRESSED_EDGE)}[look or state]
    body = (f'  <circle cx="45" cy="47" r="41" fill="#000000" fill-opacity="0.25"/>\n'
            f'  <circle cx="45" cy="45" r="41" fill="{face}" stroke="{edge}" stroke-width="2"/>\n'
            f'  <g opacity="1" fill="none" stroke="{WHITE}" stroke-width="6" stroke-linecap="round" '
            f'stroke-linejoin="round">{mark.replace("INK", WHITE)}</g>')
    svg(f"{name}_{state}", 90, 90, body, f"Tool bar button, {state}: {note}.")


TOOL_MARKS = {
    "new": ("a blank sheet with a plus",
            '<path d="M30 22 H52 L62 32 V68 H30 Z"/><path d="M46 40 V60 M36 50 H56" stroke-width="5"/>'),
    "save_notes": ("a floppy disc",
                   '<path d="M26 24 H58 L66 32 V66 H26 Z"/><path d="M34 24 V38 H56 V24"/>'
                   '<rect x="34" y="50" width="24" height="16" fill="INK" stroke="none"/>'),
    "delete": ("a waste bin",
               '<path d="M28 32 H62"/><path d="M39 32 V25 H51 V32"/><path d="M32 32 L35 68 H55 L58 32"/>'
               '<path d="M41 40 V60 M49 40 V60" stroke-width="4"/>'),
    "local_experiment_file": ("a folder",
                              '<path d="M24 30 H40 L45 35 H66 V64 H24 Z"/><path d="M24 42 H66"/>'),
    "share": ("a box with an arrow leaving it",
              '<path d="M36 40 H28 V66 H62 V40 H54"/><path d="M45 56 V22 M35 32 L45 22 L55 32"/>'),
}


def bubble(width, height, radius, tip_width, tip_height, fill=BUBBLE, edge=BUBBLE_EDGE):
    """A rounded box with its pointer at the bottom centre (the code mirrors it)."""
    w, h, r = width - 2, height - tip_height, radius
    cx = width / 2
    return (f'  <path d="M{1 + r} 1 H{w + 1 - r} A{r} {r} 0 0 1 {w + 1} {1 + r} V{h - r} '
            f'A{r} {r} 0 0 1 {w + 1 - r} {h} H{cx + tip_width / 2} L{cx} {height - 1} '
            f'L{cx - tip_width / 2} {h} H{1 + r} A{r} {r} 0 0 1 1 {h - r} V{1 + r} '
            f'A{r} {r} 0 0 1 {1 + r} 1 Z" fill="{fill}" stroke="{edge}" '
            f'stroke-width="2" stroke-linejoin="round"/>')


# The bubbles of the property panels are drawn without their pointer: the
# panel lays one pointer piece over the body's lower edge, where its apparatus
# is, so the pointer still points at it when the body is held inside the
# screen. The piece meets the edge POINTER_JOIN below its top.
POINTER_WIDTH, POINTER_DEPTH, POINTER_JOIN = 52, 28, 3


def bubble_body(width, height, radius, fill=BUBBLE, edge=BUBBLE_EDGE):
    """A rounded box whose lower edge lies the pointer's depth above the picture's last row."""
    return plate(width, height - POINTER_DEPTH, radius, fill, edge)


def bubble_pointer(fill=BUBBLE, edge=BUBBLE_EDGE):
    """The pointer piece: it covers the body's edge between its sides."""
    w, d, j = POINTER_WIDTH, POINTER_DEPTH, POINTER_JOIN
    left, right, tip = 2, 2 + w, 2 + w / 2
    return (f'  <path d="M{left} 0 H{right} V{j} L{tip} {j + d} L{left} {j} Z" fill="{fill}"/>\n'
            f'  <path d="M{left} {j} L{tip} {j + d} L{right} {j}" fill="none" stroke="{edge}" '
            f'stroke-width="2" stroke-linejoin="round" stroke-linecap="round"/>')


def skin(name, width, height, body, note):
    svg(name, width, height, body, f"{note} A nine-slice skin: the middle rows and columns are uniform.")


def plate(width, height, radius, fill, edge, extra="", stroke_width=2):
    return (f'  <rect x="1" y="1" width="{width - 2}" height="{height - 2}" rx="{radius}" fill="{fill}" '
            f'stroke="{edge}" stroke-width="{stroke_width}"{extra}/>')


def social(name, colour, glyph, state, size=100, note=""):
    """A round sign-in or share button: brand colour, a white glyph; darker when down."""
    face = colour if state == "up" else shade(colour, 0.75)
    r = size / 2 - 3
    body = (f'  <circle cx="{size / 2}" cy="{size / 2 + 2}" r="{r}" fill="#000000" fill-opacity="0.2"/>\n'
            f'  <circle cx="{size / 2}" cy="{size / 2}" r="{r}" fill="{face}"/>\n'
            f'  <g transform="translate({size / 2} {size / 2}) scale({size / 100})">{glyph}</g>')
    svg(name, size, size, body, f"{note}, {state}.")


def shade(colour, k):
    c = int(colour[1:], 16)
    r, g, b = (c >> 16) & 255, (c >> 8) & 255, c & 255
    return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))


def text(x, y, size, content, fill=WHITE, anchor="middle"):
    return (f'<text x="{x}" y="{y}" font-size="{size}" {FONT} fill="{fill}" '
            f'text-anchor="{anchor}">{content}</text>')


def login_button(name, colour, glyph, label, state, note):
    face = colour if state == "up" else shade(colour, 0.75)
    body = (plate(360, 90, 45, face, shade(colour, 0.6)) + "\n"
            f'  <g transform="translate(50 45) scale(0.7)">{glyph}</g>\n  ' + text(200, 56, 30, label))
    svg(name, 360, 90, body, f"{note}, {state}.")


# The settings popup's follow-us row is 200 high and centres each code in it
# with a 30-unit caption 15 below: the code is small enough for both to fit.
QR_SIZE = 75


def qr(name, seed, note):
    """A made-up two-dimensional code: finder squares and scattered modules."""
    rng = random.Random(seed)
    cells = 25
    unit = QR_SIZE / cells
    parts = [f'  <rect width="{QR_SIZE}" height="{QR_SIZE}" fill="#ffffff"/>']
    finders = [(0, 0), (cells - 7, 0), (0, cells - 7)]

    def in_finder(x, y):
        return any(fx <= x < fx + 8 and fy <= y < fy + 8 for fx, fy in finders)

    for y in range(cells):
        for x in range(cells):
            if not in_finder(x, y) and rng.random() < 0.48:
                parts.append(f'  <rect x="{x * unit:.1f}" y="{y * unit:.1f}" width="{unit}" height="{unit}" '
                             f'fill="#1d1f22"/>')
    for fx, fy in finders:
        parts.append(f'  <rect x="{fx * unit + unit / 2}" y="{fy * unit + unit / 2}" width="{6 * unit}" '
                     f'height="{6 * unit}" fill="none" stroke="#1d1f22" stroke-width="{unit}"/>')
        parts.append(f'  <rect x="{(fx + 2) * unit}" y="{(fy + 2) * unit}" width="{3 * unit}" '
                     f'height="{3 * unit}" fill="#1d1f22"/>')
    svg(name, QR_SIZE, QR_SIZE, "\n".join(parts), note)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    # An earlier drawing this script no longer makes must not stay behind.
    for old in OUT.glob("*.svg"):
        if f"<!-- {MARK}: " in old.read_text():
            old.unlink()

    # Tool bar.
    for name, (note, mark) in TOOL_MARKS.items():
        for state in ("up", "down"):
            round_button(name + "_button", mark, state, note)
    eye = '<path d="M18 45 Q45 20 72 45 Q45 70 18 45 Z"/><circle cx="45" cy="45" r="9" fill="INK" stroke="none"/>'
    # The eye's two pictures swap meaning: "eye_down" is the icon shown at rest.
    round_button("eye", eye, "down", "the display toggles (shown by default)", look="up")
    round_button("eye", eye, "up", "the display toggles", look="down")

    # Toolbox tabs (the selected one is lit, with an accent under it) and its handle.
    for index, corner in ((1, "left"), (2, "right")):
        for state, fill, edge, accent in (("up", "#4a4f56", "#62676e", PRESSED), ("down", "#2e3135", "#17191b", None)):
            if corner == "left":
                shape = 'M1 63 V18 A17 17 0 0 1 18 1 H64 V63'
            else:
                shape = 'M0 63 V1 H46 A17 17 0 0 1 63 18 V63'
            body = f'  <path d="{shape} Z" fill="{fill}" stroke="{edge}" stroke-width="2"/>'
            if accent:
                body += f'\n  <rect x="0" y="56" width="64" height="8" fill="{accent}"/>'
            skin(f"equipment_tool_button_{state}{index}", 64, 64, body,
                 f"Toolbox tab {index}, {'selected' if state == 'up' else 'not selected'}.")
    for name, direction, fill in (("equipment_tool_view_up(right)", 1, "#2e3135"),
                                  ("equipment_tool_view_down(right)", 1, PRESSED),
                                  ("equipment_tool_view_up(left)", -1, "#2e3135")):
        arrow = "M16 44 L26 60 L16 76" if direction > 0 else "M26 44 L16 60 L26 76"
        body = (f'  <path d="M40 4 H16 A14 14 0 0 0 2 18 V102 A14 14 0 0 0 16 116 H40 Z" fill="{fill}" '
                f'stroke="#17191b" stroke-width="2"/>\n'
                f'  <path d="{arrow}" fill="none" stroke="{WHITE}" stroke-width="5" stroke-linecap="round" '
                f'stroke-linejoin="round"/>')
        svg(name, 40, 120, body, "Handle that slides the toolbox " + ("in" if direction > 0 else "out") + ".")

    # Stepper dots and the small bubble.
    svg("page_back", 20, 20, f'  <circle cx="10" cy="10" r="8" fill="{WHITE}"/>', "Stepper dot (drawn half-transparent when unlit).")
    svg("page_front", 20, 20, f'  <circle cx="10" cy="10" r="8" fill="{PRESSED_EDGE}" stroke="{WHITE}" stroke-width="2"/>',
        "Stepper dot, lit.")
    svg("toolset_pop_small", 270, 135, bubble(270, 135, 18, 44, 31),
        "Small bubble; the pointer tip at the bottom centre. Also a nine-slice skin with grid (50, 50, 170, 54).")
    # The panels' bubbles: the small one's body ends where the pointer piece,
    # laid at its edge, reaches the picture's bottom (the panel's registration point).
    svg("toolset_pop_small_body", 270, 135, bubble_body(270, 135, 18),
        "Small panel's bubble without its pointer; the panel lays \"tool_set_pop_pointer\" over its lower edge.")
    svg("tool_set_pop_pointer", POINTER_WIDTH + 4, POINTER_JOIN + POINTER_DEPTH + 3, bubble_pointer(),
        f"The panels' pointer: its top {POINTER_JOIN} units above the bubble's lower edge, its tip at the middle.")

    # Display toggles.
    svg("toggle_thumb", 50, 50, f'  <circle cx="25" cy="26" r="22" fill="#000000" fill-opacity="0.25"/>\n'
        f'  <circle cx="25" cy="24" r="22" fill="{WHITE}" stroke="#c9ccd1" stroke-width="2"/>', "Switch thumb.")
    svg("toggle_on_track", 100, 50, f'  <rect x="1" y="1" width="98" height="48" rx="24" fill="#3fae49" '
        f'stroke="#2d8a36" stroke-width="2"/>', "Switch track, on.")
    svg("toggle_off_track", 100, 50, f'  <rect x="1" y="1" width="98" height="48" rx="24" fill="#5a5f66" '
        f'stroke="#44484e" stroke-width="2"/>', "Switch track, off: grey where the on track is green.")

    # Blackboard and its grid cells.
    svg("blackboard_bg", 480, 360,
        '  <rect x="0" y="0" width="480" height="360" rx="14" fill="#8a5a32"/>\n'
        '  <rect x="4" y="4" width="472" height="352" rx="11" fill="none" stroke="#a8744a" stroke-width="2"/>\n'
        '  <rect x="18" y="18" width="444" height="324" rx="4" fill="#22352b"/>\n'
        '  <rect x="18" y="18" width="444" height="324" rx="4" fill="none" stroke="#152219" stroke-width="3"/>\n'
        '  <rect x="60" y="342" width="120" height="8" rx="3" fill="#e8e4d8"/>',
        "The blackboard: a dark green board in a wooden frame, with a stick of chalk.")
    skin("blackboard", 64, 64, plate(64, 64, 8, "#22352b", "#9aa3a0"), "Frame of one grid cell.")
    # Drawn over the chosen cell: a bright ring with a clear middle.
    skin("blackboard_down", 64, 64,
         f'  <rect x="3" y="3" width="58" height="58" rx="8" fill="none" stroke="{PRESSED_EDGE}" stroke-width="6"/>',
         "Ring over the chosen grid cell.")

    # Share menu: brand-coloured round buttons with a simple white mark.
    marks = {
        "qq": f'<ellipse cx="0" cy="4" rx="18" ry="24" fill="{WHITE}"/><ellipse cx="0" cy="10" rx="11" ry="15" fill="#12b7f5" fill-opacity="0.25"/>'
              f'<circle cx="-6" cy="-6" r="3" fill="#1d1f22"/><circle cx="6" cy="-6" r="3" fill="#1d1f22"/>'
              f'<path d="M-14 22 L-22 30 M14 22 L22 30" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>',
        "qzone": f'<path d="M0 -28 L8 -8 L29 -8 L12 5 L19 26 L0 13 L-19 26 L-12 5 L-29 -8 L-8 -8 Z" fill="{WHITE}"/>',
        "weibo": f'<ellipse cx="-2" cy="6" rx="26" ry="18" fill="{WHITE}"/><ellipse cx="-4" cy="8" rx="10" ry="7" fill="#1d1f22"/>'
                 f'<path d="M14 -22 A18 18 0 0 1 28 -6" fill="none" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>',
        "moments": f'<circle cx="0" cy="0" r="24" fill="none" stroke="{WHITE}" stroke-width="6"/>'
                   f'<path d="M0 -24 L10 -4 M24 0 L4 10 M0 24 L-10 4 M-24 0 L-4 -10" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>',
        "wechat": f'<ellipse cx="-8" cy="-6" rx="20" ry="16" fill="{WHITE}"/><path d="M-20 6 L-24 16 L-12 9 Z" fill="{WHITE}"/>'
                  f'<ellipse cx="12" cy="10" rx="16" ry="13" fill="{WHITE}" stroke="#2aae67" stroke-width="3"/>'
                  f'<circle cx="-15" cy="-8" r="3" fill="#2aae67"/><circle cx="-1" cy="-8" r="3" fill="#2aae67"/>',
        "twitter": f'<path d="M-26 14 Q-6 22 10 10 Q24 -2 22 -18 L30 -24 L20 -22 Q12 -30 2 -24 Q-6 -18 -4 -8 Q-18 -8 -28 -20 Q-30 -4 -18 2 L-24 2 Q-20 10 -10 12 Q-18 16 -26 14 Z" fill="{WHITE}"/>',
        "facebook": f'<path d="M6 30 V4 H16 L18 -8 H6 V-14 Q6 -20 12 -20 H18 V-30 H8 Q-6 -30 -6 -16 V-8 H-16 V4 H-6 V30 Z" fill="{WHITE}"/>',
    }
    colours = {"qq": "#12b7f5", "qzone": "#f5b800", "weibo": "#e6162d", "moments": "#3fae49",
               "wechat": "#2aae67", "twitter": "#1da1f2", "facebook": "#3b5998"}
    share = {"qq_icon_{}(share)": "qq", "qq_kongjia_icon_{}(share)": "qzone", "weibo_icon_{}(share)": "weibo",
             "weixin_friends_icon_{}(share)": "moments", "weixing_icon_{}(share)": "wechat",
             "twitter_icon_{}": "twitter"}
    for pattern, brand in share.items():
        for state in ("up", "down"):
            social(pattern.format(state), colours[brand], marks[brand], state, 100, f"Share to {brand}")
    for pattern, brand in {"weibo_icon_{}": "weibo", "qq_icon_{}": "qq", "weixin_icon_{}": "wechat"}.items():
        for state in ("up", "down"):
            social(pattern.format(state), colours[brand], marks[brand], state, 110, f"Sign in with {brand}")
    for brand, label in (("twitter", "Twitter"), ("facebook", "Facebook")):
        for state in ("up", "down"):
            login_button(f"{brand}_{state}_login", colours[brand], marks[brand], label, state,
                         f"Sign in with {label}")

    # Header.
    skin("title_logo_bg", 64, 112, '  <rect x="0" y="0" width="64" height="112" fill="#2c3035"/>\n'
         '  <rect x="0" y="0" width="64" height="1" fill="#474c53"/>\n'
         '  <rect x="0" y="109" width="64" height="3" fill="#16181a"/>', "Plate behind the header logo.")
    bolt = '<path d="M24 4 L6 44 H22 L16 78 L42 30 H26 L34 4 Z" fill="#ffd23f" stroke="#e0a800" stroke-width="2" stroke-linejoin="round"/>'
    svg("title_logo_zh", 330, 82, f'  <g transform="translate(4 2)">{bolt}</g>\n  ' + text(52, 56, 40, "ZV电学实验室", anchor="start"),
        "Header logo, Chinese: a lightning bolt and the laboratory's name.")
    svg("title_logo_en", 420, 82, f'  <g transform="translate(4 2)">{bolt}</g>\n  ' + text(52, 54, 34, "ZV Electricity Lab", anchor="start"),
        "Header logo, English.")
    speaker = '<path d="M14 28 H24 L38 16 V56 L24 44 H14 Z" fill="INK" stroke="none"/>'
    for state, ink in (("up", WHITE), ("down", PRESSED_EDGE)):
        waves = (f'<path d="M46 26 Q52 36 46 46 M52 20 Q62 36 52 52" fill="none" stroke="{ink}" stroke-width="4" '
                 f'stroke-linecap="round"/>')
        cross = (f'<path d="M46 28 L60 44 M60 28 L46 44" stroke="{ink}" stroke-width="5" stroke-linecap="round"/>')
        svg(f"mute_toggle_button_on_{state}", 72, 72, "  " + speaker.replace("INK", ink) + waves, f"Sound on, {state}.")
        svg(f"mute_toggle_button_off_{state}", 72, 72, "  " + speaker.replace("INK", ink) + cross, f"Sound off, {state}.")
        person = (f'<circle cx="36" cy="36" r="30" fill="none" stroke="{ink}" stroke-width="4"/>'
                  f'<circle cx="36" cy="29" r="11" fill="{ink}"/><path d="M16 56 Q36 34 56 56" fill="{ink}"/>')
        svg(f"head_button_{state}", 72, 72, "  " + person, f"Avatar button when signed out, {state}.")
    for name, hair, shirt in (("header_man", "#3b2a20", "#2f8fd8"), ("header_lady", "#5a3522", "#e05a8a")):
        long_hair = '<path d="M22 44 Q20 84 30 92 H66 Q76 84 74 44 Z" fill="HAIR"/>' if name == "header_lady" else ""
        body = (f'  <circle cx="48" cy="48" r="46" fill="#dfe6ee"/>\n  {long_hair.replace("HAIR", hair)}'
                f'<path d="M14 90 Q48 56 82 90 Z" fill="{shirt}"/><circle cx="48" cy="42" r="20" fill="#f2c9a0"/>'
                f'<path d="M27 40 Q30 18 48 18 Q66 18 69 40 Q58 28 48 28 Q38 28 27 40 Z" fill="{hair}"/>')
        svg(name, 96, 96, body, "Avatar without a picture.")
    svg("title_shugang", 2, 60, '  <rect width="2" height="60" fill="#575c63"/>', "Vertical separator in the header.")
    svg("head_button_mask", 96, 96, f'  <circle cx="48" cy="48" r="48" fill="{WHITE}"/>', "Alpha mask: a disc.")

    # Popups and alerts.
    skin("popup_bg_title_skin", 64, 111, f'  <path d="M0 111 V16 A16 16 0 0 1 16 0 H48 A16 16 0 0 1 64 16 V111 Z" fill="{PRESSED}"/>\n'
         '  <rect x="0" y="108" width="64" height="3" fill="#1f6fae"/>', "Title band of popups and alerts.")
    skin("popup_bg_skin", 64, 64, f'  <path d="M0 0 H64 V48 A16 16 0 0 1 48 64 H16 A16 16 0 0 1 0 48 Z" fill="{LIGHT}"/>',
         "Light body of popups and alerts.")
    skin("alert_bg", 64, 64, plate(64, 64, 16, "#1d1f22", "#3a3d42"), "Prompt box; opaque, so nothing behind shows through its text.")
    for state, fill, note in (("up", "#1d6fb8", "up: solid, so that a white label reads on the blue band and on the "
                               "light alert body alike"), ("down", "#15558f", "down: the up skin darker")):
        skin(f"button_{state}", 64, 64, f'  <rect x="1" y="1" width="62" height="62" rx="12" fill="{fill}" '
             f'stroke="{WHITE}" stroke-opacity="0.5" stroke-width="2"/>', f"Title-band and alert button, {note}.")
    for state, opacity in (("up", "0.12"), ("down", "0.3")):
        skin(f"back_button_{state}", 64, 64,
             f'  <rect x="1" y="1" width="62" height="62" rx="12" fill="{WHITE}" fill-opacity="{opacity}" stroke="{WHITE}" '
             f'stroke-opacity="0.5" stroke-width="2"/>\n  <path d="M24 18 L12 32 L24 46" fill="none" stroke="{WHITE}" '
             f'stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>',
             f"Back button, {state}; the chevron sits left of the stretched middle.")
    arcs = "".join(f'<rect x="29" y="4" width="6" height="16" rx="3" fill="{WHITE}" fill-opacity="{0.25 + 0.75 * i / 11:.2f}" '
                   f'transform="rotate({i * 30} 32 32)"/>' for i in range(12))
    svg("loading", 64, 64, "  " + arcs, "Spinner; turned about its centre by the code.")
    svg("failure_face", 120, 120, f'  <circle cx="60" cy="60" r="54" fill="none" stroke="{WHITE}" stroke-width="6"/>'
        f'<circle cx="42" cy="48" r="6" fill="{WHITE}"/><circle cx="78" cy="48" r="6" fill="{WHITE}"/>'
        f'<path d="M38 88 Q60 66 82 88" fill="none" stroke="{WHITE}" stroke-width="6" stroke-linecap="round"/>', "Prompt icon: failure.")
    svg("successful_face", 120, 120, f'  <circle cx="60" cy="60" r="54" fill="none" stroke="{WHITE}" stroke-width="6"/>'
        f'<circle cx="42" cy="48" r="6" fill="{WHITE}"/><circle cx="78" cy="48" r="6" fill="{WHITE}"/>'
        f'<path d="M36 72 Q60 96 84 72" fill="none" stroke="{WHITE}" stroke-width="6" stroke-linecap="round"/>', "Prompt icon: success.")
    tick = '<path d="M16 32 L27 43 L48 20" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
    svg("successful_icon", 64, 64, f'  <circle cx="32" cy="32" r="30" fill="#3fae49"/>{tick}', "A tick in a green disc.")
    svg("yes_icon(green)", 50, 50, f'  <g transform="scale(0.78125)"><circle cx="32" cy="32" r="30" fill="#3fae49"/>{tick}</g>',
        "Green tick beside a success title.")
    svg("line", 850, 2, '  <rect width="850" height="2" fill="#a3a3a3"/>', "Thin divider.")
    svg("line (2)", 1000, 2, '  <rect width="1000" height="2" fill="#c9ccd1"/>', "Separator under a saved experiment.")
    for state, colour in (("up", "#e0443a"), ("down", "#a82a22")):
        svg(f"delete_experiment_{state}", 60, 60,
            f'  <g fill="none" stroke="{colour}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round">'
            '<path d="M16 18 H44"/><path d="M25 18 V12 H35 V18"/><path d="M19 18 L21 48 H39 L41 18"/>'
            '<path d="M27 25 V42 M33 25 V42" stroke-width="3"/></g>', f"Delete a saved experiment, {state}.")
    skin("text_input", 64, 64, plate(64, 64, 8, WHITE, LIGHT_EDGE), "Light text-box background.")
    skin("property_field", 64, 64, plate(64, 64, 8, "#1d1f22", "#8a8f97"),
         "Number field on the dark property panel: a darker well with a light edge, so the box shows.")
    for state, fill in (("up", PRESSED), ("down", "#1f6fae")):
        skin(f"alert_button_{state}", 64, 90, plate(64, 90, 14, fill, shade(fill, 0.8)), f"Wide accent button, {state}.")
        skin(f"have_a_border_button_{state}", 64, 64,
             plate(64, 64, 10, WHITE if state == "up" else "#e6e8eb", LIGHT_EDGE), f"Settings entry, {state}.")
        svg(f"personal_center_button_{state}", 200, 70,
            plate(200, 70, 35, WHITE if state == "up" else PRESSED, LIGHT_EDGE if state == "up" else PRESSED_EDGE),
            f"Profession tab, {'normal' if state == 'up' else 'selected'}.")
    grey = "#646465"
    svg("display_the_password_change_the_password_bg_icon_up", 64, 40,
        f'  <path d="M6 20 Q32 38 58 20" fill="none" stroke="{grey}" stroke-width="4" stroke-linecap="round"/>'
        f'<path d="M16 28 L12 35 M32 31 V38 M48 28 L52 35" stroke="{grey}" stroke-width="3" stroke-linecap="round"/>',
        "Show password: off (a closed eye).")
    svg("display_the_password_change_the_password_bg_icon_down", 64, 40,
        f'  <path d="M6 20 Q32 0 58 20 Q32 40 6 20 Z" fill="none" stroke="{PRESSED}" stroke-width="4"/>'
        f'<circle cx="32" cy="20" r="7" fill="{PRESSED}"/>', "Show password: on (an open eye).")
    svg("head_mask", 96, 96, f'  <circle cx="80" cy="80" r="80" fill="{WHITE}"/>',
        "Alpha mask: a disc, the size of the avatars it stands in for.", view=(160, 160))
    for sex, colour in (("male", "#2f8fd8"), ("female", "#e05a8a")):
        svg(f"radio_button_up({sex})", 40, 40, f'  <circle cx="20" cy="20" r="16" fill="{WHITE}" stroke="{LIGHT_EDGE}" stroke-width="3"/>',
            f"Gender radio ({sex}), not chosen.")
        svg(f"radio_button_down({sex})", 40, 40, f'  <circle cx="20" cy="20" r="16" fill="{WHITE}" stroke="{colour}" stroke-width="3"/>'
            f'<circle cx="20" cy="20" r="9" fill="{colour}"/>', f"Gender radio ({sex}), chosen.")
    svg("join_the_QQ_group", 300, 70, plate(300, 70, 35, "#12b7f5", "#0e92c4") +
        f'\n  <g transform="translate(42 35) scale(0.5)">{marks["qq"]}</g>\n  ' + text(170, 46, 28, "+ QQ"),
        "Join the makers' user group.")
    for state, opacity in (("up", 0.5), ("down", 1)):
        svg(f"button_icon_{state}", 30, 50, f'  <path d="M8 8 L22 25 L8 42" fill="none" stroke="{grey}" stroke-opacity="{opacity}" '
            f'stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>', f"Chevron of a settings entry, {state}.")
    qr("weixinerweima", 7, "A two-dimensional code for the WeChat account (made up).")
    qr("weiboerweima", 11, "A two-dimensional code for the microblog account (made up).")
    big_bolt = f'<g transform="translate(24 20) scale(1.5)">{bolt}</g>'
    svg("logo_zh", 420, 160, plate(420, 160, 24, "#2e3135", "#17191b") + f"\n  {big_bolt}\n  " +
        text(250, 95, 44, "ZV电学实验室"), "About-page logo, Chinese.")
    svg("logo_en", 460, 160, plate(460, 160, 24, "#2e3135", "#17191b") + f"\n  {big_bolt}\n  " +
        text(270, 80, 36, "ZV Electricity") + "\n  " + text(270, 124, 36, "Laboratory"), "About-page logo, English.")
    svg("paper_clip", 40, 100, '  <path d="M26 30 V78 A8 8 0 0 1 10 78 V18 A12 12 0 0 1 34 18 V84 A14 14 0 0 1 6 84 V36" '
        'fill="none" stroke="#b9bec5" stroke-width="4" stroke-linecap="round"/>', "Paper clip over a thumbnail.")


if __name__ == "__main__":
    main()
