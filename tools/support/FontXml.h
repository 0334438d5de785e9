#pragma once

#include "tools/support/FontBuilder.h"

#include <string>

namespace tools::support {

// The bitmap-font description: "info" (face, size, smooth), "common" (lineHeight,
// base, page size), the page file, one "char" per glyph and one "kerning" per pair.
class FontXml {
  public:
    static std::string write(const FontBuilder::Font& font, const std::string& face, int size, bool smooth,
                             const std::string& pageFile);
};

} // namespace tools::support
