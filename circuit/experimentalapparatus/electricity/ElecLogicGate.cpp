/*
 * Builds the body shared by the logic gates: three terminals that wires can reach, a hub that they
 * cannot, and three resistances kept by field name. It computes no logic; the resistances are only
 * stored and handed back through field and setField.
 */
#include "circuit/experimentalapparatus/electricity/ElecLogicGate.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "scene/display/Image.h"

namespace circuit::experimentalapparatus::electricity {

ElecLogicGate::ElecLogicGate(const char* layout, const std::string& key, const std::string& embedded) {
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameTerminal("bposter2", bposter2);
    namePoster("bposter3", bposter3);
    xyMessage = layout;
    ApparatusAtlas atlas(key, embedded);
    bposter0 = atlas.poster("bposter00000", "bposter0");
    bposter1 = atlas.poster("bposter10000", "bposter1");
    bposter2 = atlas.poster("bposter20000", "bposter2");
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    bposter2->bindinger = addBinPoster(bposter2, "bposter2");
    // The hub's sprite has no picture and is not added as a child. Its Terminal is made directly,
    // since going through addBinPoster like the other three would open it to wire ends.
    bposter3 = std::make_shared<utils::DynamicSprite>();
    mHub = std::make_shared<Terminal>(this, bposter3, "slidPoster4");
    bposter3->bindinger = mHub;
    addChild(atlas.image("bg0000"));
    addChild(bposter0);
    addChild(bposter1);
    addChild(bposter2);
    updateXY();
}

// Has to name the same fields as field and setField: an undeclared one reads as 0 there and is
// ignored when set.
bool ElecLogicGate::declaresField(Field f) const {
    return f == Field::resistance0 || f == Field::resistance1 || f == Field::resistance2;
}

double ElecLogicGate::field(Field f) const {
    switch (f) {
    case Field::resistance0:
        // NaN until setField has stored a value, so an unset resistance cannot be found by
        // comparing with 0.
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

} // namespace circuit::experimentalapparatus::electricity
