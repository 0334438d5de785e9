#include "shell/base/RaisedDrawing.h"

#include "scene/core/RenderSupport.h"
#include "scene/display/DisplayObject.h"

namespace shell::base {

namespace {

struct Entry {
    scene::display::DisplayObject* object;
    platform::geom::Matrix matrix;
    double parentAlpha;
    std::string blendMode;
};

// One thread draws. The entries are kept from frame to frame, so that a frame
// at rest allocates nothing.
struct State {
    bool open = false;
    bool replaying = false;
    std::vector<Entry> entries;
};

State& state() {
    static State s;
    return s;
}

} // namespace

RaisedDrawing::RaisedDrawing() : mOwner(!state().open) {
    if (mOwner) {
        state().open = true;
        state().entries.clear();
    }
}

RaisedDrawing::~RaisedDrawing() {
    if (!mOwner) return;
    State& s = state();
    s.open = false;
    s.replaying = false;
    s.entries.clear();
}

void RaisedDrawing::drawCollected(scene::core::RenderSupport& support) {
    if (!mOwner) return;
    State& s = state();
    const std::string previousBlendMode = support.blendMode();
    s.replaying = true;
    // The objects are those of the tree just drawn: all alive until the frame ends.
    for (const Entry& entry : s.entries) {
        support.pushMatrix();
        support.modelViewMatrix().copyFrom(entry.matrix);
        support.setBlendMode(entry.blendMode);
        entry.object->render(support, entry.parentAlpha);
        support.popMatrix();
    }
    s.replaying = false;
    support.setBlendMode(previousBlendMode);
    s.entries.clear();
}

bool RaisedDrawing::defer(scene::display::DisplayObject& object, scene::core::RenderSupport& support,
                          double parentAlpha) {
    State& s = state();
    if (!s.open || s.replaying) return false;
    s.entries.push_back({&object, support.modelViewMatrix(), parentAlpha, support.blendMode()});
    return true;
}

} // namespace shell::base
