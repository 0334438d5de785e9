#pragma once

#include "platform/lang/Value.h"
#include "shell/base/BaseSprite.h"

#include <functional>
#include <memory>
#include <string>

namespace scene::display {
class Image;
}
namespace shell::base {
class BaseButton;
}
namespace ui::controls {
class TextInput;
}

namespace account::view::component {

class ShowPasswordToggleButton;

// The two-input form of the account screens (account and password, or old and
// new password): a line under each input, a wide OK button and optional
// show-password switches. OK hands both texts to the owner; leaving the stage
// empties both inputs, so a form never shows what was typed before.
class TextInputPassWord : public shell::base::BaseSprite {
  public:
    // What the first input lets through: letters, digits, what addresses use
    // ("." "_" "-" "@") and the punctuation the form always accepted.
    static constexpr const char* ACCOUNT_RESTRICT = "0-9a-zA-Z.`~!@#$%_\\-";

    TextInputPassWord(const std::string& str1, const std::string& str2, const std::string& okLabel = "确定",
                      bool textInput1DisplayAsPassword = false, bool textInput2DisplayAsPassword = false,
                      bool textInput1DisplayAsPasswordButton = false,
                      bool textInput2DisplayAsPasswordButton = false);
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    std::shared_ptr<ui::controls::TextInput> textInput1;
    std::shared_ptr<ui::controls::TextInput> textInput2;
    std::shared_ptr<shell::base::BaseButton> okButton;
    double ww = 0;
    double hh = 0;
    std::function<void(const std::string&, const std::string&)> okButtonTriggered;

    // The toggles, null where the flags asked for none.
    std::shared_ptr<ShowPasswordToggleButton> toggle1;
    std::shared_ptr<ShowPasswordToggleButton> toggle2;
    std::shared_ptr<scene::display::Image> line1;
    std::shared_ptr<scene::display::Image> line2;

    static platform::lang::Value textEditorFactory();
    static platform::lang::Value promptFactory();

  private:
    std::shared_ptr<ui::controls::TextInput> makeInput(const std::string& prompt, int32_t maxChars,
                                                       bool displayAsPassword);
    std::shared_ptr<ShowPasswordToggleButton>
    addToggle(const std::shared_ptr<ui::controls::TextInput>& input);
};

} // namespace account::view::component
