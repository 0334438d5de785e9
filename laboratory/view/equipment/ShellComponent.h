#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "scene/display/Forward.h"

#include <optional>

namespace laboratory::view::equipment {

// Members of the shell component protocol that no apparatus kind declares yet:
// a preferred drop point, a veto on being picked, staying in place in the
// drawing order, and the part that must stay on the bench while dragged. Each
// answers "absent" for every kind; a kind that gains one answers here. The
// burnt-out marker is declared by some kinds only.
class ShellComponent {
  public:
    ShellComponent() = delete;

    static std::optional<platform::geom::Point>
    footholdGlobalPoint(const circuit::experimentalapparatus::EABase&) {
        return std::nullopt;
    }
    static bool checkCannotDragFun(const circuit::experimentalapparatus::EABase&) { return false; }
    static bool cantToTop(const circuit::experimentalapparatus::EABase&) { return false; }
    static std::optional<platform::geom::Rectangle> dragrect(const circuit::experimentalapparatus::EABase&) {
        return std::nullopt;
    }
    // The burnt-out marker (`tisi`) the apparatus answers for itself; null for the others.
    static scene::display::DisplayObjectPtr tisi(const circuit::experimentalapparatus::EABase& apparatus);
};

} // namespace laboratory::view::equipment
