#include "circuit/experimentalapparatus/electricity/ElecLogicGate.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/_BindingPoster.h"
#include "scene/display/Image.h"

namespace experimentalapparatus::electricity {

ElecLogicGate::ElecLogicGate(const char* layout, const std::string& key, const std::string& embedded) {
    xyMessage = layout;
    ApparatusAtlas atlas(key, embedded);
    bposter0 = atlas.poster("bposter00000", "bposter0");
    bposter1 = atlas.poster("bposter10000", "bposter1");
    bposter2 = atlas.poster("bposter20000", "bposter2");
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    bposter2->bindinger = addBinPoster(bposter2, "bposter2");
    bposter3 = std::make_shared<utils::DynamicSprite>();
    mHub = std::make_shared<_BindingPoster>(this, bposter3, "slidPoster4");
    bposter3->bindinger = mHub;
    addChild(atlas.image("bg0000"));
    addChild(bposter0);
    addChild(bposter1);
    addChild(bposter2);
    updateXY();
}

ElecLogicGate::~ElecLogicGate() {
    // The hub's list points at the gate's own terminals, which do not know the
    // hub: it must let go of them before they die.
    mHub->friendPostersArr.clear();
}

bool ElecLogicGate::declaresField(Field f) const {
    return f == Field::resistance0 || f == Field::resistance1 || f == Field::resistance2;
}

double ElecLogicGate::field(Field f) const {
    switch (f) {
    case Field::resistance0:
        return resistance0;
    case Field::resistance1:
        return resistance1;
    case Field::resistance2:
        return resistance2;
    default:
        return 0;
    }
}

void ElecLogicGate::setField(Field f, double value) {
    if (f == Field::resistance0) resistance0 = value;
    if (f == Field::resistance1) resistance1 = value;
    if (f == Field::resistance2) resistance2 = value;
}

BASEElectricity::PosterMember ElecLogicGate::posterMember(std::string_view name) const {
    if (name == "bposter0") return {true, bposter0};
    if (name == "bposter1") return {true, bposter1};
    if (name == "bposter2") return {true, bposter2};
    if (name == "bposter3") return {true, bposter3};
    return BASEElectricity::posterMember(name);
}

EABase::LayoutMember ElecLogicGate::layoutMember(std::string_view name) {
    if (name == "bposter0") return {true, bposter0.get(), nullptr};
    if (name == "bposter1") return {true, bposter1.get(), nullptr};
    if (name == "bposter2") return {true, bposter2.get(), nullptr};
    return BASEElectricity::layoutMember(name);
}

} // namespace experimentalapparatus::electricity
