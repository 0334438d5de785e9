/*
 * Answers questions about a bench's children by their place in the display list, where a higher
 * place lies further in front. Each child is resolved from display object to equipment shell to
 * apparatus, and children that are not shells yield null and are skipped. On top of that it finds
 * raised controls that nothing in front covers, for hit tests and for shifting a box clear of
 * them. Boxes and points are in the bench's coordinates.
 */
#include "circuit/experimentalapparatus/BenchWalker.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/EABase.h"
#include "circuit/experimentalapparatus/interfaces/IEquipmentShell.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/utils/MatrixUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace circuit::experimentalapparatus {

scene::display::DisplayObjectContainer* BenchWalker::benchOf(const EABase& apparatus) {
    scene::display::DisplayObjectContainer* shell = apparatus.parent();
    // The cast gives null for a null parent as well as for one that is not a shell, so an
    // apparatus without a shell has no bench.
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
    // Null passes through the cast, so an empty shell, another kind of child and a non-electrical
    // apparatus all give null.
    return dynamic_cast<BASEElectricity*>(apparatusAt(place).get());
}

bool BenchWalker::holds(const EABase& apparatus) const {
    return benchOf(apparatus) == &mBench;
}

// Searches from the front place backwards and returns the first hit, so the foremost control wins.
// place is written only on a hit. The point is converted into each control's own coordinates
// before its hitTest.
scene::display::DisplayObject* BenchWalker::raisedControlAt(const platform::geom::Point& at, bool forTouch,
                                                            int& place) const {
    platform::geom::Matrix toControl;
    platform::geom::Point local;
    for (int p = places() - 1; p >= 0; --p) {
        const EABasePtr apparatus = apparatusAt(p);
        if (!apparatus) continue;
        for (const RaisedControl& raised : apparatus->raisedControls()) {
            scene::display::DisplayObject* control = raised.control;
            if (!control || !raisedClear(p, *control) || !reachable(*control, forTouch)) continue;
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

bool BenchWalker::reachable(const scene::display::DisplayObject& control, bool forTouch) const {
    // Off this bench, or hidden or untouchable on its way up to it, the tree's
    // own test would not reach it either.
    const scene::display::DisplayObject* o = control.parent();
    // Starts at the parent, so the control's own visibility is left to the caller or its hitTest.
    // Running off the top of the tree ends with null and a hidden ancestor ends early; both differ
    // from the bench and give false. Without forTouch only ancestry counts.
    for (; o && o != &mBench; o = o->parent())
        if (forTouch && (!o->visible() || !o->touchable())) break;
    return o == &mBench;
}

bool BenchWalker::raisedControlOver(const platform::geom::Rectangle& box,
                                    platform::geom::Rectangle& over) const {
    for (int p = places() - 1; p >= 0; --p) {
        const EABasePtr apparatus = apparatusAt(p);
        if (!apparatus) continue;
        for (const RaisedControl& raised : apparatus->raisedControls()) {
            const scene::display::DisplayObject* control = raised.control;
            if (!control || !control->visible() || !control->touchable() || !reachable(*control, true) ||
                !raisedClear(p, *control))
                continue;
            // over is overwritten for each candidate, including ones that miss the box, so it is
            // meaningful only when the result is true.
            control->getBounds(&mBench, over);
            if (over.intersects(box)) return true;
        }
    }
    return false;
}

platform::geom::Point
BenchWalker::moveOffRaisedControls(const platform::geom::Rectangle& box,
                                   const std::function<bool(const platform::geom::Point&)>& fits) const {
    using platform::geom::Point;
    using platform::geom::Rectangle;
    Rectangle over;
    if (!raisedControlOver(box, over)) return {};
    // Each step leaves the control still in the way by one of its four sides;
    // a step may land on another, so a few steps are tried, and of the moves
    // that end over none where the finger reaches, the shortest is taken.
    constexpr int kSteps = 3;
    constexpr double kMargin = 1;
    std::vector<Point> tried{Point()}, next;
    Point best;
    double bestLength = std::numeric_limits<double>::infinity();
    // Step 0 tests the unmoved box, and each blocked move then branches into four, giving at most
    // 4, 16 and 64 candidates; the last step only tests.
    for (int step = 0; step <= kSteps && !tried.empty(); ++step) {
        next.clear();
        for (const Point& move : tried) {
            const double length = std::hypot(move.x, move.y);
            if (length >= bestLength) continue;
            Rectangle moved = box;
            moved.offset(move.x, move.y);
            if (!raisedControlOver(moved, over)) {
                // A clear position that fits refuses is dropped and not extended further.
                if (fits(move)) {
                    best = move;
                    bestLength = length;
                }
                continue;
            }
            if (step == kSteps) continue;
            // The four moves put the box just left, right, above and below the blocker. With the
            // box at x 10 to 30 and the blocker at 20 to 50, left adds 20 - 1 - 30 = -11, ending
            // at 19, and right adds 50 + 1 - 10 = 41, starting at 51.
            next.emplace_back(move.x + over.x - kMargin - moved.right(), move.y);
            next.emplace_back(move.x + over.right() + kMargin - moved.x, move.y);
            next.emplace_back(move.x, move.y + over.y - kMargin - moved.bottom());
            next.emplace_back(move.x, move.y + over.bottom() + kMargin - moved.y);
        }
        std::swap(tried, next);
    }
    // Still the default point if no tried move qualified, the same answer as for a box with
    // nothing in its way.
    return best;
}

bool BenchWalker::raisedClear(int place, const scene::display::DisplayObject& part) const {
    const platform::geom::Rectangle box = part.getBounds(&mBench);
    platform::geom::Rectangle reach;
    // Only places in front of the given one can cover the part, and those whose isWrie() is true
    // are passed over. The test uses bounding boxes, not exact shapes.
    for (int p = place + 1; p < places(); ++p) {
        const EABasePtr front = apparatusAt(p);
        if (!front || front->isWrie()) continue;
        const scene::display::DisplayObjectPtr child = childAt(p);
        // front was obtained through this same child, so the pointer cannot be null here.
        if (!child->visible()) continue;
        child->getBounds(&mBench, reach);
        // Met only where its rating label lies, which takes no press, it reaches over nothing.
        if (reach.intersects(box) && !front->onRatingLabel(reach.intersection(box), &mBench)) return false;
    }
    return true;
}

} // namespace circuit::experimentalapparatus
