#pragma once

#include "platform/display/Forward.h"

#include <cstdint>
#include <string>

namespace platform::display {

// JPEG through libjpeg-turbo. Every fault the library reports, its warnings about
// corrupt or missing data included, makes the whole file a decode error: a
// damaged avatar is refused rather than shown half grey. Used by ImageCodec.
class JpegDecoder {
  public:
    // Null with the reason in `error` for a damaged, truncated or oversized file.
    static BitmapDataPtr decode(const uint8_t* bytes, size_t length, std::string& error);

    // No real file has more scans than this; a file made of thousands of empty
    // progressive scans would otherwise keep the loop busy for minutes.
    static constexpr int MAX_SCANS = 500;
};

} // namespace platform::display
