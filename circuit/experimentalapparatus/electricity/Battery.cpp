/*
 * Shows a battery box and keeps its source voltage, label text and option index in step. All three
 * are set in deassignData(), which the constructor calls with 3 V and setData() calls with the
 * data of a saved option. getData() adds the index to the base's record so that setData() can find
 * the option again. bindWire() works apart from this: it sets the look of a wire's head and then
 * calls dragIng().
 */
#include "circuit/experimentalapparatus/electricity/Battery.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

// The posts stand where the box's picture draws them, on its top edge: a
// bound wire end goes to its post's point.
constexpr const char* kBatteryLayout =
    R"({"label":{"x":19.2,"y":184.5,"pivotX":0,"pivotY":0,"ww":39,"hh":10},)"
    R"("bposter0":{"x":38,"y":22,"pivotX":42.05,"pivotY":32,"ww":84.1,"hh":68},)"
    R"("proSet":{"x":99.5,"y":-3.1,"pivotX":15.5,"pivotY":16,"ww":31,"hh":16},)"
    R"("bposter1":{"x":160,"y":22,"pivotX":42.05,"pivotY":32,"ww":84.1,"hh":68},)"
    R"("bg":{"x":0,"y":0,"pivotX":0,"pivotY":0,"ww":199,"hh":192}})";

// Builds one choice, such as label "3V" with data [3]. The volts are wrapped in an array because
// deassignData() reads them from element 0.
Value batteryOption(const char* text, double volts) {
    auto record = platform::lang::Object::make();
    record->set("label", Value(text));
    record->set("data", Value(platform::lang::Array::make({Value(volts)})));
    return Value(record);
}

} // namespace

Battery::Battery() : label(std::make_shared<shell::base::ZvLabel>()) {
    // The rating stays readable over the wires bound to the posts beside it.
    label->setRaised(true);
    // The posts and mBody are still null when their names are registered; they are filled below,
    // before updateXY() runs.
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameLayout("label", label);
    nameLayout("bg", mBody);
    numerical = Value(
        platform::lang::Array::make({batteryOption("3V", 3), batteryOption("6V", 6), batteryOption("10V", 10),
                                     batteryOption("15V", 15), batteryOption("20V", 20), Value(0)}));
    xyMessage = kBatteryLayout;
    ApparatusAtlas atlas("ELEC_BATTERY", "Battery");
    mBody = atlas.image("bg");
    // The body goes in first, so the posts and the label added after it draw on top.
    addChild(mBody);
    bposter0 = atlas.poster("bposter0", "bposter0");
    bposter1 = atlas.poster("bposter1", "bposter1");
    setCategory(ApparatusCategory::isPower);
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    addChild(bposter0);
    addChild(bposter1);
    label->setSize(30);
    label->setAlign("center");
    label->setWidth(130);
    addChild(label);
    updateXY();
    // Starts the box by the same path as a later choice, so label, Power and numIndex agree from
    // the outset.
    deassignData(Value(platform::lang::Array::make({Value(3)})));
}

platform::lang::ClassInfo& Battery::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::Battery",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void Battery::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<Battery>(); });
}

bool Battery::declares(Member member) const {
    return member == Member::bindWire || BASEElectricity::declares(member);
}

// Takes the volts from element 0: [6] gives the text "6V", Power 6 and the index that dataIndex()
// returns for "6V". The text must be set before the lookup, which reads it back from the label.
// The second argument has no effect here.
void Battery::deassignData(const Value& dat, bool) {
    const Value volts = dat.isArray() && dat.asArray()->length() > 0 ? dat.asArray()->get(0) : Value();
    label->setText(volts.toString() + "V");
    Power = volts.toNumber();
    numIndex = dataIndex(*label->text());
    diyChanged();
}

void Battery::bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) {
    // The terminal is recognised by its address: the one of bposter0 gives the head frame 3, any
    // other gives it frame 2.
    wireHead->setCurrentFrame(bindPoster == bposter0->bindinger.lock().get() ? 3 : 2);
    wireHead->setAlpha(1.0);
    dragIng();
}

platform::lang::ObjectPtr Battery::getData() {
    auto data = BASEElectricity::getData();
    data->set("numIndex", Value(numIndex));
    return data;
}

void Battery::setData(const Value& obj) {
    objectData = obj;
    Value data = savedOptionData(savedMember(obj, "numIndex"));
    // When no option data comes back, the box takes the 3 V of a new one, so a nullish value never
    // reaches deassignData() from here.
    if (data.isNullish()) data = Value(platform::lang::Array::make({Value(3)}));
    deassignData(data, true);
}

// The pointer is borrowed from the label member, so it must not be kept longer than the label
// lives.
std::vector<const scene::display::DisplayObject*> Battery::readOuts() const {
    return {label.get()};
}

} // namespace circuit::experimentalapparatus::electricity
