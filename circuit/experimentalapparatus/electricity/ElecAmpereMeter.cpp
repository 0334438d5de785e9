/*
 * Builds the bench ammeter from atlas pictures and turns each solved current into a needle angle
 * and a reading, or into a burn-out. The range in force is the shared state: deassignData stores
 * it in power_arr, and setWorkElec divides by its first element through fullScale. NeedleMeter
 * moves the needle and shows the burnt look, while this class decides when. Saving adds only
 * numIndex to the base's record, and setData turns that back into a range before it restores
 * damage.
 */
#include "circuit/experimentalapparatus/electricity/ElecAmpereMeter.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "shell/SoundStr.h"
#include "shell/manager/RManager.h"

#include <algorithm>
#include <cmath>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

constexpr const char* kAmpereMeterLayout = R"({"limit":{"pivotY":0,"x":75.25,"y":119.2,"pivotX":0},)"
                                           R"("bg":{"pivotY":0,"x":0,"y":0,"pivotX":0},)"
                                           R"("circle":{"pivotY":0,"x":122.5,"y":176.45,"pivotX":0},)"
                                           R"("bposter1":{"pivotY":28,"x":227.2,"y":232.5,"pivotX":34},)"
                                           R"("bposter0":{"pivotY":28,"x":56.45,"y":232.5,"pivotX":34},)"
                                           R"("title":{"pivotY":0,"x":39.5,"y":2,"pivotX":0},)"
                                           R"("line":{"pivotY":90,"x":141,"y":194.45,"pivotX":5.5},)"
                                           R"("label":{"pivotY":0,"x":82,"y":274.05,"pivotX":0},)"
                                           R"("shaohuaidonghua":{"pivotY":0,"x":0,"y":0,"pivotX":0},)"
                                           R"("proSet":{"pivotY":15,"x":143,"y":15,"pivotX":13}})";

// The number is wrapped in an array because fullScale and deassignData read element 0 of a range.
Value currentRange(const char* text, double amperes) {
    auto record = platform::lang::Object::make();
    record->set("label", Value(text));
    record->set("data", Value(platform::lang::Array::make({Value(amperes)})));
    return Value(record);
}

// Same shape and value as the first `data` entry in numerical, so deassignData takes either.
Value defaultRange() {
    return Value(platform::lang::Array::make({Value(0.6)}));
}

// The list the burn hands to the base's animation hook, which the ammeter leaves empty.
Value burnAnimation() {
    return Value(platform::lang::Array::make({Value(56), Value(3)}));
}

} // namespace

ElecAmpereMeter::ElecAmpereMeter() : label(std::make_shared<shell::base::ZvLabel>()) {
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameLayout("limit", limit);
    nameLayout("bg", bg);
    nameLayout("circle", circle);
    nameLayout("title", title);
    nameLayout("line", line);
    nameLayout("label", label);
    ApparatusAtlas atlas("ELEC_ELECAMPEREMETER", "ElecAmpereMeter");
    xyMessage = kAmpereMeterLayout;
    setCategory("电流表");
    // Each label must match the text deassignData composes from the number, since numIndex is
    // looked up by that text: 0.6 gives 0~0.6A. The closing 0 is a plain number, not a range
    // record.
    numerical = Value(
        platform::lang::Array::make({currentRange("0~0.6A", 0.6), currentRange("0~3A", 3),
                                     currentRange("0~15A", 15), currentRange("0~100A", 100), Value(0)}));
    // Low enough to leave the circuit almost undisturbed: 3 A drops 3 microvolts here.
    Resistance = 0.000001;
    bposter0 = atlas.poster("bposter0", "bposter0");
    bposter1 = atlas.poster("bposter1", "bposter1");
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    line = atlas.poster("line", "line");
    limit = atlas.image("limit0000");
    // Unseen but still needed: its place and width set the label's, and halfSpan takes it to work
    // out the needle's swing.
    limit->setAlpha(0);
    addChild(limit);
    bg = atlas.image("bg");
    addChild(bg);
    meter = std::make_unique<NeedleMeter>(*this, atlas, line);
    addChild(meter->movie);
    title = std::make_shared<shell::base::ZvLabel>();
    title->setSize(30);
    title->setColor(0xFFFFFF);
    title->setY(-5 - title->height());
    title->setX(35);
    addChild(line);
    circle = atlas.poster("circle", "circle");
    circle->setX(122.5);
    circle->setY(176.45);
    addChild(circle);
    updateXY();
    bposter0->setX(56.45);
    bposter0->setY(232.5);
    addChild(bposter0);
    bposter1->setX(227.2);
    bposter1->setY(232.5);
    addChild(bposter1);
    line->setX(141);
    line->setY(194.45);
    // The needle turns about the middle of its bottom edge, taken from the picture's own size.
    line->setPivotX(line->width() / 2);
    line->setPivotY(line->height());
    label->setX(limit->x());
    label->setWidth(limit->width());
    label->setSize(30);
    label->setAlign("center");
    addChild(label);
    addChild(title);
    deassignData(numerical.asArray()->get(0).get("data"));
    // Runs once the needle has its place and pivot, because halfSpan is given both pictures. Until
    // then maxAngle is 0, and any finite ratio would give angle 0.
    maxAngle = NeedleMeter::halfSpan(*line, *limit);
    // Needs the range set above: 0 / 0.6 is 0, whereas without a range fullScale is NAN and so is
    // the ratio.
    setWorkElec(0);
    burnSound = shell::manager::RManager::getInstance().getSound(shell::SoundStr::BURN_OUT);
    proSet = {143, 15};
    meter->tisi->setX(proSet.x);
    meter->tisi->setY(proSet.y);
}

platform::lang::ClassInfo& ElecAmpereMeter::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecAmpereMeter",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecAmpereMeter::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecAmpereMeter>(); });
}

bool ElecAmpereMeter::declares(Member member) const {
    return member == Member::setWorkElec || member == Member::bindWire || member == Member::reContent ||
           BASEElectricity::declares(member);
}

double ElecAmpereMeter::fullScale() const {
    // With NAN the burn test in setWorkElec is false, as comparisons with NaN are.
    return power_arr.isArray() ? power_arr.asArray()->get(0).toNumber() : NAN;
}

void ElecAmpereMeter::setWorkElec(double n) {
    meter->stopNeedle();
    const double d = NeedleMeter::atThreeDecimals(n);
    const double r = d / fullScale();
    // Judged on the rounded current, in both directions. On the 0~3A range 1.5 A gives r = 0.5,
    // half of maxAngle; 4.5 A gives 1.5, which burns if over_power is below that and otherwise
    // rests at maxAngle. A burning current returns before the title and the angle are updated.
    if (std::fabs(r) > over_power) {
        // A meter already burnt does not burn again on the next solve, but broken is still called
        // each time.
        if (!isDamage) doBurnDown(n > 0 ? "right" : "left");
        broken(burnAnimation());
        return;
    }
    title->setText(NeedleMeter::reading(d, " A"));
    // Positive currents stop at full scale; negative ones run on until they burn.
    meter->swingTo(std::min(r * maxAngle, maxAngle));
}

void ElecAmpereMeter::deassignData(const Value& dat, bool) {
    const Value amperes = dat.isArray() && dat.asArray()->length() > 0 ? dat.asArray()->get(0) : Value();
    label->setText("0~" + amperes.toString() + "A");
    // Set before diyChanged, so that whatever reacts to the change reads the new full scale.
    power_arr = dat;
    diyChanged();
    numIndex = dataIndex(*label->text());
}

void ElecAmpereMeter::doBurnDown(std::string_view dir) {
    if (meter->burn(dir, isDamage)) playSound();
}

void ElecAmpereMeter::repairE() {
    // Without this, repairing a working meter would send its needle to 0 while current flows.
    if (!isDamage) return;
    meter->repair();
    meter->swingTo(0);
    BASEElectricity::repairE();
}

void ElecAmpereMeter::bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) {
    // The terminal is told by address: bposter0's gets frame 5, any other frame 4.
    wireHead->setCurrentFrame(bindPoster == bposter0->bindinger.lock().get() ? 5 : 4);
    wireHead->setAlpha(1.0);
    dragIng();
}

platform::lang::ObjectPtr ElecAmpereMeter::getData() {
    auto data = BASEElectricity::getData();
    // The option's index is saved, not its amperes, so reordering numerical would change what
    // saved records mean.
    data->set("numIndex", Value(numIndex));
    return data;
}

void ElecAmpereMeter::setData(const Value& obj) {
    objectData = obj;
    // A damaged file may name a range that is not there: the default stands in.
    Value data = savedOptionData(savedMember(obj, "numIndex"));
    if (data.isNullish()) data = defaultRange();
    deassignData(data, true);
    isDamage = savedMember(obj, "isDamage").toBoolean();
    // No direction is read back, so a meter burnt to the left reopens burnt to the right.
    if (isDamage) doBurnDown("right");
}

void ElecAmpereMeter::removed(const scene::events::EventPtr& e) {
    meter->leaveJuggler();
    BASEElectricity::removed(e);
}

scene::display::DisplayObjectPtr ElecAmpereMeter::burntHint() const {
    // The meter is null until partway through the constructor, so an early call gets nullptr.
    return meter ? meter->tisi : nullptr;
}

std::vector<const scene::display::DisplayObject*> ElecAmpereMeter::readOuts() const {
    // Borrowed pointers: the members keep ownership, so the list is good only while this ammeter
    // lives.
    return {limit.get(), label.get()};
}

} // namespace circuit::experimentalapparatus::electricity
