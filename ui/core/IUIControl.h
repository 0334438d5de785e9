/*
 * Defines the abstract interface through which a control's size limits, enabled state, names and
 * styling are reached. It builds on IValidating, so the validation queue can handle a control
 * without knowing these members.
 */
#pragma once

#include "ui/core/IValidating.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui::skins {
class IStyleProvider;
}

namespace ui::core {

class TokenList;

// The members every control adds to the display object's own (which are the
// members of scene::display::DisplayObject itself).
class IUIControl : public IValidating {
  public:
    virtual double minWidth() const = 0;
    virtual void setMinWidth(double value) = 0;
    virtual double minHeight() const = 0;
    virtual void setMinHeight(double value) = 0;
    virtual double maxWidth() const = 0;
    virtual void setMaxWidth(double value) = 0;
    virtual double maxHeight() const = 0;
    virtual void setMaxHeight(double value) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setIsEnabled(bool value) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isCreated() const = 0;
    // This is a reference to a shared_ptr: copy the pointer to keep the list beyond the control's
    // life.
    virtual const std::shared_ptr<TokenList>& nameList() const = 0;
    virtual const std::shared_ptr<TokenList>& styleNameList() const = 0;
    virtual std::string styleName() const = 0;
    virtual void setStyleName(std::string_view value) = 0;
    // Not const, unlike the other getters, so an implementation may change the control while
    // answering.
    virtual const std::shared_ptr<skins::IStyleProvider>& styleProvider() = 0;
    virtual void setStyleProvider(std::shared_ptr<skins::IStyleProvider> value) = 0;
    virtual void setSize(double width, double height) = 0;
};

} // namespace ui::core
