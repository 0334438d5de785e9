#pragma once

#include "platform/geom/ColorTransform.h"

#include <cstdint>

namespace platform::display {

// Conversions between the runtime's straight-alpha ARGB words (what BitmapData
// stores) and the premultiplied ARGB words that Cairo draws on. Both are
// 0xAARRGGBB in a native 32-bit word.
struct PixelFormat {
    static constexpr uint32_t alpha(uint32_t p) { return p >> 24; }

    static constexpr uint32_t premultiply(uint32_t p) {
        uint32_t a = p >> 24;
        if (a == 255) return p;
        if (a == 0) return 0;
        auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
        return (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
    }

    static constexpr uint32_t unpremultiply(uint32_t p) {
        uint32_t a = p >> 24;
        if (a == 255) return p;
        if (a == 0) return 0;
        auto div = [a](uint32_t c) {
            uint32_t v = (c * 255 + a / 2) / a;
            return v > 255 ? 255u : v;
        };
        return (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
    }

    // A colour transform of a straight pixel: each channel × multiplier + offset,
    // kept within 0..255 and cut to a whole value.
    static uint32_t transform(uint32_t p, const geom::ColorTransform& ct) {
        auto channel = [](uint32_t c, double mult, double offset) {
            double v = c * mult + offset;
            if (!(v > 0)) return 0u;
            return v >= 255 ? 255u : static_cast<uint32_t>(v);
        };
        return (channel(p >> 24, ct.alphaMultiplier, ct.alphaOffset) << 24) |
               (channel((p >> 16) & 0xFF, ct.redMultiplier, ct.redOffset) << 16) |
               (channel((p >> 8) & 0xFF, ct.greenMultiplier, ct.greenOffset) << 8) |
               channel(p & 0xFF, ct.blueMultiplier, ct.blueOffset);
    }
};

} // namespace platform::display
