#pragma once

#include "circuit/experimentalapparatus/electricity/ElecLogicGate.h"

namespace circuit::experimentalapparatus::electricity {

// The AND gate: the solver joins its output to its lower input; an input that
// no source reaches is low, so both must be live for the output to be.
class ElecAnd : public ElecLogicGate {
  public:
    ElecAnd();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecAnd; }
};

} // namespace circuit::experimentalapparatus::electricity
