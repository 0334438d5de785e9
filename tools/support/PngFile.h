#pragma once

#include "tools/support/RgbaImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tools::support {

// PNG reading and writing for the asset tools, through the runtime's image codec.
// Every picture becomes RGBA.
class PngFile {
  public:
    static std::optional<RgbaImage> decode(std::span<const uint8_t> bytes);
    static std::optional<RgbaImage> read(const std::string& path);
    static std::vector<uint8_t> encode(const RgbaImage& image);
};

} // namespace tools::support
