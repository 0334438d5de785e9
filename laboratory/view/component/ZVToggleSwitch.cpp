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
    // The track picture is the button's icon, not its skin: the track keeps
    // the picture's own size whatever the switch measures.
    static const auto onTrack = Function::make(0, [](auto) {
        auto button = std::make_shared<ui::controls::Button>();
        button->setDefaultIcon(shell::manager::RManager::getInstance().getImage(
            shell::TextureStr::TEXTURE_ATLAS1, "toggle_on_track"));
        return Value(button);
    });
    setThumbFactory(thumb);
    setOnTrackFactory(onTrack);
    setShowLabels(false);
    setIsSelected(true);
}

platform::lang::ClassInfo& ZVToggleSwitch::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.component::ZVToggleSwitch",
                                          &ui::controls::ToggleSwitch::staticClassInfo());
    return info;
}

} // namespace laboratory::view::component
