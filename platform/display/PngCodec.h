#pragma once

#include "platform/display/Forward.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::display {

// PNG through libpng's memory-to-memory interface, which keeps libpng's error
// jumps inside the library. Used by ImageCodec.
class PngCodec {
  public:
    // Null with the reason in `error` for a damaged, truncated or oversized file.
    static BitmapDataPtr decode(const uint8_t* bytes, size_t length, std::string& error);
    // `channels` is 3 (RGB) or 4 (RGBA); rows are `stride` bytes apart. Empty on failure.
    static std::vector<uint8_t> encode(const uint8_t* pixels, int width, int height, int channels,
                                       int stride);
};

} // namespace platform::display
