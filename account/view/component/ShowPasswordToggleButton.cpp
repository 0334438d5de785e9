/*
 * Wraps a toggle button whose label switches between the "show" and "hide" texts and reports each
 * tap to its owner. The constructor builds the button through createrButton, which also connects
 * the tap handler. The owner does the actual masking through buttonTriggeredCallback and uses ww
 * to place the switch.
 */
#include "account/view/component/ShowPasswordToggleButton.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/events/Event.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseToggleButton.h"

namespace account::view::component {

using platform::lang::Value;

platform::lang::ClassInfo& ShowPasswordToggleButton::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.component::ShowPasswordToggleButton",
                                          &BaseSprite::staticClassInfo());
    return info;
}

ShowPasswordToggleButton::ShowPasswordToggleButton() {
    showPasswordButton = createrButton(getLocaleString("show"));
    auto icon =
        getImage(shell::TextureStr::TEXTURE_ATLAS1, "display_the_password_change_the_password_bg_icon_up");
    showPasswordButton->setDefaultIcon(icon);
    showPasswordButton->setDefaultSelectedIcon(
        getImage(shell::TextureStr::TEXTURE_ATLAS1, "display_the_password_change_the_password_bg_icon_down"));
    showPasswordButton->setLabelOffsetX(5);
    showPasswordButton->setLabelOffsetY(-2);
    showPasswordButton->setIconOffsetX(-5);
    addChild(showPasswordButton);
    // The height comes from the icon, while the width stays the fixed ww.
    hh = icon->height();
}

std::shared_ptr<shell::base::BaseToggleButton>
ShowPasswordToggleButton::createrButton(const std::string& label) {
    auto button = std::make_shared<shell::base::BaseToggleButton>();
    auto skin = std::make_shared<scene::display::Quad>(ww, 40, 0xFFFFFF);
    // The quad is invisible but gives the button its size, 100 by 40 with the default ww.
    skin->setAlpha(0);
    button->setDefaultSkin(skin);
    button->textFormat->size = 25;
    button->textFormat->color = 0x959699;
    button->setLabel(label);
    // The button lives inside this sprite, so a plain pointer cannot outlive it.
    button->addEventListener(scene::events::Event::TRIGGERED, platform::lang::Function::make(0, [this](auto) {
                                 buttonTriggered();
                                 return Value();
                             }));
    return button;
}

// Label and selection are tracked separately and stay in step because they start as "show" and
// unselected. The first tap sets "hide" and passes true, the second sets "show" again and passes
// false. Code that changes one of them elsewhere must change the other too.
void ShowPasswordToggleButton::buttonTriggered() {
    const std::string show = getLocaleString("show");
    showPasswordButton->setLabel(showPasswordButton->label().value_or("") == show ? getLocaleString("hide")
                                                                                  : show);
    // The button flips its selection after its listeners: pass the coming one.
    if (buttonTriggeredCallback) buttonTriggeredCallback(!showPasswordButton->isSelected());
}

} // namespace account::view::component
