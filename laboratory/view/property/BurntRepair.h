#pragma once

#include "platform/media/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace laboratory::view::equipment {
class EquipmentShell;
}

namespace laboratory::view::property {

// What the panels share about a burnt apparatus: whether to offer repair and
// the repair itself, so every panel that offers it behaves alike.
class BurntRepair {
  public:
    // Whether the burnt-out marker stands on the apparatus; none when the
    // apparatus has no marker, and the panel keeps what it shows.
    static std::optional<bool> markerShown(const equipment::EquipmentShell& shell);
    // Plays `sound` while the sound is on, mends the apparatus (which solves
    // again), announces the change as every panel change is, so that the
    // history takes the repair as a step, and answers whether the apparatus
    // is still damaged.
    static bool repair(const std::shared_ptr<equipment::EquipmentShell>& shell,
                       const platform::media::SoundPtr& sound);
    // Runs `check` 150 ms after a panel arrives, when a burn-out that just
    // ended has put its marker up; `timer` holds the panel's one pending check
    // and `life` is the panel's, so a panel gone meanwhile hears nothing.
    static void checkSoon(uint32_t& timer, std::weak_ptr<void> life, std::function<void()> check);
};

} // namespace laboratory::view::property
