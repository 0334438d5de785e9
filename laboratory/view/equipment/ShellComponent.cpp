#include "laboratory/view/equipment/ShellComponent.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"

namespace physics::view::equipment {

scene::display::DisplayObjectPtr ShellComponent::tisi(const experimentalapparatus::EABase& apparatus) {
    auto* electrical = dynamic_cast<const experimentalapparatus::BASEElectricity*>(&apparatus);
    return electrical ? electrical->burntHint() : nullptr;
}

} // namespace physics::view::equipment
