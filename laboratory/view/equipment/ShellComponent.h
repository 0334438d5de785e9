#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "scene/display/Forward.h"

#include <optional>

namespace physics::view::equipment {

// Members of the shell component protocol that no apparatus kind declares yet:
// a preferred drop point, a veto on being picked, staying in place in the
// drawing order, and the part that must stay on the bench while dragged. Each
// answers "absent" for every kind; a kind that gains one answers here. The
// burnt-out marker is declared by some kinds only.
class ShellComponent {
  public:
    ShellComponent() = delete;

    static std::optional<platform::geom::Point> footholdGlobalPoint(const experimentalapparatus::EABase&) {
        return std::nullopt;
    }
    static bool checkCannotDragFun(const experimentalapparatus::EABase&) { return false; }
    static bool cantToTop(const experimentalapparatus::EABase&) { return false; }
    static std::optional<platform::geom::Rectangle> dragrect(const experimentalapparatus::EABase&) {
        return std::nullopt;
    }
    // The burnt-out marker (`tisi`) the apparatus answers for itself; null for the others.
    static scene::display::DisplayObjectPtr tisi(const experimentalapparatus::EABase& apparatus);
};

} // namespace physics::view::equipment
