/*
 * Shows a voltage as a number and as a needle angle, and burns the meter out when the reading
 * leaves the scale too far on either side. The constructor derives the needle's zero and travel
 * from where the scale picture stands, and setWorkPower turns each voltage into a fraction of
 * powerV and then into an angle. Choosing a range changes powerV, the printed range and the saved
 * index together. Saving and restoring go through that index, and a restored burn-out is replayed
 * last.
 */
#include "circuit/experimentalapparatus/electricity/ElecVoltmeter.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/utils/Deg2Rad.h"
#include "shell/SoundStr.h"
#include "shell/TextureStr.h"
#include "shell/manager/RManager.h"
#include "tween/FullTween.h"

#include <cmath>
#include <numbers>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

// Starting places by part name. The constructor later overrides those of both posts, the needle,
// the title and the label, so editing their x here has no lasting effect.
constexpr const char* kElecVoltmeterLayout =
    R"({"limit":{"x":77,"y":119.25,"pivotX":0,"pivotY":0},)"
    R"("title":{"x":39.5,"y":2,"pivotX":0,"pivotY":0},)"
    R"("proSet":{"x":143,"y":15,"pivotX":13,"pivotY":15},)"
    R"("label":{"x":82,"y":274.05,"pivotX":0,"pivotY":0},)"
    R"("bg":{"x":0,"y":0,"pivotX":0,"pivotY":0},)"
    R"("hafCir":{"x":145.5,"y":195.5,"pivotX":19.5,"pivotY":18},)"
    R"("bposter0":{"x":59.5,"y":234.65,"pivotX":24.65,"pivotY":24.4},)"
    R"("line":{"x":146,"y":193.95,"pivotX":6.5,"pivotY":102.55},)"
    R"("shaohuaidonghua":{"x":0,"y":0,"pivotX":0,"pivotY":0},)"
    R"("bposter1":{"x":229,"y":232.75,"pivotX":24.65,"pivotY":24.4}})";

// The voltage sits in a one-element array because deassignData reads element 0 of what it is
// given.
Value voltmeterRange(const char* text, double volts) {
    auto record = platform::lang::Object::make();
    record->set("label", Value(text));
    record->set("data", Value(platform::lang::Array::make({Value(volts)})));
    return Value(record);
}

} // namespace

ElecVoltmeter::ElecVoltmeter()
    : title(std::make_shared<shell::base::ZvLabel>()), label(std::make_shared<shell::base::ZvLabel>()) {
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameLayout("limit", limit);
    nameLayout("title", title);
    nameLayout("label", label);
    nameLayout("bg", bg);
    nameLayout("hafCir", hafCir);
    nameLayout("line", line);
    // Each text must be spelled as deassignData builds it, "0~" then the number then "V", since
    // the index of a range is looked up by that text.
    numerical = Value(platform::lang::Array::make(
        {voltmeterRange("0~3V", 3), voltmeterRange("0~15V", 15), voltmeterRange("0~100V", 100), Value(0)}));
    ApparatusAtlas atlas(shell::TextureStr::ELEC_ELECVOLTMETER, "ElecVoltmeter");
    xyMessage = kElecVoltmeterLayout;
    setCategory("电压表");
    bposter0 = atlas.poster("bposter00000", "bposter0");
    bposter1 = atlas.poster("bposter10000", "bposter1");
    line = atlas.image("line0000");
    limit = atlas.image("limit0000");
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");

    bg = atlas.image("bg");
    addChild(bg);
    needlePart = std::make_unique<NeedleMeter>(*this, atlas, line);
    addChild(needlePart->movie);
    addChild(limit);
    addChild(line);
    hafCir = atlas.image("hafCir0000");
    addChild(hafCir);
    addChild(label);
    addChild(title);
    title->setText("0V");

    updateXY();

    // These assignments must stay after updateXY, which lays the parts out from the table, or the
    // table's values would win.
    bposter0->setX(56.45);
    bposter0->setY(232.5);
    bposter1->setX(227.2);
    bposter1->setY(232.5);
    addChild(bposter0);
    addChild(bposter1);
    line->setX(141);
    line->setY(194.45);
    // The pivot is the middle of the needle's foot, so a rotation swings the tip and leaves the
    // foot in place.
    line->setPivotX(line->width() / 2);
    line->setPivotY(line->height());

    title->setX(35);
    title->setWidth(limit->width());
    title->setSize(30);
    title->setColor(0xFFFFFF);
    label->setX(limit->x());
    label->setWidth(limit->width());
    label->setSize(30);
    label->setAlign("center");

    // The scale's top corners, seen from the pivot, are the needle's travel:
    // its first quarter lies below zero.
    const double t1 = std::atan2(limit->y() - line->y(), limit->x() - line->x());
    // Both angles are measured from the needle's final position, so line and limit must be placed
    // before this. With limit at (77, 119.25) and line at (141, 194.45), t1 is about -2.28
    // radians.
    const double t2 = std::atan2(limit->y() - line->y(), limit->x() + limit->width() - line->x());
    const double a = std::fabs(t1 - t2) / 4;
    maxAngle = 3 * a;
    // atan2 counts from the horizontal while the needle stands upright at rotation 0, hence the
    // added quarter turn. The left corner then lies at about -0.71, and zero volts one quarter of
    // the travel further right.
    qsR = t1 + 1.5707963267948966 + a;
    // Needs maxAngle and qsR. While firstAdd is still true the needle is put on zero directly, and
    // from the next line on it swings.
    setWorkPower(0);
    firstAdd = false;
    label->setText("0~" + Value(powerV).toString() + "V");

    burnSound = shell::manager::RManager::getInstance().getSound(shell::SoundStr::BURN_OUT);
    auto& tisi = needlePart->tisi;
    tisi->setX(proSet.x);
    tisi->setY(proSet.y);
}

ElecVoltmeter::~ElecVoltmeter() = default;

platform::lang::ClassInfo& ElecVoltmeter::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecVoltmeter",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecVoltmeter::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecVoltmeter>(); });
}

bool ElecVoltmeter::declares(Member member) const {
    return member == Member::setWorkPower || member == Member::bindWire || member == Member::reContent ||
           BASEElectricity::declares(member);
}

// Nothing here turns the needle itself: the next setWorkPower reads its voltage against the new
// range. The label must be set before dataIndex, which is given its text.
void ElecVoltmeter::deassignData(const Value& dat, bool) {
    const Value volts = dat.asArray()->get(0);
    powerV = volts.toNumber();
    label->setText("0~" + volts.toString() + "V");
    numIndex = dataIndex(*label->text());
    diyChanged();
}

void ElecVoltmeter::setWorkPower(double n) {
    const double v = NeedleMeter::atThreeDecimals(n);
    title->setText(NeedleMeter::reading(v, "V"));
    // On the 3 V range, 1.5 V gives 0.5, half of maxAngle past zero. Exactly -1 V gives minus a
    // third, which is not below the limit, so the needle rests at the left corner.
    const double r = v / powerV;
    // Tested before the full-scale case, which would otherwise catch every overload and keep the
    // meter from burning.
    if (r > over_power) {
        burnDown("right");
        broken(Value(platform::lang::Array::make({Value(56), Value(3)})));
    } else if (r > 1) {
        setLineRota(maxAngle + qsR);
    } else if (r < -0.3333333333333333) {
        burnDown("left");
        broken(Value(platform::lang::Array::make({Value(56), Value(3)})));
    } else {
        setLineRota(maxAngle * r + qsR);
    }
}

void ElecVoltmeter::setLineRota(double lor) {
    if (firstAdd) {
        line->setRotation(lor);
        return;
    }
    // A rotation of exactly 0 is replaced by the last target, so the swing starts from where the
    // needle was last sent.
    line->setRotation(line->rotation() == 0 ? tempRo : line->rotation());
    needlePart->swingTo(lor);
    tempRo = lor;
}

void ElecVoltmeter::burnDown(const std::string& dir) {
    if (!isDamage) doBurnDown(dir);
}

void ElecVoltmeter::doBurnDown(const std::string& dir) {
    if (needlePart->burn(dir, isDamage)) playSound();
}

void ElecVoltmeter::bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) {
    wireHead->setCurrentFrame(bindPoster == bposter0->bindinger.lock().get() ? 5 : 4);
    wireHead->setAlpha(1);
    dragIng();
}

void ElecVoltmeter::repairE() {
    // On an undamaged meter nothing runs, the base class's repair included.
    if (!isDamage) return;
    needlePart->repair();
    line->setVisible(true);
    BASEElectricity::repairE();
}

void ElecVoltmeter::removed(const scene::events::EventPtr& e) {
    needlePart->leaveJuggler();
    BASEElectricity::removed(e);
}

// Adds the index of the range, not its voltage; setData turns the index back into a range.
platform::lang::ObjectPtr ElecVoltmeter::getData() {
    auto data = BASEElectricity::getData();
    data->set("numIndex", Value(numIndex));
    return data;
}

void ElecVoltmeter::setData(const Value& obj) {
    BASEElectricity::setData(obj);
    // A file's index outside the options restores option 0.
    Value data = savedOptionData(savedMember(obj, "numIndex"));
    // With no saved option to use, the range becomes 3 V, the same as the initial powerV.
    if (data.isNullish()) data = Value(platform::lang::Array::make({Value(3)}));
    deassignData(data, true);
    isDamage = savedMember(obj, "isDamage").toBoolean();
    // Calls the burn directly because isDamage is already true and burnDown would return at once.
    // The side is not read from the record, so a restored meter burns to the right.
    if (isDamage) doBurnDown("right");
}

// needlePart is created partway through the constructor, so a call before that gets null.
scene::display::DisplayObjectPtr ElecVoltmeter::burntHint() const {
    return needlePart ? needlePart->tisi : nullptr;
}

// The pointers are borrowed from the meter and are good only while it keeps these parts.
std::vector<const scene::display::DisplayObject*> ElecVoltmeter::readOuts() const {
    return {limit.get(), label.get()};
}

} // namespace circuit::experimentalapparatus::electricity
