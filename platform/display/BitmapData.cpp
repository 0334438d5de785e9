/*
 * Implements the pixel store and its CPU operations on one vector of ARGB words, row after row. A
 * typical writer checks that the bitmap is alive, takes a new change stamp, clips its rectangle to
 * whole pixels inside the bitmap and then loops over rows. Colours coming in pass through stored()
 * or an equivalent step, which keeps an opaque bitmap's alpha at 0xFF. The stamps come from one
 * atomic counter, so a cache can compare them across bitmaps.
 */
#include "platform/display/BitmapData.h"

#include "platform/display/PixelFormat.h"
#include "platform/filters/BitmapFilter.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace platform::display {

using geom::Rectangle;
using lang::ClassInfo;
using lang::NativeObject;
using lang::Value;

namespace {

lang::ArgumentError invalidBitmapData() {
    return lang::ArgumentError("Error #2015: Invalid BitmapData.", 2015);
}

// A coordinate in pixels, cut towards zero; NaN and huge values cannot overflow.
int64_t pixelCoord(double v) {
    // NaN has to go first: clamp would let it through, and casting it to an integer is undefined.
    // The limit of 1e12 leaves ample room for sums such as x + width in 64 bits. For example 3.9
    // gives 3 and -0.5 gives 0.
    if (std::isnan(v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -1e12, 1e12));
}

// Straight-alpha "over" for copyPixels with mergeAlpha.
uint32_t over(uint32_t src, uint32_t dst) {
    uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0) return dst;
    uint32_t da = dst >> 24;
    // Colours are weighted by alpha and divided by the resulting alpha, since the words are not
    // premultiplied. Half-covering red 0x80FF0000 over opaque blue 0xFF0000FF has sa = 128 and da
    // = 255, so outA255 = 128 * 255 + 255 * 127 = 65025. That gives alpha 255, red 128 and blue
    // 127: 0xFF80007F. The largest sum in mix is about 255 cubed, well within 32 bits.
    uint32_t outA255 = sa * 255 + da * (255 - sa); // alpha × 255
    if (outA255 == 0) return 0;
    auto mix = [&](int shift) {
        uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return (s * sa * 255 + d * da * (255 - sa) + outA255 / 2) / outA255;
    };
    return (((outA255 + 127) / 255) << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
}

} // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : mWidth(width), mHeight(height), mTransparent(transparent), mChanges(nextStamp()) {
    // Must come before the allocation: a negative or zero side, or too many pixels, throws here
    // and never reaches the size calculation.
    if (!fits(width, height)) throw invalidBitmapData();
    mPixels.assign(size_t(width) * height, stored(fillColor));
}

uint64_t BitmapData::nextStamp() {
    // The first stamp is 1, so the initial mKeptStamp of 0 matches no bitmap's stamp. Relaxed
    // order is enough because only the uniqueness of the number matters, not the order of other
    // memory accesses.
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

ClassInfo& BitmapData::staticClassInfo() {
    static ClassInfo info("platform.display::BitmapData", &NativeObject::staticClassInfo());
    return info;
}

void BitmapData::registerClass() {
    auto& info = staticClassInfo();
    using B = BitmapData;
    auto self = [](NativeObject& o) -> B& { return static_cast<B&>(o); };
    // A missing argument becomes a default Value instead of a read past the end of the span.
    auto arg = [](std::span<const Value> a, size_t i) { return i < a.size() ? a[i] : Value(); };
    info.property<B>("width", &B::width)
        .property<B>("height", &B::height)
        .property<B>("transparent", &B::transparent)
        .addMethod("getPixel",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return Value(self(o).getPixel(arg(a, 0).toInt32(), arg(a, 1).toInt32()));
                   })
        .addMethod("getPixel32",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return Value(self(o).getPixel32(arg(a, 0).toInt32(), arg(a, 1).toInt32()));
                   })
        .addMethod("setPixel",
                   [=](NativeObject& o, std::span<const Value> a) {
                       self(o).setPixel(arg(a, 0).toInt32(), arg(a, 1).toInt32(), arg(a, 2).toUint32());
                       return Value();
                   })
        .addMethod("setPixel32",
                   [=](NativeObject& o, std::span<const Value> a) {
                       self(o).setPixel32(arg(a, 0).toInt32(), arg(a, 1).toInt32(), arg(a, 2).toUint32());
                       return Value();
                   })
        .addMethod("clone", [=](NativeObject& o, std::span<const Value>) { return Value(self(o).clone()); })
        .addMethod("dispose", [=](NativeObject& o, std::span<const Value>) {
            self(o).dispose();
            return Value();
        });
}

void BitmapData::checkAlive() const {
    if (mDisposed) throw invalidBitmapData();
}

const uint32_t* BitmapData::data() const {
    checkAlive();
    return mPixels.data();
}

// Overload resolution picks this version for a non-const bitmap even when the caller only reads,
// and the stamp is renewed then too.
uint32_t* BitmapData::data() {
    checkAlive();
    mChanges = nextStamp();
    return mPixels.data();
}

BitmapData::PixelBox BitmapData::clip(const Rectangle& r) const {
    // Origin and size are truncated separately before they are added: x = 1.9 with width 2.9
    // covers columns 1 and 2. In a bitmap 8 wide, x = -3 with width 10 ends at 7, so the box
    // starts at 0 and is 7 wide.
    int64_t x0 = pixelCoord(r.x), y0 = pixelCoord(r.y);
    int64_t x1 = x0 + pixelCoord(r.width), y1 = y0 + pixelCoord(r.height);
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, mWidth);
    y1 = std::min<int64_t>(y1, mHeight);
    // The box returned here is all zeros, so callers' row loops simply do not run. Past this test
    // the values lie within the bitmap, which makes the narrowing to int lossless.
    if (x1 <= x0 || y1 <= y0) return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

uint32_t BitmapData::getPixel(int x, int y) const {
    return getPixel32(x, y) & 0xFFFFFF;
}

void BitmapData::setPixel(int x, int y, uint32_t color) {
    checkAlive();
    // The stamp is renewed before the bounds test, so a write outside the bitmap counts as a
    // change though no pixel is altered.
    mChanges = nextStamp();
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    uint32_t& p = mPixels[size_t(y) * mWidth + x];
    // The old alpha is kept, so an opaque pixel stays opaque without stored().
    p = (p & 0xFF000000u) | (color & 0xFFFFFF);
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    checkAlive();
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    return mPixels[size_t(y) * mWidth + x];
}

void BitmapData::setPixel32(int x, int y, uint32_t color) {
    checkAlive();
    mChanges = nextStamp();
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    mPixels[size_t(y) * mWidth + x] = stored(color);
}

std::shared_ptr<utils::ByteArray> BitmapData::getPixels(const Rectangle& rect) const {
    auto out = utils::ByteArray::make();
    copyPixelsToByteArray(rect, *out);
    // Writing left the position at the end; rewind so that the caller reads from the first pixel.
    out->setPosition(0);
    return out;
}

void BitmapData::copyPixelsToByteArray(const Rectangle& rect, utils::ByteArray& out) const {
    checkAlive();
    PixelBox box = clip(rect);
    if (box.empty()) return;
    std::vector<uint8_t> row(size_t(box.width) * 4);
    for (int y = box.y; y < box.y + box.height; ++y) {
        const uint32_t* src = mPixels.data() + size_t(y) * mWidth + box.x;
        for (int i = 0; i < box.width; ++i) {
            uint32_t p = src[i];
            // Shifting fixes the order A, R, G, B on any machine: 0x80FF0010 becomes the bytes 80
            // FF 00 10.
            row[i * 4] = uint8_t(p >> 24);
            row[i * 4 + 1] = uint8_t(p >> 16);
            row[i * 4 + 2] = uint8_t(p >> 8);
            row[i * 4 + 3] = uint8_t(p);
        }
        out.writeRaw(row.data(), row.size());
    }
}

void BitmapData::setPixels(const Rectangle& rect, utils::ByteArray& bytes) {
    checkAlive();
    mChanges = nextStamp();
    PixelBox box = clip(rect);
    for (int y = box.y; y < box.y + box.height; ++y) {
        uint32_t* dst = mPixels.data() + size_t(y) * mWidth + box.x;
        for (int i = 0; i < box.width; ++i) {
            // Tested before each pixel, so one to three leftover bytes are not consumed.
            if (bytes.bytesAvailable() < 4)
                throw lang::EOFError("Error #2030: End of file was encountered.", 2030);
            dst[i] = stored(bytes.readUnsignedInt());
        }
    }
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect,
                            const geom::Point& destPoint, bool mergeAlpha) {
    checkAlive();
    source.checkAlive();
    mChanges = nextStamp();
    int64_t sx = pixelCoord(sourceRect.x), sy = pixelCoord(sourceRect.y);
    int64_t w = pixelCoord(sourceRect.width), h = pixelCoord(sourceRect.height);
    int64_t dx = pixelCoord(destPoint.x), dy = pixelCoord(destPoint.y);
    // Cut the source rectangle to the source, then the destination to this
    // bitmap, moving the other side along.
    auto cut = [](int64_t& a, int64_t& b, int64_t& len, int64_t limit) {
        // A start before 0 shortens the run and moves the other side by the same amount: sx = -3,
        // dx = 5, w = 10 become 0, 8 and 7. The length may turn negative here, which is why it is
        // tested after all four cuts.
        if (a < 0) {
            b -= a;
            len += a;
            a = 0;
        }
        len = std::min(len, limit - a);
    };
    cut(sx, dx, w, source.mWidth);
    cut(sy, dy, h, source.mHeight);
    // Cutting the destination moves the source start forward and shortens the length equally, so
    // the source end stays within the limit set above.
    cut(dx, sx, w, mWidth);
    cut(dy, sy, h, mHeight);
    if (w <= 0 || h <= 0) return;

    // Within one bitmap the rectangles may overlap: read from a copy.
    std::vector<uint32_t> copy;
    const uint32_t* src = source.mPixels.data();
    int srcStride = source.mWidth;
    if (&source == this) {
        copy.resize(size_t(w) * h);
        for (int64_t y = 0; y < h; ++y)
            std::memcpy(copy.data() + y * w, src + (sy + y) * srcStride + sx, size_t(w) * 4);
        // The copy holds just the cut rectangle, packed, so its stride is w and its origin is 0,
        // 0.
        src = copy.data();
        srcStride = int(w);
        sx = sy = 0;
    }
    for (int64_t y = 0; y < h; ++y) {
        const uint32_t* s = src + (sy + y) * srcStride + sx;
        uint32_t* d = mPixels.data() + (dy + y) * mWidth + dx;
        if (mergeAlpha) {
            for (int64_t i = 0; i < w; ++i)
                d[i] = stored(over(s[i], d[i]));
        } else if (mTransparent) {
            // The words can go over unchanged because this bitmap accepts any alpha. memcpy is
            // allowed since a copy within one bitmap reads from the separate buffer.
            std::memcpy(d, s, size_t(w) * 4);
        } else {
            for (int64_t i = 0; i < w; ++i)
                d[i] = s[i] | 0xFF000000u;
        }
    }
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t color) {
    checkAlive();
    mChanges = nextStamp();
    PixelBox box = clip(rect);
    uint32_t v = stored(color);
    for (int y = box.y; y < box.y + box.height; ++y)
        std::fill_n(mPixels.data() + size_t(y) * mWidth + box.x, box.width, v);
}

// Each pixel is transformed from its stored value and written back in place, so repeated calls
// accumulate. In an opaque bitmap stored() overrides whatever alpha the transform yields.
void BitmapData::colorTransform(const Rectangle& rect, const geom::ColorTransform& transform) {
    checkAlive();
    mChanges = nextStamp();
    PixelBox box = clip(rect);
    for (int y = box.y; y < box.y + box.height; ++y) {
        uint32_t* row = mPixels.data() + size_t(y) * mWidth + box.x;
        for (int i = 0; i < box.width; ++i)
            row[i] = stored(PixelFormat::transform(row[i], transform));
    }
}

Rectangle BitmapData::getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor) const {
    checkAlive();
    // The limits start inverted, so the first match sets them all, and maxX stays -1 if nothing
    // matches.
    int minX = mWidth, minY = mHeight, maxX = -1, maxY = -1;
    for (int y = 0; y < mHeight; ++y) {
        const uint32_t* row = mPixels.data() + size_t(y) * mWidth;
        for (int x = 0; x < mWidth; ++x) {
            // Only the pixel is masked, not `color`: a bit set in `color` but not in `mask` means
            // that no pixel can be equal.
            if (((row[x] & mask) == color) != findColor) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            // Rows are visited downwards, so the latest match is the lowest.
            maxY = y;
        }
    }
    if (maxX < 0) return {};
    // The limits are inclusive, hence the + 1: matches at (2, 1) and (5, 3) give x = 2, y = 1,
    // width 4, height 3.
    return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

Rectangle BitmapData::generateFilterRect(const Rectangle& sourceRect,
                                         const filters::BitmapFilter& filter) const {
    checkAlive();
    // The rectangle is passed on as given, without clipping to the bitmap; no pixels are read.
    return filter.generateRect(sourceRect);
}

BitmapDataPtr BitmapData::clone() const {
    checkAlive();
    // The fill value does not matter, as the pixels are replaced next. The clone takes its own
    // stamp, so a cache treats it as a different picture despite the equal pixels.
    auto copy = std::make_shared<BitmapData>(mWidth, mHeight, mTransparent, 0);
    copy->mPixels = mPixels;
    return copy;
}

void BitmapData::dispose() {
    mDisposed = true;
    mChanges = nextStamp();
    mWidth = mHeight = 0;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // Calling dispose again just swaps empty vectors and renews the stamp.
    std::vector<uint32_t>().swap(mPixels);
    std::vector<uint32_t>().swap(mKeptPremultiplied);
}

} // namespace platform::display
