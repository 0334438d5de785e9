#pragma once

#include "platform/geom/Point.h"
#include "ui/core/ITextBaselineControl.h"

#include <optional>
#include <string>

namespace ui::core {

// Shows a text, however it is drawn: controls with captions hold one, made by a
// factory, and never depend on the way it draws.
class ITextRenderer : public ITextBaselineControl {
  public:
    // No value is the runtime's null; renderers that cannot hold null keep "".
    virtual std::optional<std::string> text() const = 0;
    // A different value invalidates "data".
    virtual void setText(std::optional<std::string> value) = 0;
    virtual bool wordWrap() const = 0;
    // A different value invalidates "styles".
    virtual void setWordWrap(bool value) = 0;
    // The size the text needs, into `result`, which is returned. With both
    // explicit sizes set, those sizes, whatever the text.
    virtual platform::geom::Point& measureText(platform::geom::Point& result) = 0;
    platform::geom::Point measureText() {
        platform::geom::Point result;
        measureText(result);
        return result;
    }
};

} // namespace ui::core
