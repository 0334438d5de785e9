#pragma once

#include "ui/controls/IRange.h"

#include <memory>

namespace ui::controls {

// What a scroller's bar factories make: a range that also shows how much of it
// one page covers.
class IScrollBar : public IRange {
  public:
    virtual double page() const = 0;
    virtual void setPage(double value) = 0;
};

using IScrollBarPtr = std::shared_ptr<IScrollBar>;

} // namespace ui::controls
