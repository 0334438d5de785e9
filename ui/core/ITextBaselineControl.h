#pragma once

#include "ui/core/IUIControl.h"

namespace ui::core {

// A control that can say where the baseline of its first line of text lies, so
// that its owner can line it up with other text.
class ITextBaselineControl : public virtual IUIControl {
  public:
    // From the control's top edge, in its own coordinates; 0 while there is
    // nothing to measure yet.
    virtual double baseline() const = 0;
};

} // namespace ui::core
