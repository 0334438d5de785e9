#pragma once

#include "scene/display/Forward.h"

namespace circuit::experimentalapparatus::electricity {

// The two terminal sprites of a source; which is which stands with each kind.
class IPowerTerminals {
  public:
    virtual ~IPowerTerminals() = default;

    virtual scene::display::DisplayObjectPtr get_anode() = 0;
    virtual scene::display::DisplayObjectPtr get_negative() = 0;
};

} // namespace circuit::experimentalapparatus::electricity
