#pragma once

#include "circuit/experimentalapparatus/electricity/ElecEnergyMeter.h"

namespace circuit::experimentalapparatus::electricity {

// The round American energy meter: its mark never runs left of its rest place,
// and it does not remember having turned, so a reopened one waits for a solve.
class ElecEnergyUSA : public ElecEnergyMeter {
  public:
    ElecEnergyUSA();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecEnergyUSA; }
};

} // namespace circuit::experimentalapparatus::electricity
