#include "laboratory/view/component/ZVToggleSwitch.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "scene/display/Image.h"
#include "shell/TextureStr.h"
#include "shell/manager/RManager.h"
#include "ui/controls/Button.h"

namespace laboratory::view::component {

using platform::lang::Function;
using platform::lang::Value;

ZVToggleSwitch::ZVToggleSwitch() {
    static const auto thumb = Function::make(0, [](auto) {
        auto button = std::make_shared<ui::controls::Button>();
        button->setDefaultSkin(shell::manager::RManager::getInstance().getImage(
            shell::TextureStr::TEXTURE_ATLAS1, "toggle_thumb"));
        return Value(button);
    });
    auto& manager = shell::manager::RManager::getInstance();
    mOnLook = manager.getImage(shell::TextureStr::TEXTURE_ATLAS1, "toggle_on_track");
    mOffLook = manager.getImage(shell::TextureStr::TEXTURE_ATLAS1, "toggle_off_track");
    // The track picture is the button's icon, not its skin: the track keeps
    // the picture's own size whatever the switch measures.
    setOnTrackFactory(Function::make(0, [look = mOnLook](auto) {
        auto button = std::make_shared<ui::controls::Button>();
        button->setDefaultIcon(look);
        return Value(button);
    }));
    setThumbFactory(thumb);
    setShowLabels(false);
    setIsSelected(true);
}

bool ZVToggleSwitch::looksOn() const {
    return onTrack && onTrack->defaultIcon() == mOnLook;
}

void ZVToggleSwitch::layoutTracks() {
    ToggleSwitch::layoutTracks();
    if (!onTrack || !thumb) return;
    const double middle = _paddingLeft + (actualWidth - _paddingLeft - _paddingRight - thumb->width()) / 2;
    const auto& look = thumb->x() > middle ? mOnLook : mOffLook;
    // Called on every step of a slide: the icon changes only when the thumb
    // crosses the middle.
    if (onTrack->defaultIcon() != look) onTrack->setDefaultIcon(look);
}

platform::lang::ClassInfo& ZVToggleSwitch::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.component::ZVToggleSwitch",
                                          &ui::controls::ToggleSwitch::staticClassInfo());
    return info;
}

} // namespace laboratory::view::component
