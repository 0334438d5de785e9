#pragma once

#include "circuit/experimentalapparatus/Forward.h"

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
};

} // namespace circuit::experimentalapparatus::interfaces
