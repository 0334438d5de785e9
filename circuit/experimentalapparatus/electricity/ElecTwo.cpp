/*
 * Builds a two-post part from a texture atlas and a table of positions, and opens its two
 * resistance bounds and its flag to callers that address fields by key. The constructor does the
 * assembly, starting Resistance at the lower bound. After that the class only answers queries and
 * stores values, and nothing here switches the resistance.
 */
#include "circuit/experimentalapparatus/electricity/ElecTwo.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "platform/lang/ClassInfo.h"
#include "scene/display/Image.h"

namespace circuit::experimentalapparatus::electricity {

namespace {

constexpr const char* kElecTwoLayout = R"({"bposter0":{"x":17.1,"y":7.25,"pivotX":25.5,"pivotY":25.5},)"
                                       R"("proSet":{"x":69.15,"y":-6.35,"pivotX":7.95,"pivotY":13.4},)"
                                       R"("bg":{"x":0.7,"y":0.5,"pivotX":0,"pivotY":0},)"
                                       R"("bposter1":{"x":121.2,"y":6.3,"pivotX":25.5,"pivotY":25.5}})";

} // namespace

ElecTwo::ElecTwo() {
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameLayout("bg", mBody);
    // Copies the bound once, 0.1 by default. A later setField on resMin changes the bound alone
    // and leaves Resistance as it is.
    Resistance = resMin;
    ApparatusAtlas atlas("ELEC_TWO", "ElecTwo");
    xyMessage = kElecTwoLayout;
    setCategory(ApparatusCategory::isWorker);
    bposter0 = atlas.poster("bposter0", "bposter0");
    bposter1 = atlas.poster("bposter1", "bposter1");
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    mBody = atlas.image("bg");
    addChild(mBody);
    addChild(bposter0);
    addChild(bposter1);
    updateXY();
}

platform::lang::ClassInfo& ElecTwo::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecTwo",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecTwo::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecTwo>(); });
}

bool ElecTwo::declares(Member member) const {
    return member == Member::setWorkPower || BASEElectricity::declares(member);
}

// The base class is not asked here, unlike in declares, so the answer is true for these three
// fields alone.
bool ElecTwo::declaresField(Field f) const {
    return f == Field::isElecTwo || f == Field::resMin || f == Field::resMax;
}

// An undeclared field reads 0, just as a false isElecTwo does, so only declaresField tells the two
// apart.
double ElecTwo::field(Field f) const {
    switch (f) {
    case Field::isElecTwo:
        return isElecTwo ? 1 : 0;
    case Field::resMin:
        return resMin;
    case Field::resMax:
        return resMax;
    default:
        return 0;
    }
}

void ElecTwo::setField(Field f, double value) {
    // The flag travels as a number: 0.5 is stored as true and reads back as 1.
    if (f == Field::isElecTwo) isElecTwo = value != 0;
    if (f == Field::resMin) resMin = value;
    if (f == Field::resMax) resMax = value;
}

} // namespace circuit::experimentalapparatus::electricity
