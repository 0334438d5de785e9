/*
 * A variant of ElecWire that differs in the line picture passed at construction, its trace message
 * and its class info.
 */
#include "circuit/experimentalapparatus/electricity/ElecWireRed.h"

#include "platform/Trace.h"
#include "platform/lang/ClassInfo.h"

namespace circuit::experimentalapparatus::electricity {

ElecWireRed::ElecWireRed() : ElecWire("ElecWireLineStyleRed_png") {
    platform::trace("我是红色导线");
}

platform::lang::ClassInfo& ElecWireRed::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecWireRed",
                                          &ElecWire::staticClassInfo());
    return info;
}

void ElecWireRed::registerClass() {
    // The lambda captures nothing, so it can be kept indefinitely; each call returns a new,
    // separately owned wire.
    staticClassInfo().setFactory([] { return std::make_shared<ElecWireRed>(); });
}

} // namespace circuit::experimentalapparatus::electricity
