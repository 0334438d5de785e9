#pragma once

#include "tools/support/RgbaImage.h"

#include <string>
#include <variant>
#include <vector>

namespace tools::support {

// Packs named pictures onto one atlas page whose sides are powers of two (as the
// GPU's compressed texture container needs) and records where each landed.
class AtlasBuilder {
  public:
    struct Sprite {
        std::string name;
        RgbaImage image;
    };
    struct Options {
        int padding = 2;     // transparent pixels between neighbours
        bool trim = false;   // cut transparent borders, keeping them as a frame
        bool rotate = false; // may store a picture turned 90 degrees clockwise
        int maxSide = 2048;
        int bleed = 4; // see RgbaImage::bleedColours
    };
    // One region, in the terms of the atlas XML: x, y, width, height is the area
    // on the page (turned when rotated); the frame, when trimmed, is the whole
    // picture around the stored part: frameX and frameY are minus the cut-off
    // left and top, frameWidth and frameHeight the picture's own size.
    struct Region {
        std::string name;
        int x = 0, y = 0, width = 0, height = 0;
        bool rotated = false;
        bool trimmed = false;
        int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
    };
    struct Page {
        RgbaImage image;
        std::vector<Region> regions; // sorted by name
    };

    // The page, or a message saying why there is none (duplicate or empty
    // names, pictures that do not fit in maxSide x maxSide).
    static std::variant<Page, std::string> build(std::vector<Sprite> sprites, const Options& options);
};

} // namespace tools::support
