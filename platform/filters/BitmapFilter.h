#pragma once

#include "platform/filters/FilterImage.h"
#include "platform/filters/Forward.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/NativeObject.h"

namespace platform::filters {

// Base of the runtime's bitmap filters. Filters are values: settings plus the
// area their effect covers. Display objects and text fields keep copies.
//
// FIXME: only the blur, the glow and the drop shadow draw their effect on the
// CPU (applyTo); the others leave the picture as it is.
class BitmapFilter : public lang::NativeObject {
  public:
    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    virtual BitmapFilterPtr clone() const = 0;
    // The area the effect covers when applied to `source`.
    virtual geom::Rectangle generateRect(const geom::Rectangle& source) const { return source; }
    // Draws the effect into `image` in place; the image must already hold the
    // area generateRect gives, in device pixels.
    virtual void applyTo(const FilterImage& image) const { (void)image; }

  protected:
    // How far a blur of the given strength and quality spreads past each edge:
    // `quality` box passes, each reaching half its width.
    static double blurSpread(double blur, int quality);
};

} // namespace platform::filters
