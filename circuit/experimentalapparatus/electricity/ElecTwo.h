#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"

namespace circuit::experimentalapparatus::electricity {

// The diode: a branch from `bposter0` (anode) to `bposter1` (cathode) whose
// `Resistance` the solver switches between `resMin` and `resMax` by the
// direction of the current through it. A new diode conducts at `resMin`, the
// value it returns to after blocking, so a circuit reads the same whatever its
// diode went through. The value is not saved: a restored diode conducts.
class ElecTwo : public BASEElectricity {
  public:
    ElecTwo();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecTwo; }
    bool declares(Member member) const override;
    bool declaresField(Field f) const override;
    double field(Field f) const override;
    void setField(Field f, double value) override;

    // Hears the branch voltage like every kind that has it, and keeps nothing.
    void setWorkPower(double) override {}

    bool isElecTwo = true;
    double resMin = 0.1;
    double resMax = 1000;
    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;

  private:
    scene::display::DisplayObjectPtr mBody;
};

} // namespace circuit::experimentalapparatus::electricity
