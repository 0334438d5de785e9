#pragma once

#include "circuit/experimentalapparatus/electricity/ElecLogicGate.h"

namespace circuit::experimentalapparatus::electricity {

// The AND gate: its output carries current only while both inputs are wired.
// With both inputs wired at different potentials the output follows the lower.
class ElecAnd : public ElecLogicGate {
  public:
    ElecAnd();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecAnd; }
};

} // namespace circuit::experimentalapparatus::electricity
