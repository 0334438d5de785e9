#pragma once

#include "shell/base/BaseSprite.h"

#include <memory>
#include <string>

namespace account::view {

namespace component {
class TextInputPassWord;
}

// The settings popup's change-password page: the old and the new password,
// both hidden behind a show switch each, and a submit button that hands them
// to the account commands as they stand (the server judges them and the
// command prompts its answer). The form empties itself whenever the page
// leaves the stage.
class ChangePasswordView : public shell::base::BaseSprite {
  public:
    ChangePasswordView();
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void textInputPassWordOkButtonTriggered(const std::string& str1, const std::string& str2);

    const std::shared_ptr<component::TextInputPassWord>& form() const { return mForm; }

  private:
    std::shared_ptr<component::TextInputPassWord> mForm;
};

} // namespace account::view
