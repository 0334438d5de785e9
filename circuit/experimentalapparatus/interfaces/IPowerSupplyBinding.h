#pragma once

#include "circuit/experimentalapparatus/Forward.h"

#include <string>

namespace circuit::experimentalapparatus::interfaces {

// The members of the student power supply that decide whether a wire end may
// bind to one of its terminals: its two output groups take wires on one side at
// a time unless it is reversed.
class IPowerSupplyBinding {
  public:
    virtual ~IPowerSupplyBinding() = default;

    // "left" or another side name, for one of the supply's terminals.
    virtual std::string get_group(electricity::Terminal* terminal) = 0;
    // The terminal that takes a wire end dropped on `terminal` of that side.
    virtual electricity::Terminal* qie(const std::string& side, electricity::Terminal* terminal) = 0;
    virtual bool lHave() const = 0;
    virtual bool rHave() const = 0;
    virtual bool isFan() const = 0;
};

} // namespace circuit::experimentalapparatus::interfaces
