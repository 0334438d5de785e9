#include "laboratory/view/property/BurntRepair.h"

#include "laboratory/view/equipment/EquipmentShell.h"
#include "laboratory/view/equipment/ShellComponent.h"
#include "platform/media/Sound.h"
#include "shell/AppStr.h"

namespace laboratory::view::property {

std::optional<bool> BurntRepair::markerShown(const equipment::EquipmentShell& shell) {
    if (!shell.child()) return std::nullopt;
    auto marker = equipment::ShellComponent::tisi(*shell.child());
    if (!marker) return std::nullopt;
    return marker->parent() != nullptr;
}

bool BurntRepair::repair(equipment::EquipmentShell& shell, const platform::media::SoundPtr& sound) {
    if (shell::AppStr::VOLUME == 1 && sound) sound->play(0, 0);
    shell.repair();
    return shell.isDamage();
}

} // namespace laboratory::view::property
