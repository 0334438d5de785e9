/*
 * Implements a display object that keeps no pixels itself: bounds and drawing are both delegated
 * to the shared BitmapData. Since that data can be disposed while still held here, both check for
 * it first and then act as if there were none.
 */
#include "platform/display/Bitmap.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

namespace platform::display {

Bitmap::Bitmap(BitmapDataPtr bitmapData, std::string_view pixelSnapping, bool smoothing)
    : mBitmapData(std::move(bitmapData)), mSmoothing(smoothing) {
    // Goes through the setter so that a wrong mode throws from the constructor too.
    setPixelSnapping(std::string(pixelSnapping));
}

lang::ClassInfo& Bitmap::staticClassInfo() {
    static lang::ClassInfo info("platform.display::Bitmap", &DisplayObject::staticClassInfo());
    return info;
}

void Bitmap::registerClass() {
    auto& info = staticClassInfo();
    using B = Bitmap;
    info.property<B>("bitmapData", &B::bitmapData, &B::setBitmapData)
        .property<B>("pixelSnapping", &B::pixelSnapping, &B::setPixelSnapping)
        .property<B>("smoothing", &B::smoothing, &B::setSmoothing)
        .setFactory([] { return std::make_shared<B>(); });
}

void Bitmap::setPixelSnapping(const std::string& mode) {
    // Checked before the assignment, so a rejected mode leaves the old one in place. The
    // comparison is case-sensitive.
    if (mode != "auto" && mode != "always" && mode != "never")
        throw lang::ArgumentError("Error #2008: Parameter pixelSnapping must be one of the accepted values.",
                                  2008);
    mPixelSnapping = mode;
}

geom::Rectangle Bitmap::drawBounds() const {
    return mBitmapData && !mBitmapData->disposed() ? mBitmapData->rect() : geom::Rectangle();
}

void Bitmap::drawWithCairo(cairo_t* cr, const DrawOptions& options) const {
    if (mBitmapData && !mBitmapData->disposed()) mBitmapData->drawWithCairo(cr, options);
}

} // namespace platform::display
