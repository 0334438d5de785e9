/*
 * Declares a profile popup whose widgets are shared pointers that start out null, next to the few
 * plain values that describe the current choice. The protected and private methods split the work
 * into building skins, placing, adding children and listening, with small makers for text fields,
 * inputs and radio buttons. The widgets are public, so other code can reach them, but they hold
 * nothing until the popup has been built.
 */
#pragma once

#include "popups/view/PopupViewAbstract.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace scene::display {
// Forward declarations are enough here because a shared_ptr can be held to an incomplete type.
// Code that creates or dereferences one of these objects has to include its full header.
class Image;
class Sprite;
} // namespace scene::display
namespace scene::text {
class TextField;
}
namespace shell::base {
class BaseButton;
}
namespace shell::view {
class PixelMaskDisplayObject;
}
namespace ui::controls {
class Button;
class Radio;
class TabBar;
class TextInput;
} // namespace ui::controls
namespace ui::core {
class ToggleGroup;
}

namespace account::view {

// The signed-in student's profile: avatar, nickname, account, level, gender,
// school and profession. The right button saves (the profile, and the gender
// picture for a user without a picture of their own) and closes. Each showing
// is refreshed from the user record; leaving the stage empties the texts.
class PersonalCenterPopup : public popups::view::PopupViewAbstract {
  public:
    static constexpr const char* CHANGE_HEADER = "CHANGE_HEADER";

    // Leaves the pointer members null, genderType at 1 and zhiwei without a value, so a widget
    // must not be dereferenced straight after construction.
    PersonalCenterPopup() = default;
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // C++ takes a default argument from the static type of the caller's pointer, not from the
    // override that runs, so a default that differed from the base's would pass different data
    // depending on how the popup is held.
    void knockDoor(const platform::lang::Value& data = platform::lang::Value::null()) override;

    std::shared_ptr<ui::controls::Button> headButton;
    std::shared_ptr<ui::controls::TextInput> nicknameTextInput;
    std::shared_ptr<scene::text::TextField> accountTextField;
    std::shared_ptr<scene::text::TextField> accountContentTextField;
    std::shared_ptr<scene::text::TextField> levelTextField;
    std::shared_ptr<scene::text::TextField> levelContentTextField;
    std::shared_ptr<scene::text::TextField> genderTextField;
    std::shared_ptr<scene::display::Sprite> genderRadioSprite;
    std::shared_ptr<scene::text::TextField> schoolTextField;
    std::shared_ptr<ui::controls::TextInput> schoolTextInput;
    std::shared_ptr<scene::text::TextField> professionalTextField;
    std::shared_ptr<scene::display::Sprite> professionalRadioSprite;
    std::shared_ptr<shell::base::BaseButton> joinGroupButton;
    double textInputWidth = 350;
    double textInputHeight = 60;

    std::shared_ptr<scene::display::Image> headerMask;
    std::shared_ptr<scene::display::Image> headerMan;
    std::shared_ptr<scene::display::Image> headerLady;
    std::shared_ptr<scene::display::Image> headButtonDefaultSkin;
    std::shared_ptr<shell::view::PixelMaskDisplayObject> pixelMaskDisplayObject;
    std::shared_ptr<ui::core::ToggleGroup> genderGroup;
    std::shared_ptr<ui::controls::TabBar> tabBar;
    int32_t genderType = 1;
    // An optional keeps "no value" apart from an empty string, so test it before reading.
    std::optional<std::string> zhiwei;

    // The right button's action, before the base closes the popup.
    void save();

  protected:
    void initialize() override;

  private:
    void giveSkin();
    void positionCoordinates();
    void addChilds();
    void addEventListeners();
    std::string getNickName() const;
    std::string levelText() const;
    std::shared_ptr<ui::controls::TextInput> createrTextInput(const std::string& text);
    std::shared_ptr<ui::controls::TextInput> createrTextInput2(const std::string& text);
    // Takes as parameters the padding, the character limit and the editor colour, which the two
    // makers above leave out of their signatures.
    std::shared_ptr<ui::controls::TextInput> makeInput(const std::string& text, double padding,
                                                       int32_t maxChars, uint32_t editorColour);
    std::shared_ptr<scene::text::TextField> createrTextField(const std::string& text);
    std::shared_ptr<scene::display::Sprite> genderRadio();
    std::shared_ptr<scene::display::Sprite> professionalRadio();
    // Both icon defaults name the "(male)" pictures. A caller that wants another pair has to pass
    // both names: giving only defaultIcon leaves the selected state on "radio_button_down(male)".
    std::shared_ptr<ui::controls::Radio>
    getRadio(const std::string& label, const std::shared_ptr<ui::core::ToggleGroup>& group,
             const std::string& defaultIcon = "radio_button_up(male)",
             const std::string& defaultSelectedIcon = "radio_button_down(male)");
    void genderRadioChangeHandler();
    void professionChangeHandler();
    void sendAnalytics(const std::string& label);
    void removedFromStage();
};

} // namespace account::view
