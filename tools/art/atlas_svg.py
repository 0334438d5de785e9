"""What the apparatus atlas drawers share: the output folder from the command
line, the SVG wrapper, the unseen hit areas of terminals and the atlas writer.
"""
import sys
from pathlib import Path

ROOT = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/atlases")
HEADER = "format bgra\npadding 2\n"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')


def hit(w, h):
    # A wire end is dropped here; the picture itself stays unseen.
    return svg(w, h, f'<rect width="{w}" height="{h}" fill="#000000" fill-opacity="0"/>\n')


def write(atlas, note, files):
    folder = ROOT / atlas
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "atlas.txt").write_text(f"# {note}\n" + HEADER)
    for name, text in files.items():
        (folder / f"{name}.svg").write_text(text)
