#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Forward.h"

#include <string>
#include <string_view>

namespace platform::display {

// The runtime's picture holder: a display object showing a BitmapData, shared
// with whoever else holds it. Its content is the bitmap data's rectangle, so
// its width and height are that size scaled.
class Bitmap : public DisplayObject {
  public:
    explicit Bitmap(BitmapDataPtr bitmapData = nullptr, std::string_view pixelSnapping = "auto",
                    bool smoothing = false);

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const BitmapDataPtr& bitmapData() const { return mBitmapData; }
    void setBitmapData(BitmapDataPtr data) { mBitmapData = std::move(data); }
    // "auto", "always" or "never"; others throw ArgumentError #2008.
    const std::string& pixelSnapping() const { return mPixelSnapping; }
    void setPixelSnapping(const std::string& mode);
    bool smoothing() const { return mSmoothing; }
    void setSmoothing(bool s) { mSmoothing = s; }

    // The bitmap data's rectangle; empty without one (or after it was disposed).
    geom::Rectangle drawBounds() const override;
    void drawWithCairo(cairo_t* cr, const DrawOptions& options) const override;

  private:
    BitmapDataPtr mBitmapData;
    std::string mPixelSnapping;
    bool mSmoothing;
};

} // namespace platform::display
