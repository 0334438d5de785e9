/*
 * Supplies the blue picture's name to ElecWire, which does all the wire's work, and a class info
 * whose factory makes such wires.
 */
#include "circuit/experimentalapparatus/electricity/ElecWireBlue.h"

#include "platform/Trace.h"
#include "platform/lang/ClassInfo.h"

namespace circuit::experimentalapparatus::electricity {

ElecWireBlue::ElecWireBlue() : ElecWire("ElecWireLineStyleBlue_png") {
    platform::trace("我是蓝色导线");
}

platform::lang::ClassInfo& ElecWireBlue::staticClassInfo() {
    // Built on the first call, so it doesn't depend on the order of static initialisation across
    // files.
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecWireBlue",
                                          &ElecWire::staticClassInfo());
    return info;
}

void ElecWireBlue::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecWireBlue>(); });
}

} // namespace circuit::experimentalapparatus::electricity
