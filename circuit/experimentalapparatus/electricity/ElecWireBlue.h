#pragma once

#include "circuit/experimentalapparatus/electricity/ElecWire.h"

namespace circuit::experimentalapparatus::electricity {

// The wire with a blue cable; only the line picture differs.
class ElecWireBlue : public ElecWire {
  public:
    ElecWireBlue();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecWireBlue; }
};

} // namespace circuit::experimentalapparatus::electricity
