#pragma once

#include "platform/display/Forward.h"
#include "platform/display/IBitmapDrawable.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/NativeObject.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::utils {
class ByteArray;
}

namespace platform::filters {
class BitmapFilter;
}

namespace platform::display {

// The runtime's CPU image: width × height pixels held as straight-alpha ARGB
// words (0xAARRGGBB, rows from the top). An opaque bitmap (transparent false)
// keeps every alpha at 0xFF whatever is written into it.
//
// Rectangles and points given in pixels are cut to whole pixels towards zero and
// clipped to the bitmap; parts outside are ignored. After dispose() every pixel
// operation throws ArgumentError #2015, as the runtime does; width and height
// then read 0.
class BitmapData : public lang::NativeObject, public IBitmapDrawable {
  public:
    // The runtime's limits: at most 8191 pixels a side and 16,777,215 in all.
    static constexpr int MAX_SIDE = 8191;
    static constexpr int64_t MAX_PIXELS = 16777215;
    // Whether a bitmap of this size may be made (decoders ask before allocating).
    static bool fits(int64_t width, int64_t height) {
        return width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE &&
               width * height <= MAX_PIXELS;
    }

    // Throws ArgumentError #2015 for sizes outside the limits.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    static BitmapDataPtr make(int width, int height, bool transparent = true,
                              uint32_t fillColor = 0xFFFFFFFF) {
        return std::make_shared<BitmapData>(width, height, transparent, fillColor);
    }

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    geom::Rectangle rect() const { return {0, 0, double(mWidth), double(mHeight)}; }
    bool transparent() const { return mTransparent; }
    bool disposed() const { return mDisposed; }

    // The pixels, row by row, as straight ARGB words. On a little-endian machine
    // the bytes of each word lie in memory as B, G, R, A: the GPU's "bgra".
    const uint32_t* data() const;
    // Handing out writable pixels counts as a change: take the pointer again
    // for each batch of writes, so that whoever caches a picture of this
    // bitmap sees them.
    uint32_t* data();
    // Stamped anew at every change to the pixels (writes, draws, disposal)
    // from one count for all bitmaps, so no two states of any bitmaps share a
    // stamp: an equal stamp means the same pixels, and a cached picture of
    // them still holds, even where a new bitmap took a freed one's address.
    uint64_t changes() const { return mChanges; }

    // 0xRRGGBB of a pixel (0 outside); setPixel keeps the pixel's alpha.
    uint32_t getPixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t color);
    // 0xAARRGGBB of a pixel (0 outside).
    uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, uint32_t color);

    // The pixels of the part of `rect` inside the bitmap as bytes A, R, G, B per
    // pixel, rows from the top; the result's position is 0.
    std::shared_ptr<utils::ByteArray> getPixels(const geom::Rectangle& rect) const;
    // Appends the same bytes to `out` at its position.
    void copyPixelsToByteArray(const geom::Rectangle& rect, utils::ByteArray& out) const;
    // Reads 4 bytes a pixel (A, R, G, B) from `bytes` at its position into the
    // part of `rect` inside the bitmap. When the bytes run out, the pixels read
    // so far stay written and EOFError #2030 is thrown.
    void setPixels(const geom::Rectangle& rect, utils::ByteArray& bytes);

    // Copies a rectangle of `source` to `destPoint` without blending (with
    // mergeAlpha, the source is laid over the destination by its alpha).
    // Copying within one bitmap works with overlapping rectangles.
    void copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                    bool mergeAlpha = false);
    void fillRect(const geom::Rectangle& rect, uint32_t color);
    void colorTransform(const geom::Rectangle& rect, const geom::ColorTransform& transform);

    // Draws `source` (a bitmap, a text field, ...) into this bitmap through
    // `matrix`, with its colours transformed, blended by the mode's name (empty:
    // "normal") and clipped to `clipRect` in this bitmap's coordinates. A scaled
    // or rotated bitmap is sampled bilinearly with smoothing, by nearest pixel
    // without. Throws ArgumentError #2008 for an unknown blend mode.
    void draw(const IBitmapDrawable& source, const geom::Matrix* matrix = nullptr,
              const geom::ColorTransform* colorTransform = nullptr, std::string_view blendMode = {},
              const geom::Rectangle* clipRect = nullptr, bool smoothing = false);
    // As draw, with a StageQuality name; "low" draws vector edges unsmoothed.
    void drawWithQuality(const IBitmapDrawable& source, const geom::Matrix* matrix = nullptr,
                         const geom::ColorTransform* colorTransform = nullptr,
                         std::string_view blendMode = {}, const geom::Rectangle* clipRect = nullptr,
                         bool smoothing = false, std::string_view quality = {});

    // The smallest rectangle holding every pixel whose (pixel & mask) equals
    // `color` (findColor true) or differs from it (false); (0, 0, 0, 0) when
    // there is none.
    geom::Rectangle getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor = true) const;
    // The area a filter's effect covers when applied to `sourceRect`.
    geom::Rectangle generateFilterRect(const geom::Rectangle& sourceRect,
                                       const filters::BitmapFilter& filter) const;

    BitmapDataPtr clone() const;
    // Frees the pixels; may be called more than once.
    void dispose();

    // Runtime no-ops, kept for callers that batch their writes.
    void lock() {}
    void unlock() {}

    geom::Rectangle drawBounds() const override { return rect(); }
    void drawWithCairo(cairo_t* cr, const DrawOptions& options) const override;

  private:
    // The next change stamp: the one count all bitmaps draw from (bitmaps may
    // be made off the loop thread, by decoders).
    static uint64_t nextStamp();

    struct PixelBox {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
    };
    // `rect` cut to whole pixels and clipped to the bitmap.
    PixelBox clip(const geom::Rectangle& rect) const;
    void checkAlive() const;
    uint32_t stored(uint32_t argb) const { return mTransparent ? argb : (argb | 0xFF000000u); }
    void drawImpl(const IBitmapDrawable& source, const geom::Matrix* matrix,
                  const geom::ColorTransform* colorTransform, std::string_view blendMode,
                  const geom::Rectangle* clipRect, const DrawOptions& options);

    int mWidth;
    int mHeight;
    bool mTransparent;
    bool mDisposed = false;
    std::vector<uint32_t> mPixels;
    uint64_t mChanges;
    // The pixels premultiplied, as Cairo takes them, kept for a bitmap drawn
    // often; they hold while mKeptStamp equals mChanges.
    mutable std::vector<uint32_t> mKeptPremultiplied;
    mutable uint64_t mKeptStamp = 0;
};

} // namespace platform::display
