#!/usr/bin/python3
"""Makes the note font: a subset of a Debian outline font holding only the
glyphs a recipe asks for, renamed to a family of its own so it never stands in
for the system font it was cut from.

    make-note-font.py RECIPE OUTPUT.ttf

Recipe lines: "family NAME", "font PATH" (a .ttc takes its first face),
"chars TEXT", "texts TABLE.xml KEY..." (the texts of those keys, relative to
the recipe). "#" starts a comment.
"""
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont


def read_recipe(path):
    family, font, chars = None, None, set()
    for raw in path.read_text(encoding="utf-8").splitlines():
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        word, _, rest = line.partition(" ")
        if word == "family":
            family = rest.strip()
        elif word == "font":
            font = rest.strip()
        elif word == "chars":
            chars.update(rest.strip())
        elif word == "texts":
            table, *keys = rest.split()
            root = ElementTree.parse(path.parent / table).getroot()
            for key in keys:
                for element in root.findall(key):
                    chars.update(element.text or "")
        else:
            sys.exit(f"{path}: unknown line '{line}'")
    if not family or not font:
        sys.exit(f"{path}: needs a family and a font")
    return family, font, chars


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    family, source, chars = read_recipe(Path(sys.argv[1]))
    font = TTFont(source, fontNumber=0)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in chars if not c.isspace() or c == " "))
    subsetter.subset(font)
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 4, 16, 21):
            names.setName(family, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName(family.replace(" ", ""), record.nameID, record.platformID, record.platEncID,
                          record.langID)
    font.save(sys.argv[2])


if __name__ == "__main__":
    main()
