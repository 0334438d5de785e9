#pragma once

#include "tools/support/AtlasBuilder.h"

#include <string>
#include <vector>

namespace tools::support {

// The atlas description the texture atlas reads: a "TextureAtlas" root holding
// one "SubTexture" per region, in pixels of the page. Frame attributes appear
// only for trimmed regions, "rotated" only for turned ones.
class AtlasXml {
  public:
    static std::string write(const std::vector<AtlasBuilder::Region>& regions, const std::string& imagePath);
};

} // namespace tools::support
