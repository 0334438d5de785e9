#pragma once

#include "circuit/experimentalapparatus/electricity/ElecEnergyMeter.h"

namespace circuit::experimentalapparatus::electricity {

// The square European energy meter: its mark runs left of its rest place when
// the disc turns backwards, and a turning disc is remembered in the saved form.
class ElecEnergyEURO : public ElecEnergyMeter {
  public:
    ElecEnergyEURO();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecEnergyEURO; }
};

} // namespace circuit::experimentalapparatus::electricity
