#pragma once

#include "platform/geom/Point.h"
#include "ui/core/ITextBaselineControl.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui::core {

// Edits a text, in whatever native object types it: the text input holds one,
// made by a factory. An editor dispatches "change" after every change of its
// text, and "focusIn", "focusOut" and "enter".
class ITextEditor : public ITextBaselineControl {
  public:
    // Null is stored as "".
    virtual std::string text() const = 0;
    virtual void setText(const std::string& value) = 0;
    virtual bool displayAsPassword() const = 0;
    virtual void setDisplayAsPassword(bool value) = 0;
    virtual int32_t maxChars() const = 0;
    virtual void setMaxChars(int32_t value) = 0;
    // Null accepts every character, "" none.
    virtual std::optional<std::string> restrict() const = 0;
    virtual void setRestrict(const std::optional<std::string>& value) = 0;
    virtual bool isEditable() const = 0;
    virtual void setIsEditable(bool value) = 0;
    // Whether focus waits for the end of the touch that asks for it.
    virtual bool setTouchFocusOnEndedPhase() const = 0;
    virtual int32_t selectionBeginIndex() const = 0;
    virtual int32_t selectionEndIndex() const = 0;
    // `position`, when given, is where the touch that asked for focus landed.
    virtual void setFocus(const platform::geom::Point* position = nullptr) = 0;
    virtual void clearFocus() = 0;
    virtual void selectRange(int32_t startIndex, int32_t endIndex) = 0;
    virtual platform::geom::Point& measureText(platform::geom::Point& result) = 0;
};

} // namespace ui::core
