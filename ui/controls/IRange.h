#pragma once

#include "ui/core/IUIControl.h"

namespace ui::controls {

// A control that shows a value inside a range.
class IRange : public virtual core::IUIControl {
  public:
    virtual double minimum() const = 0;
    virtual void setMinimum(double value) = 0;
    virtual double maximum() const = 0;
    virtual void setMaximum(double value) = 0;
    virtual double value() const = 0;
    virtual void setValue(double value) = 0;
    virtual double step() const = 0;
    virtual void setStep(double value) = 0;
};

} // namespace ui::controls
