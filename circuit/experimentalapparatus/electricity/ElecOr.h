#pragma once

#include "circuit/experimentalapparatus/electricity/ElecLogicGate.h"

namespace circuit::experimentalapparatus::electricity {

// The OR gate: the solver joins its output to its higher input; an input that
// no source reaches is low, so one live input is enough.
class ElecOr : public ElecLogicGate {
  public:
    ElecOr();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecOr; }
};

} // namespace circuit::experimentalapparatus::electricity
