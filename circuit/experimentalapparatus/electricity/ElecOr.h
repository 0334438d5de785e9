#pragma once

#include "circuit/experimentalapparatus/electricity/ElecLogicGate.h"

namespace circuit::experimentalapparatus::electricity {

// The OR gate: its output carries current while either input is wired.
// With both inputs wired at different potentials the output follows the lower.
class ElecOr : public ElecLogicGate {
  public:
    ElecOr();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecOr; }
};

} // namespace circuit::experimentalapparatus::electricity
