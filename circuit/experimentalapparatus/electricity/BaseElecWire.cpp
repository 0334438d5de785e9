/*
 * Makes a near-zero resistance whose two ends can be joined to the terminals of other sprites. The
 * constructor builds a sprite and a Terminal for each end and ties them together. Later,
 * set_bindingers() finds the outside terminals through terminalOf() and links end 0 to the first
 * and end 1 to the second.
 */
#include "circuit/experimentalapparatus/electricity/BaseElecWire.h"

#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

namespace circuit::experimentalapparatus::electricity {

namespace {

// A null sprite, a sprite of another type and one whose terminal has expired all end in the same
// throw. The local lock ends on return, so the reference is good only while something else keeps
// the terminal alive.
Terminal& terminalOf(const scene::display::DisplayObjectPtr& sprite) {
    auto* open = dynamic_cast<utils::DynamicSprite*>(sprite.get());
    auto terminal = open ? open->bindinger.lock() : nullptr;
    if (!terminal) throw platform::lang::nullObjectError();
    return *terminal;
}

} // namespace

BaseElecWire::BaseElecWire()
    : bposter0(std::make_shared<utils::DynamicSprite>()), bposter1(std::make_shared<utils::DynamicSprite>()) {
    namePoster("bposter0", bposter0);
    namePoster("bposter1", bposter1);
    // Small but not zero, so a division by it stays finite: 1 / 0.000001 = 1,000,000.
    Resistance = 0.000001;
    setCategory(ApparatusCategory::isConductor);
    mTerminal0 = std::make_shared<Terminal>(this, bposter0, "bposter0");
    mTerminal1 = std::make_shared<Terminal>(this, bposter1, "bposter1");
    // bindinger refers to its terminal weakly; the members mTerminal0 and mTerminal1 are what hold
    // the two terminals.
    bposter0->bindinger = mTerminal0;
    bposter1->bindinger = mTerminal1;
}

platform::lang::ClassInfo& BaseElecWire::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::BaseElecWire",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void BaseElecWire::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<BaseElecWire>(); });
}

void BaseElecWire::set_bindingers(const scene::display::DisplayObjectPtr& bposter0_,
                                  const scene::display::DisplayObjectPtr& bposter1_) {
    // Both lookups come before the first link, so a throw on the second sprite leaves neither end
    // joined.
    Terminal& other0 = terminalOf(bposter0_);
    Terminal& other1 = terminalOf(bposter1_);
    Terminal::link(*mTerminal0, other0);
    Terminal::link(*mTerminal1, other1);
}

} // namespace circuit::experimentalapparatus::electricity
