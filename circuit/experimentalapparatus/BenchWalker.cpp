#include "circuit/experimentalapparatus/BenchWalker.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/EABase.h"
#include "circuit/experimentalapparatus/interfaces/IEquipmentShell.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/utils/MatrixUtil.h"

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

scene::display::DisplayObject* BenchWalker::raisedControlAt(const platform::geom::Point& at, bool forTouch,
                                                            int& place) const {
    platform::geom::Matrix toControl;
    platform::geom::Point local;
    for (int p = places() - 1; p >= 0; --p) {
        const EABasePtr apparatus = apparatusAt(p);
        if (!apparatus) continue;
        for (const RaisedControl& raised : apparatus->raisedControls()) {
            scene::display::DisplayObject* control = raised.control;
            if (!control || !raisedClear(p, *control)) continue;
            // Off this bench, or hidden or untouchable on its way up to it, the
            // tree's own test would not reach it either.
            const scene::display::DisplayObject* o = control->parent();
            for (; o && o != &mBench; o = o->parent())
                if (forTouch && (!o->visible() || !o->touchable())) break;
            if (o != &mBench) continue;
            mBench.getTransformationMatrix(control, toControl);
            scene::utils::MatrixUtil::transformCoords(toControl, at.x, at.y, local);
            if (scene::display::DisplayObject* hit = control->hitTest(local, forTouch)) {
                place = p;
                return hit;
            }
        }
    }
    return nullptr;
}

bool BenchWalker::raisedClear(int place, const scene::display::DisplayObject& part) const {
    const platform::geom::Rectangle box = part.getBounds(&mBench);
    for (int p = place + 1; p < places(); ++p) {
        const EABasePtr front = apparatusAt(p);
        if (!front || front->isWrie()) continue;
        const scene::display::DisplayObjectPtr child = childAt(p);
        if (child->visible() && child->getBounds(&mBench).intersects(box)) return false;
    }
    return true;
}

} // namespace circuit::experimentalapparatus
