#pragma once

#include "popups/view/PopupViewAbstract.h"

#include <memory>
#include <string>

namespace ui::controls {
class ButtonGroup;
}
namespace shell::base {
class BaseToggleButton;
}
namespace scene::text {
class TextField;
}
namespace scene::display {
class Image;
}

namespace account::view {

class RegisterView;
namespace component {
class TextInputPassWord;
}

// The sign-in popup: account and password, a link to the forgot-password page,
// the registration form that slides in from the right, and a row of social
// sign-in buttons that the popup mediator fills. Valid input goes to the
// account commands; the popup hides itself at once behind the "loading"
// prompt, which the answer's handling ends.
class LoginPopup : public popups::view::PopupViewAbstract {
  public:
    // The login popup made last; the header mediator and the social sign-in
    // take it down through it.
    static inline std::weak_ptr<LoginPopup> LOGIN_POPUP;

    LoginPopup();
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void knockDoor(const platform::lang::Value& data = platform::lang::Value::null()) override;
    const std::shared_ptr<ui::controls::ButtonGroup>& buttonGroupView() const { return _buttonGroup; }

    void textInputPassWordOkButtonTriggered(const std::string& str1, const std::string& str2);
    std::string validationTextInputText(const std::string& accountText, const std::string& passwordText);
    void leftButtonTriggeredCallback1();
    static void hideLoginPopup();
    std::shared_ptr<shell::base::BaseToggleButton>
    createrButton(const std::string& label, std::function<void()> buttonTriggeredCallback = nullptr);

    // The rules both forms validate by; the language texts of the failed
    // rules, joined by line breaks, or "" when the input is valid.
    static std::string validate(const std::string& accountText, const std::string& passwordText);
    // Opens the forgot-password page; an address that is not set opens nothing.
    static void openForgotPassword();

    const std::shared_ptr<component::TextInputPassWord>& form() const { return mForm; }
    const std::shared_ptr<RegisterView>& registerView() const { return _registerView; }
    const std::shared_ptr<shell::base::BaseToggleButton>& forgotLink() const { return mForgotLink; }

  protected:
    void initialize() override;

  private:
    std::shared_ptr<ui::controls::ButtonGroup> buttonGroup();
    void backToLogin();

    std::shared_ptr<RegisterView> _registerView;
    std::shared_ptr<ui::controls::ButtonGroup> _buttonGroup;
    std::shared_ptr<component::TextInputPassWord> mForm;
    std::shared_ptr<shell::base::BaseToggleButton> mForgotLink;
    std::shared_ptr<scene::text::TextField> mCaption;
    std::shared_ptr<scene::display::Image> mDivider;
};

} // namespace account::view
