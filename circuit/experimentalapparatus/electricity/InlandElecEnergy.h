#pragma once

#include "circuit/experimentalapparatus/electricity/ElecEnergyMeter.h"

namespace circuit::experimentalapparatus::electricity {

// The domestic energy meter: the American face's pictures, a mark that runs
// backwards with a reversed current, and a counter restored digit by digit.
class InlandElecEnergy : public ElecEnergyMeter {
  public:
    InlandElecEnergy();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::InlandElecEnergy; }
    void setData(const platform::lang::Value& obj) override;
};

} // namespace circuit::experimentalapparatus::electricity
