/*
 * Gives ElecEnergyMeter the round American face as a layout, picture names and two flags; the base
 * runs the disc, the counter and the saved record.
 */
#include "circuit/experimentalapparatus/electricity/ElecEnergyUSA.h"

#include "platform/lang/ClassInfo.h"

namespace circuit::experimentalapparatus::electricity {

namespace {

constexpr const char* kElecEnergyUSALayout = R"({"bposter0":{"pivotX":12,"y":228.2,"pivotY":15.5,"x":60.55},)"
                                             R"("proSet":{"pivotX":13.35,"y":-11.3,"pivotY":20.3,"x":105.5},)"
                                             R"("bposter1":{"pivotX":12,"y":228.2,"pivotY":15.5,"x":150.9},)"
                                             R"("bg":{"pivotX":0,"y":0,"pivotY":0,"x":0},)"
                                             R"("speed_head":{"pivotX":0,"y":127.9,"pivotY":0,"x":31}})";

// The first flag holds the mark at rest when travel is negative: at -29 it would stand 29 to the
// left, but the base takes the larger x. The second leaves energyIsHas unset when the disc starts,
// so the saved record does not set it turning again.
constexpr ElecEnergyMeter::Face kUsaFace{"ELEC_ENERGY_USA",
                                         "ElecEnergyUSA",
                                         kElecEnergyUSALayout,
                                         "bposter00000",
                                         "bposter10000",
                                         "speed_head0000",
                                         33,
                                         80,
                                         "0",
                                         true,
                                         false};

} // namespace

ElecEnergyUSA::ElecEnergyUSA() : ElecEnergyMeter(kUsaFace) {}

platform::lang::ClassInfo& ElecEnergyUSA::staticClassInfo() {
    // BASEElectricity is named as parent although the C++ base is ElecEnergyMeter, so class info
    // alone does not show that the energy meters are related.
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecEnergyUSA",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecEnergyUSA::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecEnergyUSA>(); });
}

} // namespace circuit::experimentalapparatus::electricity
