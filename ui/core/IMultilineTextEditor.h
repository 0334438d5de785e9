#pragma once

#include "ui/core/ITextEditor.h"

namespace ui::core {

// An editor that may take more than one line; the text input lets such an
// editor fill the height it is given.
class IMultilineTextEditor : public ITextEditor {
  public:
    virtual bool multiline() const = 0;
    virtual void setMultiline(bool value) = 0;
};

} // namespace ui::core
