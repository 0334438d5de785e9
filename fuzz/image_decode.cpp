// Any bytes as a picture file: decoding gives a bitmap within the size limits or
// null, never a crash; a decoded bitmap survives a PNG round trip unchanged.
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/utils/ByteArray.h"

#include <cstddef>
#include <cstdint>

using platform::display::BitmapData;
using platform::display::ImageCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bitmap = ImageCodec::decode(data, size);
    if (!bitmap) return 0;
    if (bitmap->width() > BitmapData::MAX_SIDE || bitmap->height() > BitmapData::MAX_SIDE) __builtin_trap();
    auto again = ImageCodec::decode(*ImageCodec::encodePng(*bitmap));
    if (!again || again->width() != bitmap->width() || again->height() != bitmap->height()) __builtin_trap();
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x)
            if (again->getPixel32(x, y) != bitmap->getPixel32(x, y)) __builtin_trap();
    return 0;
}
