/*
 * Supplies the square European face to ElecEnergyMeter, which does the turning, counting and
 * saving; its behaviour is chosen only through the Face values.
 */
#include "circuit/experimentalapparatus/electricity/ElecEnergyEURO.h"

#include "platform/lang/ClassInfo.h"

namespace circuit::experimentalapparatus::electricity {

namespace {

constexpr const char* kElecEnergyEUROLayout =
    R"({"bg":{"pivotX":0,"y":0,"pivotY":31.6,"x":0},)"
    R"("speed_head":{"pivotX":0,"y":115.3,"pivotY":0,"x":29.6},)"
    R"("bposter1":{"pivotX":25,"y":215.9,"pivotY":25,"x":146.5},)"
    R"("instance2":{"pivotX":0,"y":0,"pivotY":0,"x":0},)"
    R"("bposter0":{"pivotX":25,"y":215.9,"pivotY":25,"x":57.75},)"
    R"("proSet":{"pivotX":13.35,"y":-11.3,"pivotY":20.3,"x":103.5}})";

// Positional, so the order must follow Face; body keeps its default. The counter starts at x 33,
// so its six digits, 25 apart, stand at 33 to 158. With the first flag false, a travel of -29 puts
// the mark 29 left of rest. The second lets a reopened meter count as turning, though it stands
// still until a solve gives it a speed.
constexpr ElecEnergyMeter::Face kEuroFace{"ELEC_ENERGY_EURO",
                                          "ElecEnergyEURO",
                                          kElecEnergyEUROLayout,
                                          "bposter0",
                                          "bposter1",
                                          "speed_head",
                                          33,
                                          68,
                                          "0 ",
                                          false,
                                          true};

} // namespace

ElecEnergyEURO::ElecEnergyEURO() : ElecEnergyMeter(kEuroFace) {}

platform::lang::ClassInfo& ElecEnergyEURO::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecEnergyEURO",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecEnergyEURO::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecEnergyEURO>(); });
}

} // namespace circuit::experimentalapparatus::electricity
