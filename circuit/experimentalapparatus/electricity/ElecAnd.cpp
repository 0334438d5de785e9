/*
 * Gives ElecLogicGate the layout, atlas names and class identity of the AND gate; no gate logic
 * stands here.
 */
#include "circuit/experimentalapparatus/electricity/ElecAnd.h"

#include "platform/lang/ClassInfo.h"

namespace circuit::experimentalapparatus::electricity {

namespace {

constexpr const char* kElecAndLayout = R"({"bposter0":{"x":7.15,"y":34.85,"pivotX":25,"pivotY":25},)"
                                       R"("bposter2":{"x":130.5,"y":62.3,"pivotX":25,"pivotY":25},)"
                                       R"("bg":{"x":0,"y":0,"pivotX":0,"pivotY":0},)"
                                       R"("bposter1":{"x":8.15,"y":92.3,"pivotX":25,"pivotY":25},)"
                                       R"("proSet":{"x":70,"y":-11.3,"pivotX":13.35,"pivotY":20.3}})";

} // namespace

ElecAnd::ElecAnd() : ElecLogicGate(kElecAndLayout, "ELEC_AND", "ElecAnd") {}

platform::lang::ClassInfo& ElecAnd::staticClassInfo() {
    // The recorded parent is BASEElectricity, not the C++ base ElecLogicGate, so a walk up the
    // class info does not meet the gate level that this type shares with its base.
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecAnd",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecAnd::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecAnd>(); });
}

} // namespace circuit::experimentalapparatus::electricity
