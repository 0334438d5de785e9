#pragma once

#include "platform/filters/Forward.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/NativeObject.h"

namespace platform::filters {

// Base of the runtime's bitmap filters. Filters are values: settings plus the
// area their effect covers. Display objects and text fields keep copies.
//
// FIXME: the effects themselves are not drawn on the CPU yet; only the bounds
// they add are known.
class BitmapFilter : public lang::NativeObject {
  public:
    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    virtual BitmapFilterPtr clone() const = 0;
    // The area the effect covers when applied to `source`.
    virtual geom::Rectangle generateRect(const geom::Rectangle& source) const { return source; }

  protected:
    // How far a blur of the given strength and quality spreads past each edge:
    // `quality` box passes, each reaching half its width.
    static double blurSpread(double blur, int quality);
};

} // namespace platform::filters
