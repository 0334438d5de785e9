#pragma once

#include "platform/geom/Rectangle.h"

// Cairo's own declaration of its context type; the full header stays out of
// every file that only sees bitmaps.
typedef struct _cairo cairo_t;

namespace platform::display {

// What BitmapData::draw can draw: bitmaps, text fields and, with the classic
// display list, shapes. Each draws itself with Cairo in its own coordinates; the
// caller has set the transformation, clip and target.
class IBitmapDrawable {
  public:
    struct DrawOptions {
        // Bilinear filtering of scaled bitmaps (nearest pixel otherwise).
        bool smoothing = false;
        // Antialiased vector edges (off at the "low" quality).
        bool antialias = true;
        // The picture is drawn again every frame (the overlay): a bitmap keeps
        // its premultiplied copy until its pixels change instead of making it
        // anew for each drawing.
        bool redrawnOften = false;
    };

    virtual ~IBitmapDrawable() = default;

    // The area the object may paint, in its own coordinates.
    virtual geom::Rectangle drawBounds() const = 0;
    virtual void drawWithCairo(cairo_t* cr, const DrawOptions& options) const = 0;
};

} // namespace platform::display
