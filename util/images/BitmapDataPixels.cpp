/*
 * Takes the pixel pointer and the size once, at construction; no pixels are copied.
 */
#include "util/images/BitmapDataPixels.h"

#include "platform/display/BitmapData.h"

namespace util::images {

BitmapDataPixels::BitmapDataPixels(const platform::display::BitmapData& bitmap)
    : mPixels(bitmap.data()), mWidth(bitmap.width()), mHeight(bitmap.height()) {}

} // namespace util::images
