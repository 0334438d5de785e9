#pragma once

#include "ui/core/IUIControl.h"

#include <memory>

namespace ui::controls::supportclasses {

// What a scroller needs of the one child it scrolls. After validation the
// child's width and height are the size of its whole content; the visible size
// is the window the scroller shows of it (NaN lets the child choose).
class IViewPort : public virtual core::IUIControl {
  public:
    virtual double visibleWidth() const = 0;
    virtual void setVisibleWidth(double value) = 0;
    virtual double minVisibleWidth() const = 0;
    virtual void setMinVisibleWidth(double value) = 0;
    virtual double maxVisibleWidth() const = 0;
    virtual void setMaxVisibleWidth(double value) = 0;
    virtual double visibleHeight() const = 0;
    virtual void setVisibleHeight(double value) = 0;
    virtual double minVisibleHeight() const = 0;
    virtual void setMinVisibleHeight(double value) = 0;
    virtual double maxVisibleHeight() const = 0;
    virtual void setMaxVisibleHeight(double value) = 0;
    virtual double contentX() const = 0;
    virtual double contentY() const = 0;
    virtual double horizontalScrollPosition() const = 0;
    virtual void setHorizontalScrollPosition(double value) = 0;
    virtual double verticalScrollPosition() const = 0;
    virtual void setVerticalScrollPosition(double value) = 0;
    virtual double horizontalScrollStep() const = 0;
    virtual double verticalScrollStep() const = 0;
};

using IViewPortPtr = std::shared_ptr<IViewPort>;

} // namespace ui::controls::supportclasses
