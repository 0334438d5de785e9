#pragma once

#include "ui/controls/IScrollBar.h"

#include <string>
#include <string_view>

namespace ui::controls {

// A scroll bar the scroller can turn: "horizontal" or "vertical".
class IDirectionalScrollBar : public IScrollBar {
  public:
    virtual const std::string& direction() const = 0;
    virtual void setDirection(std::string_view value) = 0;
};

} // namespace ui::controls
