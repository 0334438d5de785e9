#pragma once

#include "shell/base/Raisable.h"
#include "shell/base/RaisedDrawing.h"

#include <utility>

namespace scene::core {
class RenderSupport;
}

namespace shell::base {

// A display object of kind `Base` drawn over everything else on the bench (the
// wires lying on its apparatus), where it stands in the tree otherwise: the
// picture of a control that a wire's clip or cord must not hide. Touches still
// find it by the tree; the bench finds a raised control before the wires
// itself (`EABase::raisedControls`).
template <class Base> class Raised : public Base, public Raisable {
  public:
    template <class... Args> explicit Raised(Args&&... args) : Base(std::forward<Args>(args)...) {}

    void render(scene::core::RenderSupport& support, double parentAlpha) override {
        if (raised() && RaisedDrawing::defer(*this, support, parentAlpha)) return;
        Base::render(support, parentAlpha);
    }
};

} // namespace shell::base
