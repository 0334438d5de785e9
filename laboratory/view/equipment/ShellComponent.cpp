#include "laboratory/view/equipment/ShellComponent.h"

#include "circuit/experimentalapparatus/electricity/ElecAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecLampBase.h"
#include "circuit/experimentalapparatus/electricity/NeedleMeter.h"

namespace physics::view::equipment {

scene::display::DisplayObjectPtr ShellComponent::tisi(const experimentalapparatus::EABase& apparatus) {
    using namespace experimentalapparatus::electricity;
    if (auto* lamp = dynamic_cast<const ElecLampBase*>(&apparatus)) return lamp->tisi;
    if (auto* ammeter = dynamic_cast<const ElecAmpereMeter*>(&apparatus))
        return ammeter->meter ? ammeter->meter->tisi : nullptr;
    return nullptr;
}

} // namespace physics::view::equipment
