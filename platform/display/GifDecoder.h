#pragma once

#include "platform/display/Forward.h"

#include <cstdint>
#include <string>

namespace platform::display {

// The first frame of a GIF through giflib, on a transparent canvas of the file's
// screen size. Used by ImageCodec.
class GifDecoder {
  public:
    // Null with the reason in `error` for a damaged, truncated or oversized file.
    static BitmapDataPtr decode(const uint8_t* bytes, size_t length, std::string& error);
};

} // namespace platform::display
