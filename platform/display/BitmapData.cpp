#include "platform/display/BitmapData.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

#include <algorithm>
#include <cmath>

namespace platform::display {

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : mWidth(width), mHeight(height), mTransparent(transparent) {
    if (width <= 0 || height <= 0) throw lang::ArgumentError("Error #2015: Invalid BitmapData.", 2015);
    mPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height),
                   premultiply(transparent ? fillColor : (fillColor | 0xFF000000u)));
}

lang::ClassInfo& BitmapData::staticClassInfo() {
    static lang::ClassInfo info("platform.display::BitmapData", &lang::NativeObject::staticClassInfo());
    static const bool filled = [] {
        info.property<BitmapData>("width", &BitmapData::width)
            .property<BitmapData>("height", &BitmapData::height)
            .property<BitmapData>("transparent", &BitmapData::transparent);
        return true;
    }();
    (void)filled;
    return info;
}

uint32_t BitmapData::premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 0xFF) return argb;
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) |
           scale(argb & 0xFF);
}

uint32_t BitmapData::unpremultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 0xFF) return argb;
    if (a == 0) return 0;
    auto scale = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) |
           scale(argb & 0xFF);
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || mPixels.empty()) return 0;
    return unpremultiply(mPixels[static_cast<size_t>(y) * mWidth + x]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || mPixels.empty()) return;
    mPixels[static_cast<size_t>(y) * mWidth + x] = premultiply(mTransparent ? argb : (argb | 0xFF000000u));
}

void BitmapData::fillRect(const geom::Rectangle& rect, uint32_t argb) {
    const geom::Rectangle area = rect.intersection(this->rect());
    if (area.isEmpty() || mPixels.empty()) return;
    const uint32_t value = premultiply(mTransparent ? argb : (argb | 0xFF000000u));
    const int x0 = static_cast<int>(std::floor(area.x)), y0 = static_cast<int>(std::floor(area.y));
    const int x1 = static_cast<int>(std::ceil(area.right())), y1 = static_cast<int>(std::ceil(area.bottom()));
    for (int y = y0; y < y1; ++y)
        std::fill_n(mPixels.begin() + static_cast<size_t>(y) * mWidth + x0, x1 - x0, value);
}

void BitmapData::dispose() {
    mPixels.clear();
    mPixels.shrink_to_fit();
    mWidth = mHeight = 0;
}

} // namespace platform::display
