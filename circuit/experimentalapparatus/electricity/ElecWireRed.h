#pragma once

#include "circuit/experimentalapparatus/electricity/ElecWire.h"

namespace circuit::experimentalapparatus::electricity {

// The wire with a red cable; only the line picture differs.
class ElecWireRed : public ElecWire {
  public:
    ElecWireRed();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecWireRed; }
};

} // namespace circuit::experimentalapparatus::electricity
