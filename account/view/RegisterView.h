#pragma once

#include "shell/base/BaseSprite.h"

#include <memory>
#include <string>

namespace account::view {

namespace component {
class TextInputPassWord;
}

// The registration page of the login popup: the same form and rules, sending
// a registration and leaving the popup open behind the "registering" prompt.
class RegisterView : public shell::base::BaseSprite {
  public:
    RegisterView();
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void textInputPassWordOkButtonTriggered(const std::string& str1, const std::string& str2);
    std::string validationTextInputText(const std::string& accountText, const std::string& passwordText);

    const std::shared_ptr<component::TextInputPassWord>& form() const { return mForm; }

  private:
    std::shared_ptr<component::TextInputPassWord> mForm;
};

} // namespace account::view
