#pragma once

namespace ui::core {
class UIControl;
}

namespace ui::skins {

// Sets the style properties of a control once, when it is initialised.
class IStyleProvider {
  public:
    virtual ~IStyleProvider() = default;

    virtual void applyStyles(core::UIControl& target) = 0;
};

} // namespace ui::skins
