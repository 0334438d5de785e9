#pragma once

#include "laboratory/view/equipment/WireLineRun.h"
#include "platform/geom/Matrix.h"
#include "shell/base/BaseEquipment.h"

#include <memory>
#include <vector>

namespace circuit::experimentalapparatus::electricity {
class ElecWire;
}

namespace laboratory::view::equipment {

// The bench's container, drawn as any container is but for wires: the lines of
// a run of wires of one variant that lie next to each other in the drawing
// order go in one call, under the ends of that run, which then share one call
// too. Without this, every wire breaks the batch twice (its line, then its
// ends), and a bench of a hundred wires takes two hundred draw calls.
class BenchContainer : public shell::base::BaseEquipment {
  public:
    BenchContainer() = default;

    // As any container, but a control that apparatus draw over the wires
    // (`EABase::raisedControls`) is found before everything else on the bench,
    // as it is seen.
    scene::display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                           bool forTouch = false) override;

  protected:
    void drawApparatus(scene::core::RenderSupport& support, double parentAlpha) override;

  private:
    // The pictures of each raised control (`EABase::raisedControls`) drawn
    // over the wires where the control and the picture stand clear of the
    // apparatus in front of their own, in their place otherwise, as the bench
    // finds the control (`BenchWalker::raisedClear`).
    void raiseClearControls();
    // The wire whose line can join a run: drawn plainly all the way from its
    // stroke up to `child` (visible, no filter, no blend mode of its own, no
    // clip, not flattened). Its alpha on the way and the way's matrix come back.
    circuit::experimentalapparatus::electricity::ElecWire*
    runnableWire(scene::display::DisplayObject& child, double& alpha, platform::geom::Matrix& toBench);
    // The lines of mRun in as few calls as the meshes' size allows.
    void drawLines(scene::core::RenderSupport& support, double alpha);

    std::vector<circuit::experimentalapparatus::electricity::ElecWire*> mRun;
    std::vector<platform::geom::Matrix> mRunMatrices;
    std::shared_ptr<WireLineRun> mLines;
};

} // namespace laboratory::view::equipment
