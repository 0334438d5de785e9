#include "laboratory/view/equipment/ShellComponent.h"

#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecLampHolder.h"

namespace physics::view::equipment {

scene::display::DisplayObjectPtr ShellComponent::tisi(const experimentalapparatus::EABase& apparatus) {
    using namespace experimentalapparatus::electricity;
    if (auto* lamp = dynamic_cast<const ElecLamp*>(&apparatus)) return lamp->tisi;
    if (auto* holder = dynamic_cast<const ElecLampHolder*>(&apparatus)) return holder->tisi;
    return nullptr;
}

} // namespace physics::view::equipment
