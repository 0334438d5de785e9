#pragma once

namespace circuit::experimentalapparatus::electricity {
class Terminal;
}

namespace circuit::experimentalapparatus::interfaces {

// The bench's wires, as the terminal logic sees them.
class IElecWire {
  public:
    virtual ~IElecWire() = default;

    // Milliseconds since the wire was made.
    virtual double getWorkingTime() const = 0;
    // An end was moved by a binding or by its apparatus: redraw for a while.
    virtual void followLinkObj() = 0;
    // The apparatus an end was bound to went (deleted or rebuilt away): the end
    // lies free where it is.
    virtual void endFreed(electricity::Terminal& end) = 0;
};

} // namespace circuit::experimentalapparatus::interfaces
