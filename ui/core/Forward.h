/*
 * Declares the core control types by name and gives four of them shared_ptr aliases, so that
 * headers can mention them without including their definitions.
 */
#pragma once

#include <memory>

namespace ui::core {

class DefaultFocusManager;
class DefaultPopUpManager;
class FocusManager;
class IFocusDisplayObject;
class IFocusManager;
class IPopUpManager;
class IToggle;
class IUIControl;
class IValidating;
class NativeFocusTarget;
class PopUpManager;
class PropertyProxy;
class TokenList;
class UIControl;
class ValidationQueue;

using PropertyProxyPtr = std::shared_ptr<PropertyProxy>;
using TokenListPtr = std::shared_ptr<TokenList>;
using UIControlPtr = std::shared_ptr<UIControl>;
using ValidationQueuePtr = std::shared_ptr<ValidationQueue>;

} // namespace ui::core
