#!/usr/bin/python3
"""Runs every drawer of this folder (draw-*.py): the art sources they write are
committed as they write them, so a picture is changed in its drawer.

    redraw.py            draw into the tree's assets/ (`./lab art`)
    redraw.py --check    draw into a scratch folder and compare with the tree;
                         prints every file that differs and exits 1 (a test)

A file of assets/ differs when it is not what its drawer writes, when a drawer
writes it and it is missing, or when no drawer writes it any more: a file
of a folder a drawer owns whole (it writes the folder's atlas.txt), or a file
anywhere with a drawer's mark ("<!-- draw-…: "); hand-drawn pictures carry
none.
"""
import filecmp
import re
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
TREE = HERE.parent.parent / "assets"
MARK = re.compile(rb"<!-- draw-[\w-]+: ")


def drawers():
    """Every drawer, the common atlas's last: its icons are the bench pictures
    the others draw."""
    found = sorted(HERE.glob("draw-*.py"))
    return sorted(found, key=lambda p: p.name == "draw-common-atlas.py")


def draw(assets):
    """Runs every drawer into `assets`; false when one fails (it says why)."""
    for drawer in drawers():
        if subprocess.run([sys.executable, str(drawer), str(assets)]).returncode != 0:
            print(f"{drawer.name} failed", file=sys.stderr)
            return False
    return True


def differences(drawn, tree):
    """The files of `tree`, relative to it, that are not what the drawers wrote
    into `drawn`."""
    written = {p.relative_to(drawn) for p in drawn.rglob("*") if p.is_file()}
    faults = []
    for name in sorted(written):
        if not (tree / name).is_file():
            faults.append(f"{name}: drawn but missing from assets/")
        elif not filecmp.cmp(drawn / name, tree / name, shallow=False):
            faults.append(f"{name}: differs from what its drawer writes")
    owned = {name.parent for name in written if name.name == "atlas.txt"}
    for path in sorted(p for p in tree.rglob("*") if p.is_file()):
        name = path.relative_to(tree)
        if name not in written and (name.parent in owned or MARK.search(path.read_bytes())):
            faults.append(f"{name}: in assets/ but no drawer writes it")
    return faults


def main(argv):
    if argv == ["--check"]:
        with tempfile.TemporaryDirectory(prefix="lab-art-") as scratch:
            if not draw(Path(scratch)):
                return 1
            faults = differences(Path(scratch), TREE)
        for fault in faults:
            print(fault)
        if faults:
            print(f"{len(faults)} art file(s) are not what tools/art draws: change the drawer, run `./lab art` "
                  "and commit what it writes", file=sys.stderr)
        return 1 if faults else 0
    if argv:
        print(__doc__, file=sys.stderr)
        return 2
    return 0 if draw(TREE) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
