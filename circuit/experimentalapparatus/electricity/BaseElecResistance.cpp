/*
 * Sets up one inner element of a compound apparatus as a conductor between two borrowed terminal
 * sprites. The constructor records the owner and registers both terminal names while the sprites
 * are still null. set_bposter() then supplies the sprites and the resistance.
 */
#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"

#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "platform/lang/ClassInfo.h"

namespace circuit::experimentalapparatus::electricity {

BaseElecResistance::BaseElecResistance(BASEElectricity* zuheBox_) : zuheBox(zuheBox_) {
    namePoster("bposter0", bposter0);
    namePoster("bposter1", bposter1);
    setCategory(ApparatusCategory::isConductor);
}

platform::lang::ClassInfo& BaseElecResistance::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::BaseElecResistance",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void BaseElecResistance::registerClass() {
    // An element made by this factory has a null zuheBox, because the constructor's default
    // argument applies.
    staticClassInfo().setFactory([] { return std::make_shared<BaseElecResistance>(); });
}

bool BaseElecResistance::declares(Member member) const {
    return member == Member::setWorkPower || member == Member::setWorkElec ||
           BASEElectricity::declares(member);
}

// Shares the caller's sprites and checks neither them nor the resistance; a second call replaces
// all three values.
void BaseElecResistance::set_bposter(const scene::display::DisplayObjectPtr& bposter0_,
                                     const scene::display::DisplayObjectPtr& bposter1_, double Resistance_) {
    bposter0 = bposter0_;
    bposter1 = bposter1_;
    Resistance = Resistance_;
}

} // namespace circuit::experimentalapparatus::electricity
