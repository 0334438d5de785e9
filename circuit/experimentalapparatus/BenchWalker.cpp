#include "circuit/experimentalapparatus/BenchWalker.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/EABase.h"
#include "circuit/experimentalapparatus/interfaces/IEquipmentShell.h"
#include "scene/display/DisplayObjectContainer.h"

namespace circuit::experimentalapparatus {

scene::display::DisplayObjectContainer* BenchWalker::benchOf(const EABase& apparatus) {
    scene::display::DisplayObjectContainer* shell = apparatus.parent();
    if (!dynamic_cast<const interfaces::IEquipmentShell*>(shell)) return nullptr;
    return shell->parent();
}

EABasePtr BenchWalker::apparatusIn(const scene::display::DisplayObject& child) {
    const auto* shell = dynamic_cast<const interfaces::IEquipmentShell*>(&child);
    return shell ? shell->component() : nullptr;
}

int BenchWalker::places() const {
    return mBench.numChildren();
}

scene::display::DisplayObjectPtr BenchWalker::childAt(int place) const {
    return mBench.getChildAt(place);
}

interfaces::IEquipmentShell* BenchWalker::shellAt(int place) const {
    return dynamic_cast<interfaces::IEquipmentShell*>(childAt(place).get());
}

EABasePtr BenchWalker::apparatusAt(int place) const {
    const scene::display::DisplayObjectPtr child = childAt(place);
    return child ? apparatusIn(*child) : nullptr;
}

BASEElectricity* BenchWalker::electricalAt(int place) const {
    return dynamic_cast<BASEElectricity*>(apparatusAt(place).get());
}

bool BenchWalker::holds(const EABase& apparatus) const {
    return benchOf(apparatus) == &mBench;
}

} // namespace circuit::experimentalapparatus
