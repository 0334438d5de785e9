/*
 * Stateless helpers for panels that offer to mend an apparatus: the id of a pending timer stays in
 * the calling panel, and the damage stays with the apparatus.
 */
#include "laboratory/view/property/BurntRepair.h"

#include "laboratory/view/equipment/EquipmentShell.h"
#include "laboratory/view/equipment/ShellComponent.h"
#include "platform/media/Sound.h"
#include "platform/utils/Timing.h"
#include "shell/AppStr.h"
#include "shell/mvc/Notifier.h"

namespace laboratory::view::property {

std::optional<bool> BurntRepair::markerShown(const equipment::EquipmentShell& shell) {
    if (!shell.child()) return std::nullopt;
    auto marker = equipment::ShellComponent::tisi(*shell.child());
    if (!marker) return std::nullopt;
    // A marker that exists but has no parent is off display, which answers false and not none.
    return marker->parent() != nullptr;
}

bool BurntRepair::repair(const std::shared_ptr<equipment::EquipmentShell>& shell,
                         const platform::media::SoundPtr& sound) {
    if (shell::AppStr::VOLUME == 1 && sound) sound->play(0, 0);
    shell->repair();
    shell::mvc::Notifier().sendNotification(shell::AppStr::EQUIPMENT_PROPERTY_CHANGE,
                                            platform::lang::Value(shell));
    return shell->isDamage();
}

void BurntRepair::checkSoon(uint32_t& timer, std::weak_ptr<void> life, std::function<void()> check) {
    // A new call replaces the pending check, so the 150 ms count from the latest one.
    if (timer) platform::utils::clearTimeout(timer);
    // The timer lives in the panel, which `life` guards: the callback reads it
    // only while the panel does.
    uint32_t* slot = &timer;
    timer = platform::utils::setTimeout(
        [slot, life = std::move(life), check = std::move(check)] {
            if (life.expired()) return;
            *slot = 0;
            // The slot is zero by now, so the check may schedule another.
            check();
        },
        150);
}

} // namespace laboratory::view::property
