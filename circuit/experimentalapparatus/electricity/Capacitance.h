#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/lang/Function.h"

#include <cmath>
#include <cstdint>

namespace circuit::experimentalapparatus::electricity {

// The capacitor: a voltage source of its present voltage `Power` that the
// solver re-solves step by step while the voltage moves along an exponential
// towards the target `Vu` the solver measured. One step every second frame.
class Capacitance : public BASEElectricity {
  public:
    Capacitance();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::Capacitance; }
    bool declaresField(Field f) const override { return f == Field::Vu || f == Field::has_set_Vu; }
    double field(Field f) const override;
    void setField(Field f, double value) override;

    void startCharge() override;
    void stopCharge() override;
    bool resumeCharge() override;
    void enterFrameHandle(const scene::events::EventPtr& e);
    bool charging() const { return mCharging; }

    scene::display::DisplayObjectPtr get_anode() { return bposter1; }
    scene::display::DisplayObjectPtr get_negative() { return bposter0; }

    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    bool has_set_Vu = false;
    int32_t numInd_ = 0;
    double V0 = 0;
    double Vu = NAN;
    double Vt = NAN;
    double C = 100;
    double time_ = NAN;
    double cacuR_ = NAN;

  protected:
    void removed(const scene::events::EventPtr& e) override;

  private:
    void onFrame(const scene::events::EventPtr& e);

    // The frame listener stays; a flag starts and stops the steps, so that the
    // restart after every recompute allocates nothing.
    platform::lang::FunctionPtr mStep;
    bool mCharging = false;
    // The start and the target of the charge the last stopCharge interrupted.
    bool mInterrupted = false;
    double mInterruptedV0 = 0;
    double mInterruptedVu = 0;
    scene::display::DisplayObjectPtr mBody;
};

} // namespace circuit::experimentalapparatus::electricity
