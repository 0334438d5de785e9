/*
 * Builds a fixed resistor with two posts and a rating label, and keeps its value, label and option
 * index in step. Each change of value goes through deassignData, whether it comes from the
 * constructor's default or from setData restoring a record. A saved record holds the option's
 * index rather than its ohms, so the order of the options in the constructor is part of the saved
 * format.
 */
#include "circuit/experimentalapparatus/electricity/ElecResistance.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

constexpr const char* kElecResistanceLayout =
    R"({"proSet":{"x":116.65,"y":-24.7,"pivotX":0,"pivotY":0},)"
    R"("bg":{"x":0,"y":0,"pivotX":0,"pivotY":0},)"
    R"("bposter1":{"x":193.5,"y":46.5,"pivotX":17.75,"pivotY":17.45},)"
    R"("bposter0":{"x":70.1,"y":47.75,"pivotX":17.75,"pivotY":17.45}})";

// The ohms sit in a one-element array because deassignData reads its value from element 0.
Value resistorOption(const char* text, double ohms) {
    auto record = platform::lang::Object::make();
    record->set("label", Value(text));
    record->set("data", Value(platform::lang::Array::make({Value(ohms)})));
    return Value(record);
}

} // namespace

ElecResistance::ElecResistance() : label(std::make_shared<shell::base::ZvLabel>()) {
    // The rating stays readable over the wires bound to the posts beside it.
    label->setRaised(true);
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameLayout("bg", mBody);
    // Each label must be spelled as deassignData builds it, number then "Ω", since the index is
    // looked up by that text. Inserting or reordering options changes what saved indexes mean.
    numerical = Value(platform::lang::Array::make(
        {resistorOption("0.6Ω", 0.6), resistorOption("5Ω", 5), resistorOption("9Ω", 9),
         resistorOption("10Ω", 10), resistorOption("14Ω", 14), resistorOption("20Ω", 20), Value(0)}));
    setCategory(ApparatusCategory::isConductor);
    ApparatusAtlas atlas("ELEC_RESISTANCE", "ElecResistance");
    xyMessage = kElecResistanceLayout;
    bposter0 = atlas.poster("bposter0", "bposter0");
    bposter1 = atlas.poster("bposter1", "bposter1");
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    mBody = atlas.image("bg");
    addChild(mBody);
    addChild(bposter0);
    addChild(bposter1);
    // The body and posts exist by now, so the layout can place them. The label has no layout entry
    // and is placed by hand below: as wide as the body, with its top at the body's lower edge.
    updateXY();
    label->setSize(30);
    label->setAlign("center");
    label->setY(mBody->height());
    label->setWidth(mBody->width());
    addChild(label);
    // A new resistor starts on the first option, 0.6 ohm.
    deassignData(numerical.asArray()->get(0).get("data"));
}

platform::lang::ClassInfo& ElecResistance::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecResistance",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecResistance::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecResistance>(); });
}

bool ElecResistance::declares(Member member) const {
    return member == Member::reContent || BASEElectricity::declares(member);
}

void ElecResistance::deassignData(const Value& dat, bool) {
    const Value ohms = dat.isArray() && dat.asArray()->length() > 0 ? dat.asArray()->get(0) : Value();
    label->setText(ohms.toString() + "Ω");
    Resistance = ohms.toNumber();
    // Looked up from the text just set, so the label must be updated first: an array holding 5
    // gives "5Ω", Resistance 5 and the index found for "5Ω".
    numIndex = dataIndex(*label->text());
    diyChanged();
}

platform::lang::ObjectPtr ElecResistance::getData() {
    auto data = BASEElectricity::getData();
    data->set("numIndex", Value(numIndex));
    return data;
}

void ElecResistance::setData(const Value& obj) {
    objectData = obj;
    // A saved file is outside input: an index that names no option restores option 0.
    Value data = savedOptionData(savedMember(obj, "numIndex"));
    // Keeps a usable array going into deassignData when the lookup yields nothing; 0.6 is the
    // value of option 0.
    if (data.isNullish()) data = Value(platform::lang::Array::make({Value(0.6)}));
    deassignData(data, true);
}

std::vector<const scene::display::DisplayObject*> ElecResistance::readOuts() const {
    return {label.get()};
}

} // namespace circuit::experimentalapparatus::electricity
