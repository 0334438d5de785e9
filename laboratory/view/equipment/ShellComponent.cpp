#include "laboratory/view/equipment/ShellComponent.h"

#include "circuit/experimentalapparatus/electricity/ElecAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecLampBase.h"
#include "circuit/experimentalapparatus/electricity/ElecVoltmeter.h"
#include "circuit/experimentalapparatus/electricity/InlandMeterBase.h"
#include "circuit/experimentalapparatus/electricity/NeedleMeter.h"

namespace physics::view::equipment {

namespace {

scene::display::DisplayObjectPtr
hintOf(const std::unique_ptr<experimentalapparatus::electricity::NeedleMeter>& m) {
    return m ? m->tisi : nullptr;
}

} // namespace

scene::display::DisplayObjectPtr ShellComponent::tisi(const experimentalapparatus::EABase& apparatus) {
    using namespace experimentalapparatus::electricity;
    if (auto* lamp = dynamic_cast<const ElecLampBase*>(&apparatus)) return lamp->tisi;
    if (auto* ammeter = dynamic_cast<const ElecAmpereMeter*>(&apparatus)) return hintOf(ammeter->meter);
    if (auto* voltmeter = dynamic_cast<const ElecVoltmeter*>(&apparatus))
        return hintOf(voltmeter->needlePart);
    if (auto* inland = dynamic_cast<const InlandMeterBase*>(&apparatus)) return hintOf(inland->needlePart);
    return nullptr;
}

} // namespace physics::view::equipment
