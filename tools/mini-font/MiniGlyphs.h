#pragma once

#include <string>
#include <vector>

namespace minifont {

// One glyph of the mini font: where it lies on the 128 x 64 sheet, its metrics,
// and its pixels as rows of '#' (ink) and '.' (empty), exactly width x height.
struct Glyph {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    std::vector<std::string> rows;
};

// The 191 glyphs in sheet order, placed on their shelves. Throws
// std::runtime_error when a drawing does not fit its rectangle.
std::vector<Glyph> miniGlyphs();

} // namespace minifont
