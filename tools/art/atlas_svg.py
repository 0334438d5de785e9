"""What the apparatus atlas drawers share: the assets folder from the command
line, the SVG wrapper, the unseen hit areas of terminals and the atlas writer.
"""
import sys
from pathlib import Path

# Every drawer takes the assets folder to draw into: the tree's by default, a
# scratch one when the drawings are compared with what is committed.
ASSETS = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets"
ROOT = ASSETS / "atlases"
# Apparatus atlases cut the transparent margins of their frames (the packer
# keeps each frame's place in its drawing), so their pages carry no empty border.
HEADER = "format bgra\npadding 2\n"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')


def hit(w, h):
    # A wire end is dropped here; the picture itself stays unseen.
    return svg(w, h, f'<rect width="{w}" height="{h}" fill="#000000" fill-opacity="0"/>\n')


def write(atlas, note, files, page=None):
    """Writes an atlas the drawer owns whole: the frames of an earlier drawing
    go first, so a renamed frame leaves no old one for a prefix lookup to find."""
    folder = ROOT / atlas
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("*.svg"):
        old.unlink()
    settings = HEADER + (f"page {page}\n" if page else "") + "trim\n"
    (folder / "atlas.txt").write_text(f"# {note}\n" + settings)
    for name, text in files.items():
        (folder / f"{name}.svg").write_text(text)
