/*
 * Draws the bench's children in order, gathering neighbouring wires into runs whose lines are
 * drawn together before the wires themselves. Each frame first settles which controls are raised,
 * then scans the children: a run of two or more goes through drawLines and is then rendered with
 * its own lines switched off, and anything else is rendered singly. The run and its matrices are
 * scratch lists, parallel by index and refilled for each scan. Hit testing asks for raised
 * controls first, to match what is drawn on top.
 */
#include "laboratory/view/equipment/BenchContainer.h"

#include "circuit/experimentalapparatus/BenchWalker.h"
#include "circuit/experimentalapparatus/EABase.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/BlendMode.h"
#include "scene/filters/FragmentFilter.h"
#include "shell/base/Raisable.h"

namespace laboratory::view::equipment {

using circuit::experimentalapparatus::electricity::ElecWire;
using platform::geom::Matrix;
using scene::display::BlendMode;
using scene::display::DisplayObject;
using scene::display::DisplayObjectPtr;

namespace {

bool plain(const DisplayObject& object) {
    // A line drawn in a shared call skips its parents' own rendering, so anything there that would
    // change its look rules it out.
    if (!object.visible() || object.filter() || object.blendMode() != BlendMode::AUTO) return false;
    const auto* sprite = dynamic_cast<const scene::display::Sprite*>(&object);
    return !sprite || (!sprite->clipRect() && !sprite->isFlattened());
}

} // namespace

DisplayObject* BenchContainer::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    // The bench's own visibility, touchability and clip are tested before the raised controls, so
    // none of them is found where the bench itself can't be hit.
    if (forTouch && (!visible() || !touchable())) return nullptr;
    if (clipRect() && !clipRect()->containsPoint(localPoint)) return nullptr;
    int place = -1;
    if (DisplayObject* control =
            circuit::experimentalapparatus::BenchWalker(*this).raisedControlAt(localPoint, forTouch, place))
        return control;
    return BaseEquipment::hitTest(localPoint, forTouch);
}

// Alpha and matrix are complete only when a wire is returned; on a null return they may be half
// built.
ElecWire* BenchContainer::runnableWire(DisplayObject& child, double& alpha, Matrix& toBench) {
    auto* wire =
        dynamic_cast<ElecWire*>(circuit::experimentalapparatus::BenchWalker::apparatusIn(child).get());
    if (!wire) return nullptr;
    auto& stroke = wire->lineStroke();
    alpha = 1;
    toBench.identity();
    // Climbs from the stroke to just below the bench, whose own alpha the caller multiplies in. A
    // stroke that doesn't hang under this bench runs out of parents and gives null. Alphas of 0.5
    // and 0.8 on the way make 0.4.
    for (DisplayObject* o = &stroke; o != this; o = o->parent()) {
        if (!o || !plain(*o)) return nullptr;
        alpha *= o->alpha();
        toBench.concat(o->transformationMatrix());
    }
    return wire;
}

// Needs a run that isn't empty. The first wire's material serves for all, since a run holds one
// bitmap class.
void BenchContainer::drawLines(scene::core::RenderSupport& support, double alpha) {
    if (!mLines) mLines = std::make_shared<WireLineRun>();
    mLines->setMaterial(mRun.front()->lineStroke().material());
    mLines->clearLines();
    for (size_t i = 0; i < mRun.size(); ++i) {
        auto& stroke = mRun[i]->lineStroke();
        stroke.validateNow();
        // A refused line means the mesh is full: what is gathered gets drawn, and this line starts
        // the next batch. If the fourth line is refused, the first three go in one call.
        if (mLines->addLine(stroke, mRunMatrices[i])) continue;
        mLines->render(support, alpha);
        mLines->clearLines();
        mLines->addLine(stroke, mRunMatrices[i]);
    }
    if (!mLines->empty()) mLines->render(support, alpha);
    // The material stays the wire's: a wire taken away later takes it along.
    mLines->setMaterial(nullptr);
}

void BenchContainer::raiseClearControls() {
    const circuit::experimentalapparatus::BenchWalker bench(*this);
    for (int place = 0; place < bench.places(); ++place) {
        const auto apparatus = bench.apparatusAt(place);
        if (!apparatus) continue;
        for (const auto& raised : apparatus->raisedControls()) {
            // The control decides for all its pictures: when it is missing or covered, each
            // raisable picture goes back to its place, even one that stands clear itself.
            const bool clear = raised.control && bench.raisedClear(place, *raised.control);
            for (DisplayObject* picture : raised.pictures)
                if (auto* raisable = dynamic_cast<shell::base::Raisable*>(picture))
                    raisable->setRaised(clear && bench.raisedClear(place, *picture));
        }
    }
}

void BenchContainer::drawApparatus(scene::core::RenderSupport& support, double parentAlpha) {
    // Drawn over the wires only where also found over them.
    raiseClearControls();
    if (clipRect() || isFlattened()) {
        BaseEquipment::drawApparatus(support, parentAlpha);
        return;
    }
    const double worldAlpha = parentAlpha * alpha();
    const std::string previousBlendMode = support.blendMode();
    const scene::core::RenderSupport::Mark mark = support.mark();
    // While set, the wires' line layers count as drawn elsewhere, so rendering the children adds
    // their ends without a second copy of the lines.
    auto standAside = [this](bool value) {
        for (ElecWire* wire : mRun)
            wire->lineLayer().setDrawnElsewhere(value);
    };
    try {
        const std::vector<DisplayObjectPtr>& kids = children();
        size_t i = 0;
        while (i < kids.size()) {
            // The run of wires that starts here, if any: neighbours in the
            // drawing order, of one variant and one alpha.
            mRun.clear();
            mRunMatrices.clear();
            double runAlpha = 1;
            size_t end = i;
            for (; end < kids.size(); ++end) {
                DisplayObject& child = *kids[end];
                // A child with nothing to show doesn't end a run, as it can't come between two
                // lines.
                if (!child.hasVisibleArea()) continue;
                double lineAlpha = 1;
                Matrix toBench;
                ElecWire* wire = runnableWire(child, lineAlpha, toBench);
                // One call has one material and one alpha: wires at 0.5, 0.5 and 1 make a run of
                // two, and the third starts the next scan.
                if (!wire || (!mRun.empty() &&
                              (wire->bitmapClass() != mRun.front()->bitmapClass() || lineAlpha != runAlpha)))
                    break;
                runAlpha = lineAlpha;
                mRun.push_back(wire);
                mRunMatrices.push_back(toBench);
            }
            // A lone wire has nothing to share and draws its own line. Only one child is consumed
            // here, so the scan always moves on.
            if (mRun.size() < 2) {
                const DisplayObjectPtr child = kids[i++];
                renderChild(support, child, worldAlpha, previousBlendMode);
                continue;
            }
            drawLines(support, worldAlpha * runAlpha);
            standAside(true);
            // The list is the live one, so its size is checked again in case rendering shortens
            // it; the copied pointer keeps the child alive meanwhile.
            for (; i < end && i < kids.size(); ++i) {
                const DisplayObjectPtr child = kids[i];
                renderChild(support, child, worldAlpha, previousBlendMode);
            }
            standAside(false);
        }
    } catch (...) {
        // A catch, not a scope guard: setting the blend mode copies a string.
        standAside(false);
        // Brings the render state back to where it stood on entry before the exception goes on to
        // the caller.
        support.unwindTo(mark);
        support.setBlendMode(previousBlendMode);
        throw;
    }
}

} // namespace laboratory::view::equipment
