/*
 * Finds the marker by casting to the electrical base class: an apparatus of any other kind fails
 * the cast and gives null.
 */
#include "laboratory/view/equipment/ShellComponent.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"

namespace laboratory::view::equipment {

scene::display::DisplayObjectPtr
ShellComponent::tisi(const circuit::experimentalapparatus::EABase& apparatus) {
    auto* electrical = dynamic_cast<const circuit::experimentalapparatus::BASEElectricity*>(&apparatus);
    return electrical ? electrical->burntHint() : nullptr;
}

} // namespace laboratory::view::equipment
