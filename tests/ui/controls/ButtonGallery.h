/*
 * Builds a sprite tree of styled button controls that a test can put on a stage, draw and measure.
 * The constructor makes, styles and places everything, and the public members let a test reach
 * each control. The tab bar and button group make their own buttons through factories that call
 * back into style, so the gallery must stay alive and at the same address while either may still
 * do so. Add root to a stage and call validate before reading sizes or drawing.
 */
#pragma once

#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/text/TextTestKit.h"
#include "ui/controls/Button.h"
#include "ui/controls/ButtonGroup.h"
#include "ui/controls/Radio.h"
#include "ui/controls/TabBar.h"
#include "ui/controls/ToggleButton.h"
#include "ui/controls/text/BitmapFontTextRenderer.h"
#include "ui/core/ToggleGroup.h"
#include "ui/text/BitmapFontTextFormat.h"

#include <memory>
#include <vector>

namespace ui_test {

// Colours of the gallery's skins and labels (0xRRGGBB).
struct GalleryColors {
    static constexpr uint32_t UP = 0x506080;
    static constexpr uint32_t DOWN = 0x203050;
    static constexpr uint32_t HOVER = 0x7088B0;
    // Also the plain icon of a radio, as SELECTED is its selected icon, so a pixel of the icon
    // tells the two apart.
    static constexpr uint32_t DISABLED = 0x404040;
    static constexpr uint32_t SELECTED = 0x30A050;
    static constexpr uint32_t ICON = 0xF0A020;
    static constexpr uint32_t LABEL = 0xFFFFFF;
    static constexpr uint32_t DISABLED_LABEL = 0x909090;
};

// Buttons in each state and icon position, a selected toggle, radios in a group,
// a three-tab bar and a button group in a column, with skins made here and
// labels from the bitmap-font renderer ("Block", lower case only). Needs a
// current scene driver (the font is a texture).
class ButtonGallery {
  public:
    // Opens the state to the gallery, which shows each one.
    class ShownButton : public ui::controls::Button {
      public:
        using Button::setCurrentState;
    };

    // The font is made before the body runs because the label formats built there all use it.
    ButtonGallery() : mFont(text_test::blockFont()) {
        root = std::make_shared<scene::display::Sprite>();
        const char* states[] = {"up", "down", "hover", "disabled"};
        for (int i = 0; i < 4; ++i) {
            auto button = std::make_shared<ShownButton>();
            style(*button);
            button->setLabel(std::string(i == 3 ? "off" : states[i]));
            // The disabled state comes from switching the button off; the other three are set
            // directly, so no touch has to be played.
            if (i == 3)
                button->setIsEnabled(false);
            else
                button->setCurrentState(states[i]);
            // Skins are 80 wide, so a step of 90 leaves 10 between buttons. The fourth starts at
            // 280 and ends at 360, clear of the button group at 370.
            place(button, 10 + i * 90, 10);
            stateButtons.push_back(button);
        }
        const char* positions[] = {"left", "right", "top", "bottom"};
        for (int i = 0; i < 4; ++i) {
            auto button = std::make_shared<ui::controls::Button>();
            style(*button);
            button->setLabel(std::string("ab"));
            button->setIconPosition(positions[i]);
            button->setGap(4);
            button->setPadding(6);
            button->setDefaultIcon(std::make_shared<scene::display::Quad>(12, 12, GalleryColors::ICON));
            place(button, 10 + i * 90, 50);
            iconButtons.push_back(button);
        }
        toggle = std::make_shared<ui::controls::ToggleButton>();
        style(*toggle);
        toggle->setLabel(std::string("on"));
        toggle->setIsSelected(true);
        place(toggle, 10, 120);

        radioGroup = std::make_shared<ui::core::ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            auto radio = std::make_shared<ui::controls::Radio>();
            // Radios do not go through style: they get no skin, and only the icon tells a selected
            // one from the others.
            radio->setDefaultLabelProperties(labelFormat(GalleryColors::LABEL));
            radio->setLabel(std::string(i == 0 ? "x" : i == 1 ? "y" : "z"));
            radio->setGap(4);
            radio->setDefaultIcon(std::make_shared<scene::display::Quad>(10, 10, GalleryColors::DISABLED));
            radio->setDefaultSelectedIcon(
                std::make_shared<scene::display::Quad>(10, 10, GalleryColors::SELECTED));
            radio->setToggleGroup(radioGroup);
            place(radio, 110 + i * 50, 124);
            radios.push_back(radio);
        }
        // Has to follow the loop, since index 1 means the second radio and exists only once that
        // one has joined the group.
        radioGroup->setSelectedIndex(1);

        tabBar = std::make_shared<ui::controls::TabBar>();
        // The lambda holds a bare pointer to the gallery. style recognises the tab as a toggle, so
        // the selected tab gets its own skin.
        tabBar->setTabFactory(platform::lang::Function::make(0, [this](auto) {
            auto tab = std::make_shared<ui::controls::ToggleButton>();
            style(*tab);
            return platform::lang::Value(tab);
        }));
        tabBar->setGap(2);
        tabBar->setDataProvider(std::make_shared<ui::data::ListCollection>(platform::lang::Value(
            platform::lang::Array::make({platform::lang::Value("wires"), platform::lang::Value("meters"),
                                         platform::lang::Value("lamps")}))));
        // Three tabs and two gaps of 2 fill the 300, which leaves 296 for the tabs, or about 98.7
        // each when shared evenly. That is more than the 80 their skins are made with, so layout
        // has to stretch them.
        tabBar->setWidth(300);
        place(tabBar, 10, 170);

        buttonGroup = std::make_shared<ui::controls::ButtonGroup>();
        // Holds a bare pointer to the gallery too, like the tab factory.
        buttonGroup->setButtonFactory(platform::lang::Function::make(0, [this](auto) {
            auto button = std::make_shared<ui::controls::Button>();
            style(*button);
            return platform::lang::Value(button);
        }));
        // With skins 28 high, the second button of the column lies at 28 + 4 = 32.
        buttonGroup->setGap(4);
        // A string item gives just a label, while an object item can also set isEnabled, which
        // disables the third button.
        buttonGroup->setDataProvider(std::make_shared<ui::data::ListCollection>(platform::lang::Value(
            platform::lang::Array::make({platform::lang::Value("sign in"), platform::lang::Value("guest"),
                                         platform::lang::Value(platform::lang::Object::make(
                                             {{"label", platform::lang::Value("later")},
                                              {"isEnabled", platform::lang::Value(false)}}))}))));
        buttonGroup->setWidth(100);
        place(buttonGroup, 370, 10);
    }

    // Validates every control, parents first, as the validation queue would:
    // a container's layout resizes its buttons, which then draw again.
    void validate() const { validateAll(*root); }

    std::shared_ptr<scene::display::Sprite> root;
    // In the order up, down, hover, disabled; tests pick them by index.
    std::vector<std::shared_ptr<ShownButton>> stateButtons;
    // In the order left, right, top, bottom of the icon's position.
    std::vector<std::shared_ptr<ui::controls::Button>> iconButtons;
    std::shared_ptr<ui::controls::ToggleButton> toggle;
    std::shared_ptr<ui::core::ToggleGroup> radioGroup;
    std::vector<std::shared_ptr<ui::controls::Radio>> radios;
    std::shared_ptr<ui::controls::TabBar> tabBar;
    std::shared_ptr<ui::controls::ButtonGroup> buttonGroup;

  private:
    // Goes depth first and validates a control before looking at its children. Validation may
    // create or resize children, so the child count is read again on each pass and a container is
    // entered only after its own validation. The root itself is a plain sprite and is not
    // validated.
    static void validateAll(scene::display::DisplayObjectContainer& container) {
        for (int i = 0; i < container.numChildren(); ++i) {
            auto child = container.getChildAt(i);
            if (auto* control = dynamic_cast<ui::core::UIControl*>(child.get())) control->validate();
            if (auto* inner = dynamic_cast<scene::display::DisplayObjectContainer*>(child.get()))
                validateAll(*inner);
        }
    }
    // Wraps the format under the key textFormat, the form in which a button takes label
    // properties. Each call makes a new format, but all share the one font.
    platform::lang::Value labelFormat(uint32_t color) const {
        auto format = std::make_shared<ui::text::BitmapFontTextFormat>(mFont, 10.0, color, "left");
        return platform::lang::Value(
            platform::lang::Object::make({{"textFormat", platform::lang::Value(format)}}));
    }
    void style(ui::controls::Button& button) const {
        // Returns a new quad on each call, so no skin is shared between two states or two buttons.
        auto quad = [](uint32_t color) { return std::make_shared<scene::display::Quad>(80, 28, color); };
        button.setDefaultSkin(quad(GalleryColors::UP));
        button.setDownSkin(quad(GalleryColors::DOWN));
        button.setHoverSkin(quad(GalleryColors::HOVER));
        button.setDisabledSkin(quad(GalleryColors::DISABLED));
        button.setDefaultLabelProperties(labelFormat(GalleryColors::LABEL));
        button.setDisabledLabelProperties(labelFormat(GalleryColors::DISABLED_LABEL));
        // Lets one function serve plain buttons, the toggle and the tabs: only toggles have a
        // selected skin to set.
        if (auto* toggle = dynamic_cast<ui::controls::ToggleButton*>(&button))
            toggle->setDefaultSelectedSkin(quad(GalleryColors::SELECTED));
    }
    void place(const scene::display::DisplayObjectPtr& object, double x, double y) const {
        object->setX(x);
        object->setY(y);
        root->addChild(object);
    }

    // Kept as a member because the factories may need label formats after the constructor has
    // returned.
    scene::text::BitmapFontPtr mFont;
};

} // namespace ui_test
