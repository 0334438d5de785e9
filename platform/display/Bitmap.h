#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/Forward.h"
#include "platform/display/IBitmapDrawable.h"
#include "platform/lang/NativeObject.h"

#include <string>
#include <string_view>

namespace platform::display {

// The runtime's picture holder: shows a BitmapData, shared with whoever else
// holds it.
//
// FIXME: becomes a display object of the classic display list (position,
// scale, alpha, parent) when that list arrives.
class Bitmap : public lang::NativeObject, public IBitmapDrawable {
public:
    explicit Bitmap(BitmapDataPtr bitmapData = nullptr, std::string_view pixelSnapping = "auto",
                    bool smoothing = false);

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const BitmapDataPtr& bitmapData() const { return mBitmapData; }
    void setBitmapData(BitmapDataPtr data) { mBitmapData = std::move(data); }
    // "auto", "always" or "never"; others throw ArgumentError #2008.
    const std::string& pixelSnapping() const { return mPixelSnapping; }
    void setPixelSnapping(const std::string& mode);
    bool smoothing() const { return mSmoothing; }
    void setSmoothing(bool s) { mSmoothing = s; }

    // The bitmap data's size; 0 without one (or after it was disposed).
    double width() const;
    double height() const;

    geom::Rectangle drawBounds() const override { return {0, 0, width(), height()}; }
    void drawWithCairo(cairo_t* cr, const DrawOptions& options) const override;

private:
    BitmapDataPtr mBitmapData;
    std::string mPixelSnapping;
    bool mSmoothing;
};

} // namespace platform::display
