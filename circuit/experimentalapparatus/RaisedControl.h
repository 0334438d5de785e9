#pragma once

#include <array>

namespace scene::display {
class DisplayObject;
}

namespace circuit::experimentalapparatus {

// A control the student works (a switch's handle, a knob, a button, a slider)
// that the wires lying over its apparatus must not hide: a touch finds
// `control` before them, and `pictures` (the control's own picture and what
// is drawn on it, each a `shell::base::Raisable`) are drawn over them. Both
// point into the apparatus that names them, which outlives the naming.
struct RaisedControl {
    scene::display::DisplayObject* control = nullptr;
    std::array<scene::display::DisplayObject*, 2> pictures{};
};

} // namespace circuit::experimentalapparatus
