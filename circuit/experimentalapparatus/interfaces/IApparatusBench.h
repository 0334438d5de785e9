#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace circuit::experimentalapparatus::interfaces {

// The bench as the solver reads it: the electrical apparatus on it, topmost
// first. The laboratory's bench implements it and hands itself to every
// apparatus it places, so the solver need not know how the bench is built.
class IApparatusBench {
  public:
    virtual ~IApparatusBench() = default;

    // Places on the bench, topmost first; a place may hold no electrical
    // apparatus (null).
    virtual int apparatusCount() const = 0;
    virtual BASEElectricity* apparatusAt(int topmostFirst) const = 0;
    // Whether the apparatus is on the bench now (not taken off it).
    virtual bool holds(const BASEElectricity& apparatus) const = 0;
    // How far a thing at rest on the bench, `r` in the bench container's
    // coordinates, must move for a finger to reach it; a bench that hides
    // nothing from the finger answers (0, 0).
    virtual platform::geom::Point moveIntoReach(const platform::geom::Rectangle&) const { return {}; }
};

} // namespace circuit::experimentalapparatus::interfaces
