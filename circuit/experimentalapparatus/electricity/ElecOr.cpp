/*
 * Passes the OR gate's layout and two name strings to the ElecLogicGate constructor, and gives the
 * class record a factory, so that a gate can be made from the record alone.
 */
#include "circuit/experimentalapparatus/electricity/ElecOr.h"

#include "platform/lang/ClassInfo.h"

namespace circuit::experimentalapparatus::electricity {

namespace {

constexpr const char* kElecOrLayout = R"({"bposter1":{"x":8.2,"y":93.3,"pivotX":25,"pivotY":25},)"
                                      R"("proSet":{"x":70,"y":-11.3,"pivotX":13.35,"pivotY":20.3},)"
                                      R"("bg":{"x":0,"y":0,"pivotX":0,"pivotY":0},)"
                                      R"("bposter0":{"x":8.2,"y":33.3,"pivotX":25,"pivotY":25},)"
                                      R"("bposter2":{"x":132.65,"y":63.3,"pivotX":25,"pivotY":25}})";

} // namespace

ElecOr::ElecOr() : ElecLogicGate(kElecOrLayout, "ELEC_OR", "ElecOr") {}

platform::lang::ClassInfo& ElecOr::staticClassInfo() {
    // Built on the first call and shared by every later one; the parent record is
    // BASEElectricity's, although the C++ base is ElecLogicGate.
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecOr",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecOr::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecOr>(); });
}

} // namespace circuit::experimentalapparatus::electricity
