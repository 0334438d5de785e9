/*
 * Packs, combines and prints the eight numbers of a colour transform. Each channel is handled
 * apart from the others.
 */
#include "platform/geom/ColorTransform.h"

#include "platform/lang/NumberFormat.h"
#include "platform/lang/Value.h"

namespace platform::geom {

using lang::NumberFormat;

namespace {
// Offsets are Numbers; the colour packs them as the runtime's uint conversion would.
uint32_t channel(double offset) {
    // Keeping the low eight bits makes an offset wrap instead of clamp: 255 stays 255, but 256
    // gives 0.
    return lang::Value(offset).toUint32() & 0xFF;
}
} // namespace

uint32_t ColorTransform::color() const {
    return (channel(redOffset) << 16) | (channel(greenOffset) << 8) | channel(blueOffset);
}

void ColorTransform::setColor(uint32_t c) {
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (c >> 16) & 0xFF;
    greenOffset = (c >> 8) & 0xFF;
    blueOffset = c & 0xFF;
}

void ColorTransform::concat(const ColorTransform& s) {
    // Offsets come first because they need the multipliers as they were before the call. The
    // result acts like s followed by the old transform: with multiplier 0.5 and offset 10 here, 2
    // and 20 in s, the outcome is 1 and 20, so 100 becomes 120.
    redOffset = redOffset + redMultiplier * s.redOffset;
    greenOffset = greenOffset + greenMultiplier * s.greenOffset;
    blueOffset = blueOffset + blueMultiplier * s.blueOffset;
    alphaOffset = alphaOffset + alphaMultiplier * s.alphaOffset;
    redMultiplier *= s.redMultiplier;
    greenMultiplier *= s.greenMultiplier;
    blueMultiplier *= s.blueMultiplier;
    alphaMultiplier *= s.alphaMultiplier;
}

std::string ColorTransform::toString() const {
    auto n = [](double v) { return NumberFormat::toString(v); };
    return "(redMultiplier=" + n(redMultiplier) + ", greenMultiplier=" + n(greenMultiplier) +
           ", blueMultiplier=" + n(blueMultiplier) + ", alphaMultiplier=" + n(alphaMultiplier) +
           ", redOffset=" + n(redOffset) + ", greenOffset=" + n(greenOffset) +
           ", blueOffset=" + n(blueOffset) + ", alphaOffset=" + n(alphaOffset) + ")";
}

} // namespace platform::geom
